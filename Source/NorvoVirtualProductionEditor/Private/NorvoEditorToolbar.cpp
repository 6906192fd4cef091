/*
 * Puts a "Norvo" combo button on the level editor toolbar, just before the Compile entry, and
 * builds its drop-down menu. RegisterToolbarExtension keeps the extender and the extension handle
 * on the module and hands the extender to the level editor. FillToolbar runs whenever the toolbar
 * is filled: it maps the commands into a fresh list and binds that list into the delegate that
 * calls MakeComboMenu. MakeComboMenu then lays the entries out in fixed sections and also lets the
 * menu extenders of other modules add to the menu.
 */
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "LevelEditor.h"
#include "Modules/ModuleManager.h"
#include "NorvoEditorCommands.h"
#include "NorvoEditorMenuActions.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "NorvoVirtualProductionEditorStyle.h"
#include "Styling/CoreStyle.h"

FSlateIcon NorvoEditorMenuActions::MakePluginIcon()
{
	// The same icon, from the plugin's style set, is used by the toolbar button and by every
	// Window menu entry.
	return FSlateIcon(FNorvoVirtualProductionEditorStyle::GetStyleSetName(), "NorvoVirtualProductionPlugin.Icon.Medium");
}

void FNorvoVirtualProductionEditorModule::RegisterToolbarExtension()
{
	// The extension's own list stays empty: the commands are mapped per fill in FillToolbar
	// instead.
	TSharedPtr<FUICommandList> EmptyCommandList = MakeShared<FUICommandList>();
	ToolbarExtender = MakeShared<FExtender>();
	ToolbarExtension = ToolbarExtender->AddToolBarExtension("Compile", EExtensionHook::Before, EmptyCommandList, FToolBarExtensionDelegate::CreateRaw(this, &FNorvoVirtualProductionEditorModule::FillToolbar));

	FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>("LevelEditor");
	LevelEditor.GetToolBarExtensibilityManager()->AddExtender(ToolbarExtender);
}

void FNorvoVirtualProductionEditorModule::FillToolbar(FToolBarBuilder& Builder)
{
	using namespace NorvoEditorMenuActions;
	const FNorvoEditorCommands& Commands = FNorvoEditorCommands::Get();

	// A new list per fill: the menu delegate owns it, so it lives exactly as long as the combo button.
	TSharedPtr<FUICommandList> ComboCommands = MakeShared<FUICommandList>();
	// A mapped command only shows if the Sections table in MakeComboMenu lists it; mapping order
	// does not decide menu order.
	MapOpenTab(*ComboCommands, Commands.OpenKynmarView, this, TEXT("NorvoKynmarView"));
	MapModuleAction(*ComboCommands, Commands.ReconnectToSwitcher, this, &FNorvoVirtualProductionEditorModule::ReconnectToSwitcher);
	MapModuleAction(*ComboCommands, Commands.ResetTakeRecorder, this, &FNorvoVirtualProductionEditorModule::ResetTakeRecorder);
	MapModuleAction(*ComboCommands, Commands.OpenTakeRecorder, this, &FNorvoVirtualProductionEditorModule::OpenTakeRecorder);
	MapOpenTab(*ComboCommands, Commands.OpenTakeLog, this, TEXT("NorvoTakeLog"));
	MapModuleAction(*ComboCommands, Commands.ConnectRecorders, this, &FNorvoVirtualProductionEditorModule::ConnectRecorders);
	MapModuleAction(*ComboCommands, Commands.ReconnectKeyer, this, &FNorvoVirtualProductionEditorModule::ReconnectKeyer);
	MapOpenTab(*ComboCommands, Commands.OpenVideoController, this, TEXT("NorvoVideoController"));
	MapOpenTab(*ComboCommands, Commands.OpenWendrilManager, this, TEXT("NorvoWendrilManager"));
	MapOpenTab(*ComboCommands, Commands.OpenStatus, this, TEXT("NorvoStatus"));
	MapOpenTab(*ComboCommands, Commands.OpenTimecodeManager, this, TEXT("NorvoTimecodeManager"));
	MapModuleAction(*ComboCommands, Commands.ResetLayoutsDirectory, this, &FNorvoVirtualProductionEditorModule::ResetLayoutsDirectory);
	MapOpenTab(*ComboCommands, Commands.OpenArriController, this, TEXT("NorvoArriController"));
	MapOpenTab(*ComboCommands, Commands.OpenSonyController, this, TEXT("NorvoSonyController"));
	MapOpenTab(*ComboCommands, Commands.OpenAnimationControl, this, TEXT("NorvoAnimationControl"));
	MapOpenTab(*ComboCommands, Commands.OpenStageManager, this, TEXT("NorvoStageManager"));
	MapOpenTab(*ComboCommands, Commands.OpenRenderManager, this, TEXT("NorvoRenderManager"));
	MapOpenTab(*ComboCommands, Commands.OpenLensCalSequenceGenerator, this, TEXT("NorvoLensCalSequenceGenerator"));

	// The action is empty, so the button does nothing itself and only opens the menu.
	// ComboCommands travels as the payload of the static delegate, which keeps the list alive.
	Builder.AddComboButton(
		FUIAction(),
		FOnGetContent::CreateStatic(&FNorvoVirtualProductionEditorModule::MakeComboMenu, ComboCommands),
		NSLOCTEXT("NorvoVirtualProduction", "NorvoActions", "Norvo"),
		NSLOCTEXT("NorvoVirtualProduction", "NorvoActions_ToolTip", "Norvo actions and settings"),
		MakePluginIcon(),
		false);
}

