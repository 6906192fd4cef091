#include "EditorStyleSet.h"

#include "Brushes/SlateColorBrush.h"
#include "Modules/ModuleManager.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"

const FName& FEditorStyle::GetStyleSetName()
{
	static const FName Name(TEXT("EditorStyle"));
	return Name;
}

const ISlateStyle& FEditorStyle::Get()
{
	static const TSharedRef<FSlateStyleSet> Instance = []()
	{
		TSharedRef<FSlateStyleSet> Made = MakeShared<FSlateStyleSet>(GetStyleSetName());
		// The editor's plain backgrounds, which viewports and panels draw their borders with.
		Made->Set(TEXT("BlackBrush"), new FSlateColorBrush(FLinearColor(0.f, 0.f, 0.f, 1.f)));
		FSlateStyleRegistry::RegisterSlateStyle(*Made);
		return Made;
	}();
	return *Instance;
}

/** The editor style module registers the editor's style set when the editor loads it. */
class FEditorStyleModule : public IModuleInterface
{
public:
	void StartupModule() override
	{
		FEditorStyle::Get();
	}
};

IMPLEMENT_MODULE(FEditorStyleModule, EditorStyle);
