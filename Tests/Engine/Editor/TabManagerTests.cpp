/*
 * Checks, in a running editor test engine, how the level editor manages its tabs. A tab manager
 * registers spawners, then opens, reuses and forgets tabs. The level editor module replaces and
 * announces its tab manager. Editor utility widget blueprints, written as text packages, load and
 * open as tabs. A saved layout in the editor layout config decides which tabs open. A widget
 * blueprint's tree is copied for each widget and shown through Slate. Several tests build a fresh
 * manager through NewLevelEditorTabManager so that earlier registrations don't carry over, and one
 * test starts its own engine instead of using the fixture.
 */
#include "CoreMinimal.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "EditorTestProject.h"
#include "EditorUtilitySubsystem.h"
#include "EditorUtilityWidget.h"
#include "EditorUtilityWidgetBlueprint.h"
#include "Framework/Docking/TabManager.h"
#include "IBlutilityModule.h"
#include "LevelEditor.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Blueprint/WidgetTree.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Framework/Docking/LayoutService.h"
#include "Misc/ConfigCacheIni.h"
#include "Modules/ModuleManager.h"
#include "Slate/SObjectWidget.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Docking/SDockTab.h"
#include <gtest/gtest.h>

namespace
{
	// Empty fixture; the tests that use it reach the running editor engine through the inherited
	// Engine().
	class TabManagerTest : public FEditorTestFixture
	{
	};

	// Loads the level editor module on first use and returns it; LoadModuleChecked fails hard
	// instead of returning null, so callers use the reference directly.
	FLevelEditorModule& LevelEditor()
	{
		return FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor"));
	}

	/** A fresh tab manager of the level editor, as the editor makes one when it builds its window again. */
	TSharedRef<FTabManager> NewLevelEditorTabManager()
	{
		// Giving the module a new major-tab owner makes it build a new tab manager; the second
		// test shows this fires OnTabManagerChanged once and that the new manager has none of the
		// old one's spawners, which keeps each test's registrations apart.
		LevelEditor().SetLevelEditorTabManager(SNew(SDockTab).TabRole(ETabRole::MajorTab));
		return LevelEditor().GetLevelEditorTabManager().ToSharedRef();
	}

	/** Writes an editor utility widget blueprint package into the running project's content. */
	void WritePanelBlueprint(const FScopedTestEngine& Engine, const FString& Name, const FString& ParentClass = TEXT("/Script/Blutility.EditorUtilityWidget"))
	{
		// The text holds one EditorUtilityWidgetBlueprint object named after the file, and
		// ParentClass picks the generated class's parent; a non-widget parent such as Object gives
		// the blueprint used for the empty-tab case.
		const FString Text = FString::Printf(TEXT("Begin Package Version=1\n\tBegin Object Class=/Script/Blutility.EditorUtilityWidgetBlueprint Name=%s\n\t\tParentClass=%s\n\tEnd Object\nEnd Package\n"), *Name, *ParentClass);
		// The file is saved as <project>/Content/Panels/<Name>.uasset, which the tests load as
		// /Game/Panels/<Name>; an ASSERT inside a void helper returns only from the helper, so in
		// the caller a failed save shows up as a later failed load.
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *FPaths::Combine(Engine.GetProjectDir(), TEXT("Content/Panels"), Name + TEXT(".uasset"))));
	}
}

