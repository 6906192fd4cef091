/*
 * Owns the plugin's single Slate style set, held in a static shared pointer from Initialize to
 * Shutdown and registered with the Slate style registry in between. Create builds the set with two
 * icon brushes from the first icon file it finds, looking in the project's plugins folder before
 * the engine's. Get may only be called between Initialize and Shutdown.
 */
#include "NorvoVirtualProductionEditorStyle.h"

#include "Brushes/SlateImageBrush.h"
#include "Misc/Paths.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "Styling/SlateStyleRegistry.h"

TSharedPtr<FSlateStyleSet> FNorvoVirtualProductionEditorStyle::StyleInstance = nullptr;

namespace NorvoEditorStyle
{
	const TCHAR* const IconRelativePath = TEXT("NorvoTessaly/Resources/Icon40.png");
}

void FNorvoVirtualProductionEditorStyle::Initialize()
{
	// A second Initialize keeps the existing set, so the style is registered only once.
	if (!StyleInstance.IsValid())
	{
		StyleInstance = Create();
		FSlateStyleRegistry::RegisterSlateStyle(*StyleInstance);
	}
}

void FNorvoVirtualProductionEditorStyle::Shutdown()
{
	if (StyleInstance.IsValid())
	{
		FSlateStyleRegistry::UnRegisterSlateStyle(*StyleInstance);
		// Any other owner still holding the set here would keep it alive after it was
		// unregistered; ensure reports that case.
		ensure(StyleInstance.IsUnique());
		StyleInstance.Reset();
	}
}

const ISlateStyle& FNorvoVirtualProductionEditorStyle::Get()
{
	checkf(StyleInstance.IsValid(), TEXT("The Norvo style set is used before it was initialised"));
	return *StyleInstance;
}

FName FNorvoVirtualProductionEditorStyle::GetStyleSetName()
{
	// Built on the first call and reused after that; the registry finds the set by this name.
	static const FName StyleSetName(TEXT("NorvoVirtualProductionPluginStyle"));
	return StyleSetName;
}

TSharedRef<FSlateStyleSet> FNorvoVirtualProductionEditorStyle::Create()
{
	TSharedRef<FSlateStyleSet> Style = MakeShared<FSlateStyleSet>(GetStyleSetName());

	// A plugin installed with the project takes the place of one installed with the engine.
	const FString Candidates[] = {
		FPaths::Combine(FPaths::ProjectPluginsDir(), NorvoEditorStyle::IconRelativePath),
		FPaths::Combine(FPaths::EnginePluginsDir(), NorvoEditorStyle::IconRelativePath),
	};
	const FString* IconPath = nullptr;
	for (const FString& Candidate : Candidates)
	{
		if (FPaths::FileExists(Candidate))
		{
			// Points into Candidates, which lives until Create returns, so the pointer is used
			// only inside this function.
			IconPath = &Candidate;
			break;
		}
	}

	if (IconPath)
	{
		Style->Set("NorvoVirtualProductionPlugin.Icon.Medium", new FSlateImageBrush(*IconPath, FVector2D(40.f, 40.f)));
		Style->Set("NorvoVirtualProductionPlugin.Icon.Small", new FSlateImageBrush(*IconPath, FVector2D(16.f, 16.f)));
	}
	else
	{
		// Without the file the set is still returned and registered, only without the icon
		// brushes.
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could find the directory of the Norvo Icon PNG Image"));
	}
	return Style;
}
