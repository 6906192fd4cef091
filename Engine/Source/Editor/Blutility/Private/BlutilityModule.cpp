#include "IBlutilityModule.h"
#include "Editor.h"
#include "EditorUtilitySubsystem.h"
#include "EditorUtilityWidget.h"
#include "EditorUtilityWidgetBlueprint.h"
#include "Engine/Blueprint.h"
#include "Framework/Docking/WorkspaceItem.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY_STATIC(LogEditorUtilities, Log, All);

class FBlutilityModule : public IBlutilityModule
{
public:
	void StartupModule() override
	{
		MenuGroup = FWorkspaceItem::NewGroup(FText::FromString(TEXT("Editor Utility Widgets")));
	}

	void ShutdownModule() override
	{
		MenuGroup.Reset();
	}

	bool IsEditorUtilityBlueprint(const UBlueprint* Blueprint) const override
	{
		return Blueprint && Blueprint->IsA<UEditorUtilityWidgetBlueprint>();
	}

	TSharedPtr<FWorkspaceItem> GetMenuGroup() const override { return MenuGroup; }

	void AddLoadedScriptUI(UEditorUtilityWidgetBlueprint* InBlueprint) override
	{
		UEditorUtilitySubsystem* Subsystem = GetSubsystem();
		if (!InBlueprint || !Subsystem)
		{
			return;
		}
		const FSoftObjectPath Path(InBlueprint);
		if (!Subsystem->LoadedUIs.Contains(Path))
		{
			Subsystem->LoadedUIs.Add(Path);
			UE_LOG(LogEditorUtilities, Log, TEXT("Editor utility widget %s is kept among the loaded widgets."), *Path.ToString());
		}
	}

	void RemoveLoadedScriptUI(UEditorUtilityWidgetBlueprint* InBlueprint) override
	{
		UEditorUtilitySubsystem* Subsystem = GetSubsystem();
		if (InBlueprint && Subsystem)
		{
			Subsystem->LoadedUIs.Remove(FSoftObjectPath(InBlueprint));
		}
	}

private:
	static UEditorUtilitySubsystem* GetSubsystem()
	{
		return GEditor ? GEditor->GetEditorSubsystem<UEditorUtilitySubsystem>() : nullptr;
	}

	TSharedPtr<FWorkspaceItem> MenuGroup;
};

IMPLEMENT_MODULE(FBlutilityModule, Blutility);