TEST_F(TabManagerTest, TabManagerSpawnsOneTabPerIdAndForgetsItWhenItCloses)
{
	// Captures log output so the duplicate-registration warning can be checked near the end of the
	// test.
	FLogCapture Log;
	TSharedRef<FTabManager> Manager = NewLevelEditorTabManager();
	// The spawner joins this group through SetGroup; the group's child count shows whether the
	// spawner entry is still listed in it.
	TSharedRef<FWorkspaceItem> Group = FWorkspaceItem::NewGroup(FText::FromString(TEXT("Tools")));
	int32 Spawned = 0;
	TArray<FName> Closed;
	const FName TabId(TEXT("TestPanel"));
	// The spawner counts its calls and records the tab type of each tab that closes, so the test
	// can tell a reused tab from a newly spawned one.
	Manager->RegisterTabSpawner(TabId, FOnSpawnTab::CreateLambda([&](const FSpawnTabArgs& Args)
		{
			++Spawned;
			EXPECT_EQ(Args.GetTabId().TabType, TabId);
			TSharedRef<SDockTab> Tab = SNew(SDockTab);
			// The close callback reads the id from the closed tab itself, so each recorded name
			// shows which spawner's tab closed.
			Tab->SetOnTabClosed(SDockTab::FOnTabClosedCallback::CreateLambda([&](TSharedRef<SDockTab> ClosedTab) { Closed.Add(ClosedTab->GetLayoutIdentifier().TabType); }));
			return Tab;
		}))
		.SetDisplayName(FText::FromString(TEXT("Test Panel")))
		.SetIcon(FSlateIcon(TEXT("SomeStyle"), TEXT("Some.Brush")))
		.SetMenuType(ETabSpawnerMenuType::Hidden)
		.SetGroup(Group);

	ASSERT_TRUE(Manager->HasTabSpawner(TabId));
	TSharedPtr<FTabSpawnerEntry> Entry = Manager->FindTabSpawnerFor(TabId);
	ASSERT_TRUE(Entry.IsValid());
	EXPECT_EQ(Entry->GetDisplayName().ToString(), TEXT("Test Panel"));
	EXPECT_EQ(Entry->GetIcon(), FSlateIcon(TEXT("SomeStyle"), TEXT("Some.Brush")));
	EXPECT_EQ(Entry->GetMenuType(), ETabSpawnerMenuType::Hidden);
	ASSERT_EQ(Group->GetChildItems().Num(), 1);
	EXPECT_EQ(Entry->GetParent().Get(), &Group.Get());

	// First invoke: no live tab has this id, so the spawner runs and Spawned becomes 1.
	TSharedPtr<SDockTab> Tab = Manager->TryInvokeTab(TabId);
	ASSERT_TRUE(Tab.IsValid());
	EXPECT_EQ(Tab->GetTabLabel().ToString(), TEXT("Test Panel")) << "a tab without a label takes its spawner's name";
	EXPECT_TRUE(Tab->IsOpen());
	EXPECT_EQ(Manager->TryInvokeTab(TabId), Tab) << "an open tab is brought forward, not spawned again";
	// Still 1 after two invokes, because the second one returned the tab that was already open.
	EXPECT_EQ(Spawned, 1);

	// Closing runs the tab's callback, which appends TabId to Closed; the second request returns
	// false and must not append again, so Closed holds exactly one entry.
	EXPECT_TRUE(Tab->RequestCloseTab());
	EXPECT_FALSE(Tab->RequestCloseTab()) << "a closed tab closes once";
	EXPECT_EQ(Closed, TArray<FName>({TabId}));
	EXPECT_EQ(Manager->GetLiveTabs().Num(), 0);
	// No live tab is left, so invoking spawns a new one: Again differs from Tab and Spawned
	// reaches 2.
	TSharedPtr<SDockTab> Again = Manager->TryInvokeTab(TabId);
	EXPECT_NE(Again, Tab);
	EXPECT_EQ(Spawned, 2);

	// Unknown ids spawn nothing; registering an id twice is reported and the later spawner wins.
	EXPECT_FALSE(Manager->TryInvokeTab(FName(TEXT("Nothing"))).IsValid());
	// The id is registered again without SetGroup: a warning is logged, the id count stays 1, and
	// the old entry leaves Group, so Group's child count drops from 1 to 0.
	Manager->RegisterTabSpawner(TabId, FOnSpawnTab::CreateLambda([](const FSpawnTabArgs&) { return SNew(SDockTab); }));
	EXPECT_TRUE(Log.Contains(TEXT("A tab spawner 'TestPanel' is registered already"), NAME_None, ELogVerbosity::Warning));
	EXPECT_EQ(Manager->GetTabSpawnerIds().Num(), 1);
	EXPECT_EQ(Group->GetChildItems().Num(), 0) << "the replaced spawner left its menu group";
	// Unregistering succeeds once; the second call finds nothing and returns false.
	EXPECT_TRUE(Manager->UnregisterTabSpawner(TabId));
	EXPECT_FALSE(Manager->HasTabSpawner(TabId));
	EXPECT_FALSE(Manager->UnregisterTabSpawner(TabId));
}

