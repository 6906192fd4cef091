#include "LevelEditorMenus.h"

#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "LevelEditor.h"
#include "Modules/ModuleManager.h"

#define LOCTEXT_NAMESPACE "LevelEditorMenu"

namespace
{
	/** What the level editor's extensibility manager holds, or nothing while the level editor is not loaded. */
	TSharedPtr<FExtender> GetManagedExtenders(TSharedPtr<FExtensibilityManager> (FLevelEditorModule::*GetManager)())
	{
		FLevelEditorModule* LevelEditor = FModuleManager::GetModulePtr<FLevelEditorModule>("LevelEditor");
		if (!LevelEditor)
		{
			return nullptr;
		}
		TSharedPtr<FExtensibilityManager> Manager = (LevelEditor->*GetManager)();
		return Manager.IsValid() ? Manager->GetAllExtenders() : nullptr;
	}

	/** The stand-in opens no tabs and windows: its own entries are there to be found around the hooks. */
	void AddPlaceholderEntry(FMenuBuilder& Builder, const FText& Label, const FText& ToolTip)
	{
		Builder.AddMenuEntry(Label, ToolTip, FSlateIcon(), FUIAction());
	}
}

TSharedRef<SWidget> FLevelEditorMenu::MakeWindowMenu(const TSharedRef<FUICommandList>& InCommandList)
{
	FMenuBuilder Builder(true, InCommandList, GetManagedExtenders(&FLevelEditorModule::GetMenuExtensibilityManager));

	Builder.BeginSection("LevelEditorTabs", LOCTEXT("LevelEditorTabsHeading", "Level Editor"));
	AddPlaceholderEntry(Builder, LOCTEXT("Viewports", "Viewports"), LOCTEXT("ViewportsToolTip", "Open a viewport"));
	AddPlaceholderEntry(Builder, LOCTEXT("Details", "Details"), LOCTEXT("DetailsToolTip", "Open a details panel"));
	AddPlaceholderEntry(Builder, LOCTEXT("WorldOutliner", "World Outliner"), LOCTEXT("WorldOutlinerToolTip", "Open the World Outliner"));
	Builder.EndSection();

	Builder.BeginSection("General", LOCTEXT("GeneralHeading", "General"));
	AddPlaceholderEntry(Builder, LOCTEXT("OutputLog", "Output Log"), LOCTEXT("OutputLogToolTip", "Open the Output Log"));
	Builder.EndSection();

	Builder.BeginSection("WindowLayout", LOCTEXT("LayoutHeading", "Layout"));
	AddPlaceholderEntry(Builder, LOCTEXT("LoadLayout", "Load Layout"), LOCTEXT("LoadLayoutToolTip", "Load a saved layout"));
	AddPlaceholderEntry(Builder, LOCTEXT("SaveLayout", "Save Layout"), LOCTEXT("SaveLayoutToolTip", "Save the current layout"));
	AddPlaceholderEntry(Builder, LOCTEXT("EnableFullscreen", "Enable Fullscreen"), LOCTEXT("EnableFullscreenToolTip", "Show the editor full screen"));
	Builder.EndSection();

	return Builder.MakeWidget();
}

TSharedRef<SWidget> FLevelEditorToolBar::MakeLevelEditorToolBar(const TSharedRef<FUICommandList>& InCommandList)
{
	FToolBarBuilder Builder(InCommandList, FMultiBoxCustomization::AllowCustomization("LevelEditor"), GetManagedExtenders(&FLevelEditorModule::GetToolBarExtensibilityManager));

	const struct
	{
		const TCHAR* Hook;
		TArray<FText> Buttons;
	} Sections[] = {
		{TEXT("File"), {LOCTEXT("Save", "Save Current")}},
		{TEXT("Settings"), {LOCTEXT("Settings", "Settings")}},
		{TEXT("World"), {LOCTEXT("Blueprints", "Blueprints"), LOCTEXT("Cinematics", "Cinematics")}},
		{TEXT("Compile"), {LOCTEXT("Build", "Build"), LOCTEXT("Compile", "Compile")}},
		{TEXT("Game"), {LOCTEXT("Play", "Play"), LOCTEXT("Launch", "Launch")}},
	};
	for (const auto& Section : Sections)
	{
		Builder.BeginSection(Section.Hook);
		for (const FText& Label : Section.Buttons)
		{
			Builder.AddToolBarButton(FUIAction(), NAME_None, Label, Label);
		}
		Builder.EndSection();
	}
	return Builder.MakeWidget();
}

#undef LOCTEXT_NAMESPACE
