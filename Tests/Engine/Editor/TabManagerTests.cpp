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
#include "Modules/ModuleManager.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Docking/SDockTab.h"
#include <gtest/gtest.h>

namespace
{
	class TabManagerTest : public FEditorTestFixture
	{
	};

	FLevelEditorModule& LevelEditor()
	{
		return FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor"));
	}

	/** A fresh tab manager of the level editor, as the editor makes one when it builds its window again. */
	TSharedRef<FTabManager> NewLevelEditorTabManager()
	{
		LevelEditor().SetLevelEditorTabManager(SNew(SDockTab).TabRole(ETabRole::MajorTab));
		return LevelEditor().GetLevelEditorTabManager().ToSharedRef();
	}

	/** Writes an editor utility widget blueprint package into the running project's content. */
	void WritePanelBlueprint(const FScopedTestEngine& Engine, const FString& Name, const FString& ParentClass = TEXT("/Script/Blutility.EditorUtilityWidget"))
	{
		const FString Text = FString::Printf(TEXT("Begin Package Version=1\n\tBegin Object Class=/Script/Blutility.EditorUtilityWidgetBlueprint Name=%s\n\t\tParentClass=%s\n\tEnd Object\nEnd Package\n"), *Name, *ParentClass);
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *FPaths::Combine(Engine.GetProjectDir(), TEXT("Content/Panels"), Name + TEXT(".uasset"))));
	}
}