TEST_F(TabManagerTest, LevelEditorTabManagerExistsOnceTheEditorIsUpAndAnnouncesEachNewOne)
{
	// Takes the manager made during editor start-up and gives it a spawner named Old, to show that
	// its replacement doesn't inherit it.
	TSharedPtr<FTabManager> First = LevelEditor().GetLevelEditorTabManager();
	ASSERT_TRUE(First.IsValid()) << "the editor's start-up opens the level editor's window";
	First->RegisterTabSpawner(TEXT("Old"), FOnSpawnTab::CreateLambda([](const FSpawnTabArgs&) { return SNew(SDockTab); }));

	int32 Changes = 0;
	// Counts announcements from here on, so that only the replacement made on the next line is
	// counted.
	LevelEditor().OnTabManagerChanged().AddLambda([&]() { ++Changes; });
	TSharedRef<FTabManager> Second = NewLevelEditorTabManager();
	EXPECT_EQ(Changes, 1);
	EXPECT_NE(First.Get(), &Second.Get());
	EXPECT_FALSE(Second->HasTabSpawner(TEXT("Old"))) << "a new tab manager starts without the old one's spawners";
	// A null owner tab is ignored: there is no announcement, and the module keeps Second.
	LevelEditor().SetLevelEditorTabManager(nullptr);
	EXPECT_EQ(Changes, 1) << "no owner tab, no new tab manager";
	EXPECT_EQ(LevelEditor().GetLevelEditorTabManager().Get(), &Second.Get());
}

TEST(LevelEditorTabManager, AGameHasNone)
{
	// Builds its own engine instead of using the editor fixture, with the same project options the
	// view-target tests use for their game.
	FScopedTestEngine Engine(EditorTestProjectOptions(true));
	ASSERT_TRUE(Engine.IsRunning());
	// GetModulePtr doesn't load the module, so the test passes whether the module was never loaded
	// or is loaded without a tab manager or viewport.
	FLevelEditorModule* Module = FModuleManager::GetModulePtr<FLevelEditorModule>(TEXT("LevelEditor"));
	EXPECT_TRUE(Module == nullptr || !Module->GetLevelEditorTabManager().IsValid());
	EXPECT_TRUE(Module == nullptr || !Module->GetFirstActiveViewport().IsValid()) << "nor a level viewport";
}