TSharedRef<SWidget> FNorvoVirtualProductionEditorModule::MakeComboMenu(TSharedPtr<FUICommandList> CommandList)
{
	// A null list is replaced by an empty one, so the builder always has a list; the entries then
	// have no bound actions.
	const TSharedRef<FUICommandList> Commands = CommandList.IsValid() ? CommandList.ToSharedRef() : MakeShared<FUICommandList>();

	// Menu extenders that other modules register for the level editor's toolbar menus reach this menu too.
	FLevelEditorModule& LevelEditor = FModuleManager::GetModuleChecked<FLevelEditorModule>("LevelEditor");
	const TArray<FLevelEditorModule::FLevelEditorMenuExtender> ExtenderDelegates = LevelEditor.GetAllLevelEditorToolbarViewMenuExtenders();
	TArray<TSharedPtr<FExtender>> Extenders;
	for (const FLevelEditorModule::FLevelEditorMenuExtender& ExtenderDelegate : ExtenderDelegates)
	{
		if (ExtenderDelegate.IsBound())
		{
			// Each extender delegate gets this menu's list, so what it adds can bind to the same
			// commands; unbound delegates add nothing.
			Extenders.Add(ExtenderDelegate.Execute(Commands));
		}
	}
	const TSharedPtr<FExtender> MenuExtender = FExtender::Combine(Extenders);

	// The arguments make choosing an entry close the menu window and make the menu searchable.
	FMenuBuilder MenuBuilder(true, Commands, MenuExtender, false, &FCoreStyle::Get(), true, NAME_None);
	const FNorvoEditorCommands& Norvo = FNorvoEditorCommands::Get();
	// The table gives the order of sections and entries. Every section is named NAME_None, so no
	// extender can hook onto one of them by name.
	const struct
	{
		FText Heading;
		TArray<TSharedPtr<FUICommandInfo>> Entries;
	} Sections[] = {
		{NSLOCTEXT("NorvoVirtualProduction", "Recording", "Recording"), {Norvo.OpenTakeLog, Norvo.OpenTakeRecorder, Norvo.ResetTakeRecorder, Norvo.ConnectRecorders, Norvo.ReconnectToSwitcher, Norvo.OpenRenderManager}},
		{NSLOCTEXT("NorvoVirtualProduction", "Tracking", "Tracking"), {Norvo.OpenKynmarView, Norvo.OpenStageManager}},
		{NSLOCTEXT("NorvoVirtualProduction", "Video", "Video"), {Norvo.OpenVideoController, Norvo.OpenArriController, Norvo.OpenSonyController, Norvo.ReconnectKeyer}},
		{NSLOCTEXT("NorvoVirtualProduction", "Sync", "Sync"), {Norvo.OpenTimecodeManager}},
		{NSLOCTEXT("NorvoVirtualProduction", "Misc", "Misc"), {Norvo.OpenStatus, Norvo.OpenAnimationControl, Norvo.ResetLayoutsDirectory}},
	};
	for (const auto& Section : Sections)
	{
		MenuBuilder.BeginSection(NAME_None, Section.Heading);
		for (const TSharedPtr<FUICommandInfo>& Entry : Section.Entries)
		{
			MenuBuilder.AddMenuEntry(Entry);
		}
		MenuBuilder.EndSection();
	}
	// The second argument limits the menu's height.
	return MenuBuilder.MakeWidget(nullptr, 1000);
}
