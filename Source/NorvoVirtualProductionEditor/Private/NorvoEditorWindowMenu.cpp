/*
 * Adds a "Norvo Panels" section to the level editor's Window menu, just before its WindowLayout
 * section, and registers a Norvo category in the placement palette. RegisterWindowMenuExtension
 * maps the open-tab commands into a list that the extension keeps and registers FillWindowMenu to
 * fill that section. FillWindowMenu adds one entry per panel, with the panel's label and the
 * plugin icon. RegisterPlacementCategory adds the plugin's actor classes to the new category, but
 * only those that can be found at the moment of the call.
 */
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "GameFramework/Actor.h"
#include "IPlacementModeModule.h"
#include "LevelEditor.h"
#include "Modules/ModuleManager.h"
#include "NorvoEditorCommands.h"
#include "NorvoEditorMenuActions.h"
#include "NorvoVirtualProductionEditorModule.h"

void FNorvoVirtualProductionEditorModule::RegisterWindowMenuExtension()
{
	using namespace NorvoEditorMenuActions;
	const FNorvoEditorCommands& Commands = FNorvoEditorCommands::Get();

	// The level editor keeps the extender, and with it this list, for as long as it shows the Window menu; the module
	// keeps it too, to take it back at shut-down.
	WindowMenuExtender = MakeShared<FExtender>();
	// A second pointer to the same extender, so the module's copy and the one registered below are
	// one object.
	TSharedPtr<FExtender> MenuExtender = WindowMenuExtender;
	TSharedPtr<FUICommandList> PanelCommands = MakeShared<FUICommandList>();
	// Only the order of the Entries table in FillWindowMenu decides the order in the menu.
	MapOpenTab(*PanelCommands, Commands.OpenKynmarView, this, TEXT("NorvoKynmarView"));
	MapOpenTab(*PanelCommands, Commands.OpenTakeLog, this, TEXT("NorvoTakeLog"));
	MapOpenTab(*PanelCommands, Commands.OpenVideoController, this, TEXT("NorvoVideoController"));
	MapOpenTab(*PanelCommands, Commands.OpenWendrilManager, this, TEXT("NorvoWendrilManager"));
	MapOpenTab(*PanelCommands, Commands.OpenStatus, this, TEXT("NorvoStatus"));
	MapOpenTab(*PanelCommands, Commands.OpenTimecodeManager, this, TEXT("NorvoTimecodeManager"));
	MapOpenTab(*PanelCommands, Commands.OpenArriController, this, TEXT("NorvoArriController"));
	MapOpenTab(*PanelCommands, Commands.OpenSonyController, this, TEXT("NorvoSonyController"));
	MapOpenTab(*PanelCommands, Commands.OpenAnimationControl, this, TEXT("NorvoAnimationControl"));
	MapOpenTab(*PanelCommands, Commands.OpenStageManager, this, TEXT("NorvoStageManager"));
	MapOpenTab(*PanelCommands, Commands.OpenRenderManager, this, TEXT("NorvoRenderManager"));
	MenuExtender->AddMenuExtension("WindowLayout", EExtensionHook::Before, PanelCommands, FMenuExtensionDelegate::CreateRaw(this, &FNorvoVirtualProductionEditorModule::FillWindowMenu));

	FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>("LevelEditor");
	LevelEditor.GetMenuExtensibilityManager()->AddExtender(MenuExtender);
}