TEST_F(TabManagerTest, EditorUtilityWidgetBlueprintsOpenAsRegisteredTabs)
{
	// Two packages: one whose parent is EditorUtilityWidget, and one whose parent is plain Object,
	// used at the end for the empty tab.
	WritePanelBlueprint(Engine(), TEXT("EUW_Panel"));
	WritePanelBlueprint(Engine(), TEXT("EUW_NotAWidget"), TEXT("/Script/CoreUObject.Object"));

	// Both the short path and the full object path must resolve to this same object, as the check
	// on the full path further down confirms.
	UEditorUtilityWidgetBlueprint* Blueprint = LoadObject<UEditorUtilityWidgetBlueprint>(nullptr, TEXT("/Game/Panels/EUW_Panel"));
	ASSERT_NE(Blueprint, nullptr) << "a package name alone names the asset of the same name";
	EXPECT_EQ(Blueprint->GetPathName(), TEXT("/Game/Panels/EUW_Panel.EUW_Panel"));
	ASSERT_NE(Blueprint->GeneratedClass, nullptr);
	EXPECT_TRUE(Blueprint->GeneratedClass->IsChildOf(UEditorUtilityWidget::StaticClass()));
	EXPECT_EQ(LoadObject<UEditorUtilityWidgetBlueprint>(nullptr, TEXT("/Game/Panels/EUW_Panel.EUW_Panel")), Blueprint);
	// LOAD_NoWarn keeps the load of a missing package quiet; the result is simply null.
	EXPECT_EQ(LoadObject<UEditorUtilityWidgetBlueprint>(nullptr, TEXT("/Game/Panels/EUW_Missing"), nullptr, LOAD_NoWarn), nullptr);

	IBlutilityModule& Blutility = FModuleManager::LoadModuleChecked<IBlutilityModule>(TEXT("Blutility"));
	ASSERT_TRUE(Blutility.GetMenuGroup().IsValid());
	EXPECT_TRUE(Blutility.IsEditorUtilityBlueprint(Blueprint));
	UEditorUtilitySubsystem* Subsystem = GEditor->GetEditorSubsystem<UEditorUtilitySubsystem>();
	ASSERT_NE(Subsystem, nullptr);

	// The tab id is the blueprint's object path with _ActiveTab appended.
	const FName TabId(TEXT("/Game/Panels/EUW_Panel.EUW_Panel_ActiveTab"));
	EXPECT_FALSE(Subsystem->SpawnRegisteredTabByID(TabId)) << "not registered yet";
	// The spawner goes on a fresh level editor tab manager, the id goes into the subsystem's
	// RegisteredTabs, and the blueprint records the same id; the spawn call made before all three
	// failed.
	TSharedRef<FTabManager> Manager = NewLevelEditorTabManager();
	Manager->RegisterTabSpawner(TabId, FOnSpawnTab::CreateUObject(Blueprint, &UEditorUtilityWidgetBlueprint::SpawnEditorUITab));
	Subsystem->RegisteredTabs.Add(TabId, Blueprint);
	Blueprint->SetRegistrationName(TabId);
	EXPECT_EQ(Blueprint->GetRegistrationName(), TabId);

	ASSERT_TRUE(Subsystem->SpawnRegisteredTabByID(TabId));
	// The spawned tab is looked up through the manager, because the subsystem call returns only a
	// bool.
	TSharedPtr<SDockTab> Tab = Manager->FindExistingLiveTab(TabId);
	ASSERT_TRUE(Tab.IsValid());
	UEditorUtilityWidget* Widget = Blueprint->GetCreatedWidget();
	ASSERT_NE(Widget, nullptr);
	EXPECT_EQ(Widget->GetClass(), Blueprint->GeneratedClass);
	EXPECT_EQ(Widget->GetWorld(), Engine().GetEditorWorld()) << "made in the editor's world";
	// The tab's content is the Slate wrapper of the UMG widget; this type check guards the
	// static_cast on the next line.
	ASSERT_EQ(Tab->GetContent()->GetType(), FName(TEXT("SObjectWidget")));
	EXPECT_EQ(static_cast<SObjectWidget&>(Tab->GetContent().Get()).GetWidgetObject(), Widget);
	Tab->RequestCloseTab();
	EXPECT_EQ(Blueprint->GetCreatedWidget(), nullptr) << "the widget goes with its tab";

	// The editor brings loaded editor utility widgets back: each is listed once.
	Blutility.AddLoadedScriptUI(Blueprint);
	// Adding the same blueprint twice still leaves one soft path in LoadedUIs, and removing it
	// once empties the list.
	Blutility.AddLoadedScriptUI(Blueprint);
	EXPECT_EQ(Subsystem->LoadedUIs, TArray<FSoftObjectPath>({FSoftObjectPath(Blueprint)}));
	Blutility.RemoveLoadedScriptUI(Blueprint);
	EXPECT_EQ(Subsystem->LoadedUIs.Num(), 0);

	// A blueprint whose class is not a widget still opens a tab, an empty one.
	UEditorUtilityWidgetBlueprint* NotAWidget = LoadObject<UEditorUtilityWidgetBlueprint>(nullptr, TEXT("/Game/Panels/EUW_NotAWidget"));
	ASSERT_NE(NotAWidget, nullptr);
	// Spawned directly, with no owner window, a made-up id and no tab manager; the class isn't a
	// widget, so no widget is created and the content is the shared null widget.
	TSharedRef<SDockTab> Empty = NotAWidget->SpawnEditorUITab(FSpawnTabArgs(nullptr, FTabId(TEXT("Empty"))));
	EXPECT_EQ(NotAWidget->GetCreatedWidget(), nullptr);
	EXPECT_EQ(Empty->GetContent(), SNullWidget::NullWidget);
}

