#include "EditorStyleSet.h"

#include "Modules/ModuleManager.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"

namespace
{
	TSharedPtr<FSlateStyleSet>& EditorStyleInstance()
	{
		static TSharedPtr<FSlateStyleSet> Instance;
		return Instance;
	}
}

const FName& FEditorStyle::GetStyleSetName()
{
	static const FName Name(TEXT("EditorStyle"));
	return Name;
}

const ISlateStyle& FEditorStyle::Get()
{
	TSharedPtr<FSlateStyleSet>& Instance = EditorStyleInstance();
	if (!Instance.IsValid())
	{
		Instance = MakeShared<FSlateStyleSet>(GetStyleSetName());
		FSlateStyleRegistry::RegisterSlateStyle(*Instance);
	}
	return *Instance;
}

void FEditorStyle::ResetToDefault()
{
	TSharedPtr<FSlateStyleSet>& Instance = EditorStyleInstance();
	if (Instance.IsValid())
	{
		FSlateStyleRegistry::UnRegisterSlateStyle(*Instance);
		Instance.Reset();
	}
	Get();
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