TEST_F(TabManagerTest, TabManagerSpawnsOneTabPerIdAndForgetsItWhenItCloses)
{
	FLogCapture Log;
	TSharedRef<FTabManager> Manager = NewLevelEditorTabManager();
	TSharedRef<FWorkspaceItem> Group = FWorkspaceItem::NewGroup(FText::FromString(TEXT("Tools")));
	int32 Spawned = 0;
	TArray<FName> Closed;
	const FName TabId(TEXT("TestPanel"));
	Manager->RegisterTabSpawner(TabId, FOnSpawnTab::CreateLambda([&](const FSpawnTabArgs& Args)
		{
			++Spawned;
			EXPECT_EQ(Args.GetTabId().TabType, TabId);
			TSharedRef<SDockTab> Tab = SNew(SDockTab);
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

	TSharedPtr<SDockTab> Tab = Manager->TryInvokeTab(TabId);
	ASSERT_TRUE(Tab.IsValid());
	EXPECT_EQ(Tab->GetTabLabel().ToString(), TEXT("Test Panel")) << "a tab without a label takes its spawner's name";
	EXPECT_TRUE(Tab->IsOpen());
	EXPECT_EQ(Manager->TryInvokeTab(TabId), Tab) << "an open tab is brought forward, not spawned again";
	EXPECT_EQ(Spawned, 1);

	EXPECT_TRUE(Tab->RequestCloseTab());
	EXPECT_FALSE(Tab->RequestCloseTab()) << "a closed tab closes once";
	EXPECT_EQ(Closed, TArray<FName>({TabId}));
	EXPECT_EQ(Manager->GetLiveTabs().Num(), 0);
	TSharedPtr<SDockTab> Again = Manager->TryInvokeTab(TabId);
	EXPECT_NE(Again, Tab);
	EXPECT_EQ(Spawned, 2);

	// Unknown ids spawn nothing; registering an id twice is reported and the later spawner wins.
	EXPECT_FALSE(Manager->TryInvokeTab(FName(TEXT("Nothing"))).IsValid());
	Manager->RegisterTabSpawner(TabId, FOnSpawnTab::CreateLambda([](const FSpawnTabArgs&) { return SNew(SDockTab); }));
	EXPECT_TRUE(Log.Contains(TEXT("A tab spawner 'TestPanel' is registered already"), NAME_None, ELogVerbosity::Warning));
	EXPECT_EQ(Manager->GetTabSpawnerIds().Num(), 1);
	EXPECT_EQ(Group->GetChildItems().Num(), 0) << "the replaced spawner left its menu group";
	EXPECT_TRUE(Manager->UnregisterTabSpawner(TabId));
	EXPECT_FALSE(Manager->HasTabSpawner(TabId));
	EXPECT_FALSE(Manager->UnregisterTabSpawner(TabId));
}

TEST_F(TabManagerTest, LevelEditorTabManagerExistsOnceTheEditorIsUpAndAnnouncesEachNewOne)
{
	TSharedPtr<FTabManager> First = LevelEditor().GetLevelEditorTabManager();
	ASSERT_TRUE(First.IsValid()) << "the editor's start-up opens the level editor's window";
	First->RegisterTabSpawner(TEXT("Old"), FOnSpawnTab::CreateLambda([](const FSpawnTabArgs&) { return SNew(SDockTab); }));

	int32 Changes = 0;
	LevelEditor().OnTabManagerChanged().AddLambda([&]() { ++Changes; });
	TSharedRef<FTabManager> Second = NewLevelEditorTabManager();
	EXPECT_EQ(Changes, 1);
	EXPECT_NE(First.Get(), &Second.Get());
	EXPECT_FALSE(Second->HasTabSpawner(TEXT("Old"))) << "a new tab manager starts without the old one's spawners";
	LevelEditor().SetLevelEditorTabManager(nullptr);
	EXPECT_EQ(Changes, 1) << "no owner tab, no new tab manager";
	EXPECT_EQ(LevelEditor().GetLevelEditorTabManager().Get(), &Second.Get());
}

TEST(LevelEditorTabManager, AGameHasNone)
{
	FScopedTestEngine Engine(EditorTestProjectOptions(true));
	ASSERT_TRUE(Engine.IsRunning());
	FLevelEditorModule* Module = FModuleManager::GetModulePtr<FLevelEditorModule>(TEXT("LevelEditor"));
	EXPECT_TRUE(Module == nullptr || !Module->GetLevelEditorTabManager().IsValid());
	EXPECT_TRUE(Module == nullptr || !Module->GetFirstActiveViewport().IsValid()) << "nor a level viewport";
}

TEST_F(TabManagerTest, EditorUtilityWidgetBlueprintsOpenAsRegisteredTabs)
{
	WritePanelBlueprint(Engine(), TEXT("EUW_Panel"));
	WritePanelBlueprint(Engine(), TEXT("EUW_NotAWidget"), TEXT("/Script/CoreUObject.Object"));

	UEditorUtilityWidgetBlueprint* Blueprint = LoadObject<UEditorUtilityWidgetBlueprint>(nullptr, TEXT("/Game/Panels/EUW_Panel"));
	ASSERT_NE(Blueprint, nullptr) << "a package name alone names the asset of the same name";
	EXPECT_EQ(Blueprint->GetPathName(), TEXT("/Game/Panels/EUW_Panel.EUW_Panel"));
	ASSERT_NE(Blueprint->GeneratedClass, nullptr);
	EXPECT_TRUE(Blueprint->GeneratedClass->IsChildOf(UEditorUtilityWidget::StaticClass()));
	EXPECT_EQ(LoadObject<UEditorUtilityWidgetBlueprint>(nullptr, TEXT("/Game/Panels/EUW_Panel.EUW_Panel")), Blueprint);
	EXPECT_EQ(LoadObject<UEditorUtilityWidgetBlueprint>(nullptr, TEXT("/Game/Panels/EUW_Missing"), nullptr, LOAD_NoWarn), nullptr);

	IBlutilityModule& Blutility = FModuleManager::LoadModuleChecked<IBlutilityModule>(TEXT("Blutility"));
	ASSERT_TRUE(Blutility.GetMenuGroup().IsValid());
	EXPECT_TRUE(Blutility.IsEditorUtilityBlueprint(Blueprint));
	UEditorUtilitySubsystem* Subsystem = GEditor->GetEditorSubsystem<UEditorUtilitySubsystem>();
	ASSERT_NE(Subsystem, nullptr);

	const FName TabId(TEXT("/Game/Panels/EUW_Panel.EUW_Panel_ActiveTab"));
	EXPECT_FALSE(Subsystem->SpawnRegisteredTabByID(TabId)) << "not registered yet";
	TSharedRef<FTabManager> Manager = NewLevelEditorTabManager();
	Manager->RegisterTabSpawner(TabId, FOnSpawnTab::CreateUObject(Blueprint, &UEditorUtilityWidgetBlueprint::SpawnEditorUITab));
	Subsystem->RegisteredTabs.Add(TabId, Blueprint);
	Blueprint->SetRegistrationName(TabId);
	EXPECT_EQ(Blueprint->GetRegistrationName(), TabId);

	ASSERT_TRUE(Subsystem->SpawnRegisteredTabByID(TabId));
	TSharedPtr<SDockTab> Tab = Manager->FindExistingLiveTab(TabId);
	ASSERT_TRUE(Tab.IsValid());
	UEditorUtilityWidget* Widget = Blueprint->GetCreatedWidget();
	ASSERT_NE(Widget, nullptr);
	EXPECT_EQ(Widget->GetClass(), Blueprint->GeneratedClass);
	EXPECT_EQ(Tab->GetContent()->GetType(), FName(TEXT("SEditorUtilityWidgetHost")));
	Tab->RequestCloseTab();
	EXPECT_EQ(Blueprint->GetCreatedWidget(), nullptr) << "the widget goes with its tab";

	// The editor brings loaded editor utility widgets back: each is listed once.
	Blutility.AddLoadedScriptUI(Blueprint);
	Blutility.AddLoadedScriptUI(Blueprint);
	EXPECT_EQ(Subsystem->LoadedUIs, TArray<FSoftObjectPath>({FSoftObjectPath(Blueprint)}));
	Blutility.RemoveLoadedScriptUI(Blueprint);
	EXPECT_EQ(Subsystem->LoadedUIs.Num(), 0);

	// A blueprint whose class is not a widget still opens a tab, an empty one.
	UEditorUtilityWidgetBlueprint* NotAWidget = LoadObject<UEditorUtilityWidgetBlueprint>(nullptr, TEXT("/Game/Panels/EUW_NotAWidget"));
	ASSERT_NE(NotAWidget, nullptr);
	TSharedRef<SDockTab> Empty = NotAWidget->SpawnEditorUITab(FSpawnTabArgs(nullptr, FTabId(TEXT("Empty"))));
	EXPECT_EQ(NotAWidget->GetCreatedWidget(), nullptr);
	EXPECT_EQ(Empty->GetContent(), SNullWidget::NullWidget);
}