TEST_F(TabManagerTest, TheLevelEditorOpensTheTabsItsSavedLayoutHasOpenOnceTheirSpawnersAreRegistered)
{
	// Spawners are registered when the tab manager is announced, before the layout is brought back.
	LevelEditor().OnTabManagerChanged().AddLambda([]()
	{
		// Each announcement of a new tab manager gives both ids a spawner before
		// SummonLevelEditorUI restores the layout, so the layout can open them; Unregistered never
		// gets one.
		for (const TCHAR* TabId : {TEXT("Opened"), TEXT("Closed")})
		{
			LevelEditor().GetLevelEditorTabManager()->RegisterTabSpawner(TabId, FOnSpawnTab::CreateLambda([](const FSpawnTabArgs&) { return SNew(SDockTab); }));
		}
	});
	// One stack holding Opened as open, Closed as closed and Unregistered as open; its Name
	// matches the config key, so this text is read as the saved level editor layout.
	const TCHAR* const Saved = TEXT("(\"Type\": \"Layout\",\"Name\": \"LevelEditor_Layout_v1.4\",\"Areas\": [{\"Type\": \"Area\",\"Nodes\": [{\"Type\": \"Splitter\",\"Nodes\": [")
		TEXT("{\"Type\": \"Stack\",\"Tabs\": [{\"TabId\": \"Opened\",\"TabState\": \"OpenedTab\"},{\"TabId\": \"Closed\",\"TabState\": \"ClosedTab\"},")
		TEXT("{\"TabId\": \"Unregistered\",\"TabState\": \"OpenedTab\"}]}]}]}])");
	// One row per config value: bOpened says whether Opened is live afterwards, and Warnings says
	// how many layout-read warnings are logged.
	struct FCase
	{
		const char* What;
		const TCHAR* Layout;
		bool bOpened;
		int32 Warnings;
	};
	// The broken text and the wrongly named layout each log one warning and fall back to the
	// default layout, so Opened isn't opened; Closed stays closed in every case.
	const FCase Cases[] = {
		{"the saved layout", Saved, true, 0},
		{"text that is no layout", TEXT("(\"Type\": \"Layout\", broken"), false, 1},
		{"a layout of another name", TEXT("(\"Type\": \"Layout\",\"Name\": \"Other\",\"Areas\": [])"), false, 1},
	};
	for (const FCase& Case : Cases)
	{
		// A fresh capture for each case, so Warnings counts only that case's messages.
		FLogCapture Log;
		// Writes the layout under the level editor's layout key before the window is rebuilt, so
		// the summon reads this case's text.
		GConfig->SetString(TEXT("EditorLayouts"), TEXT("LevelEditor_Layout_v1.4"), Case.Layout, GEditorLayoutIni);
		// Rebuilding the level editor UI makes a new tab manager, which fires the handler above,
		// and then restores the layout from config.
		LevelEditor().SummonLevelEditorUI();
		TSharedPtr<FTabManager> Manager = LevelEditor().GetLevelEditorTabManager();
		EXPECT_EQ(Manager->FindExistingLiveTab(FTabId(TEXT("Opened"))).IsValid(), Case.bOpened) << Case.What;
		EXPECT_FALSE(Manager->FindExistingLiveTab(FTabId(TEXT("Closed"))).IsValid()) << Case.What;
		EXPECT_EQ(Log.Count(TEXT("cannot be read; the default layout is used"), NAME_None, ELogVerbosity::Warning), Case.Warnings) << Case.What;
	}

	// What the layout service writes, it reads back the same.
	const TSharedRef<FTabManager::FLayout> Layout = FTabManager::NewLayout(TEXT("Written_Layout"))
		->AddArea(FTabManager::NewPrimaryArea()->Split(FTabManager::NewStack()->AddTab(TEXT("A"), ETabState::OpenedTab)->AddTab(FTabId(TEXT("B"), 2), ETabState::ClosedTab)));
	// B has instance number 2 and a closed state, so the text comparison also covers instance and
	// state after the round trip.
	FLayoutSaveRestore::SaveToConfig(GEditorLayoutIni, Layout);
	const TSharedRef<FTabManager::FLayout> Read = FLayoutSaveRestore::LoadFromConfig(GEditorLayoutIni, FTabManager::NewLayout(TEXT("Written_Layout")));
	// Compared as text, because the read layout is a separate object built from config.
	EXPECT_EQ(Read->ToString(), Layout->ToString());
	EXPECT_NE(&Read.Get(), &Layout.Get());
}