void FNorvoVirtualProductionEditorModule::FillWindowMenu(FMenuBuilder& Builder)
{
	const FSlateIcon Icon = NorvoEditorMenuActions::MakePluginIcon();
	const FNorvoEditorCommands& Commands = FNorvoEditorCommands::Get();
	// The table order is the menu order.
	const struct
	{
		TSharedPtr<FUICommandInfo> Command;
		FText Label;
	} Entries[] = {
		{Commands.OpenKynmarView, NSLOCTEXT("NorvoVirtualProduction", "KynmarView", "Kynmar View")},
		{Commands.OpenVideoController, NSLOCTEXT("NorvoVirtualProduction", "VideoController", "Video Controller")},
		{Commands.OpenArriController, NSLOCTEXT("NorvoVirtualProduction", "ArriControllerManager", "Arri Control")},
		{Commands.OpenSonyController, NSLOCTEXT("NorvoVirtualProduction", "SonyControllerManager", "Sony Control")},
		{Commands.OpenAnimationControl, NSLOCTEXT("NorvoVirtualProduction", "AnimationManager", "Animation Control")},
		{Commands.OpenTimecodeManager, NSLOCTEXT("NorvoVirtualProduction", "TimecodeManager", "Timecode Manager")},
		{Commands.OpenStatus, NSLOCTEXT("NorvoVirtualProduction", "Status", "Status")},
		{Commands.OpenTakeLog, NSLOCTEXT("NorvoVirtualProduction", "TakeLog", "Take Log")},
		{Commands.OpenStageManager, NSLOCTEXT("NorvoVirtualProduction", "StageManager", "Stage Manager")},
		{Commands.OpenRenderManager, NSLOCTEXT("NorvoVirtualProduction", "RenderManager", "Remote Renders")},
	};

	Builder.BeginSection(NAME_None, NSLOCTEXT("NorvoVirtualProduction", "NorvoPanels", "Norvo Panels"));
	for (const auto& Entry : Entries)
	{
		// The label is the panel's name; the tool tip stays the command's own.
		Builder.AddMenuEntry(Entry.Command, NAME_None, Entry.Label, TAttribute<FText>(), Icon, NAME_None);
	}
	Builder.EndSection();
}

void FNorvoVirtualProductionEditorModule::RegisterPlacementCategory()
{
	IPlacementModeModule& PlacementMode = IPlacementModeModule::Get();
	const FName CategoryHandle(TEXT("Norvo"));
	// The handle "Norvo" is what the placeable items below register under; 0 is the category's
	// sort order and true makes its items sortable.
	PlacementMode.RegisterPlacementCategory(FPlacementCategoryInfo(NSLOCTEXT("PlacementMode", "Norvo", "Norvo"), CategoryHandle, TEXT("PMNorvo"), 0, true));

	// The placeable actors are looked up by their class paths: each joins the palette as soon as the runtime module
	// provides its class, and a class it does not provide is left out rather than registered empty.
	const struct
	{
		const TCHAR* ClassPath;
		// Gaps of ten between the sort orders keep the actors in the table's order within the
		// category.
		int32 SortOrder;
	} PlaceableActors[] = {
		{TEXT("/Script/NorvoVirtualProduction.NorvoStage"), 10},
		{TEXT("/Script/NorvoVirtualProduction.NorvoCameraRecord"), 20},
		{TEXT("/Script/NorvoVirtualProduction.NorvoShadowCatcher"), 30},
		{TEXT("/Script/NorvoVirtualProduction.NorvoARReflectionPlane"), 40},
		{TEXT("/Script/NorvoVirtualProduction.NorvoGarbageMatte"), 50},
		{TEXT("/Script/NorvoVirtualProduction.NorvoGarbageMatteSS"), 60},
		{TEXT("/Script/NorvoVirtualProduction.NorvoMediaReceiver"), 70},
		{TEXT("/Script/NorvoVirtualProduction.NorvoMediaPlane"), 80},
		{TEXT("/Script/NorvoVirtualProduction.NorvoMediaBox"), 90},
	};
	for (const auto& Actor : PlaceableActors)
	{
		// FindObject only finds a class that is already in memory and does not load one. A class
		// that is missing here is skipped, and this call does not register it later.
		UClass* ActorClass = FindObject<UClass>(nullptr, Actor.ClassPath);
		if (!ActorClass || !ActorClass->IsChildOf(AActor::StaticClass()))
		{
			UE_LOG(LogNorvoVirtualProductionEditor, Verbose, TEXT("No placeable actor class %s."), Actor.ClassPath);
			continue;
		}
		// No factory is passed; the item is known only by its class's asset data and its sort
		// order.
		PlacementMode.RegisterPlaceableItem(CategoryHandle, MakeShared<FPlaceableItem>(nullptr, FAssetData(ActorClass), Actor.SortOrder));
	}
}