TEST_F(TabManagerTest, AWidgetBlueprintGivesEachOfItsWidgetsACopyOfItsTreeToShow)
{
	// Every object path in the package text starts with this prefix, the tree object inside the
	// EUW_Tree blueprint.
	const FString Base = TEXT("/Game/Panels/EUW_Tree.EUW_Tree:WidgetTree");
	// The root is a VerticalBox with two slots: Slot_Title holds the Title text block, and
	// Slot_Self holds the box itself; all nine %s take Base.
	const FString Text = FString::Printf(TEXT("Begin Package Version=1\n\tBegin Object Class=/Script/Blutility.EditorUtilityWidgetBlueprint Name=EUW_Tree\n")
		TEXT("\t\tParentClass=/Script/Blutility.EditorUtilityWidget\n\t\tWidgetTree=%s\n\t\tBegin Object Class=/Script/UMG.WidgetTree Name=WidgetTree\n")
		TEXT("\t\t\tRootWidget=%s.Box\n\t\t\tBegin Object Class=/Script/UMG.VerticalBox Name=Box\n\t\t\t\tSlots=(%s.Box.Slot_Title,%s.Box.Slot_Self)\n")
		TEXT("\t\t\t\tBegin Object Class=/Script/UMG.VerticalBoxSlot Name=Slot_Title\n\t\t\t\t\tParent=%s.Box\n\t\t\t\t\tContent=%s.Title\n\t\t\t\tEnd Object\n")
		TEXT("\t\t\t\tBegin Object Class=/Script/UMG.VerticalBoxSlot Name=Slot_Self\n\t\t\t\t\tParent=%s.Box\n\t\t\t\t\tContent=%s.Box\n\t\t\t\tEnd Object\n")
		TEXT("\t\t\tEnd Object\n\t\t\tBegin Object Class=/Script/UMG.TextBlock Name=Title\n\t\t\t\tText=NSLOCTEXT(\"Panels\", \"Title\", \"Tree Panel\")\n")
		TEXT("\t\t\t\tSlot=%s.Box.Slot_Title\n\t\t\tEnd Object\n\t\tEnd Object\n\tEnd Object\nEnd Package\n"),
		*Base, *Base, *Base, *Base, *Base, *Base, *Base, *Base, *Base);
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *FPaths::Combine(Engine().GetProjectDir(), TEXT("Content/Panels/EUW_Tree.uasset"))));
	UEditorUtilityWidgetBlueprint* Blueprint = LoadObject<UEditorUtilityWidgetBlueprint>(nullptr, TEXT("/Game/Panels/EUW_Tree"));
	ASSERT_NE(Blueprint, nullptr);

	// Each widget has its own tree, whose widgets are found by name.
	UUserWidget* First = CreateWidget<UUserWidget>(Engine().GetEditorWorld(), Blueprint->GeneratedClass);
	UUserWidget* Second = CreateWidget<UUserWidget>(Engine().GetEditorWorld(), Blueprint->GeneratedClass);
	ASSERT_NE(First, nullptr);
	ASSERT_NE(Second, nullptr);
	UTextBlock* Title = Cast<UTextBlock>(First->GetWidgetFromName(TEXT("Title")));
	ASSERT_NE(Title, nullptr);
	EXPECT_NE(Title, Second->GetWidgetFromName(TEXT("Title")));
	// Title's outer is First's own WidgetTree, which shows the copy belongs to that widget.
	EXPECT_EQ(Title->GetOuter(), First->WidgetTree);
	EXPECT_EQ(Title->GetParent(), First->GetWidgetFromName(TEXT("Box")));

	// Shown: the root's box, the title in it; a box that holds itself (a bad file) shows nothing in that slot.
	const TSharedRef<SWidget> Shown = First->TakeWidget();
	ASSERT_EQ(Shown->GetType(), FName(TEXT("SObjectWidget")));
	const TSharedRef<SWidget> Box = Shown->GetChildren()->GetChildAt(0);
	ASSERT_EQ(Box->GetType(), FName(TEXT("SVerticalBox")));
	ASSERT_EQ(Box->GetChildren()->Num(), 2);
	const TSharedRef<SWidget> Line = Box->GetChildren()->GetChildAt(0);
	ASSERT_EQ(Line->GetType(), FName(TEXT("STextBlock")));
	EXPECT_EQ(static_cast<STextBlock&>(Line.Get()).GetText().ToString(), TEXT("Tree Panel"));
	// Slot_Self would put the box inside itself, so that slot's child is the null widget.
	EXPECT_EQ(Box->GetChildren()->GetChildAt(1), SNullWidget::NullWidget);
	// Setting the text on the UMG Title changes what the STextBlock already built shows, so the
	// Slate text keeps following the UMG widget after construction.
	Title->SetText(FText::FromString(TEXT("Renamed")));
	EXPECT_EQ(static_cast<STextBlock&>(Line.Get()).GetText().ToString(), TEXT("Renamed"));
}
