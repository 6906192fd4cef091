#include "CoreMinimal.h"
#include "EditorTestProject.h"
#include "Framework/Commands/Commands.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "LevelEditor.h"
#include "LevelEditorMenus.h"
#include "Modules/ModuleManager.h"
#include "Styling/CoreStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include <gtest/gtest.h>

#define LOCTEXT_NAMESPACE "MenuTestCommands"

namespace
{
	class FMenuTestCommands : public TCommands<FMenuTestCommands>
	{
	public:
		FMenuTestCommands()
			: TCommands<FMenuTestCommands>(TEXT("MenuTest"), FText::FromString(TEXT("Menu test")), NAME_None, TEXT("MenuTestStyle"))
		{
		}

		void RegisterCommands() override
		{
			UI_COMMAND(First, "First Entry", "Does the first thing", EUserInterfaceActionType::Button, FInputChord());
			UI_COMMAND(Second, "Second Entry", "Does the second thing", EUserInterfaceActionType::RadioButton, FInputChord(TEXT("F5"), true));
		}

		TSharedPtr<FUICommandInfo> First;
		TSharedPtr<FUICommandInfo> Second;
	};

	FString Texts(const FMultiBoxSection& Section)
	{
		FString Result;
		for (const TSharedRef<FMultiBlock>& Block : Section.Blocks)
		{
			Result += (Result.IsEmpty() ? TEXT("") : TEXT(",")) + Block->GetLabel().ToString();
		}
		return Result;
	}

	/** "Heading[Label,Label]|..." for every section, to compare a whole menu at once. */
	FString Describe(const FMultiBox& MultiBox)
	{
		FString Result;
		for (const FMultiBoxSection& Section : MultiBox.GetSections())
		{
			const FString Name = Section.Heading.IsEmpty() ? Section.ExtensionHook.ToString() : Section.Heading.ToString();
			Result += (Result.IsEmpty() ? TEXT("") : TEXT("|")) + Name + TEXT("[") + Texts(Section) + TEXT("]");
		}
		return Result;
	}

	TSharedRef<const FMultiBox> BoxOf(const TSharedRef<SWidget>& Widget)
	{
		EXPECT_EQ(Widget->GetType(), FName(TEXT("SMultiBoxWidget")));
		return StaticCastSharedRef<SMultiBoxWidget>(Widget)->GetMultiBox();
	}
}

TEST(Commands, RegisterDefinesAdoptsAndUnregisterReleases)
{
	int32 ChangeCount = 0;
	FDelegateHandle Handle = FBindingContext::CommandsChanged.AddLambda([&ChangeCount]() { ++ChangeCount; });

	FMenuTestCommands::Register();
	ASSERT_TRUE(FMenuTestCommands::IsRegistered());
	EXPECT_EQ(ChangeCount, 1);
	const FMenuTestCommands& Commands = FMenuTestCommands::Get();
	ASSERT_TRUE(Commands.First.IsValid() && Commands.Second.IsValid());
	EXPECT_EQ(Commands.First->GetCommandName(), FName(TEXT("First")));
	EXPECT_EQ(Commands.First->GetBindingContext(), FName(TEXT("MenuTest")));
	EXPECT_EQ(Commands.First->GetLabel().ToString(), TEXT("First Entry"));
	EXPECT_EQ(FTextInspector::GetNamespace(Commands.First->GetLabel()).Get(FString()), TEXT("MenuTestCommands"));
	EXPECT_EQ(FTextInspector::GetKey(Commands.First->GetLabel()).Get(FString()), TEXT("First"));
	EXPECT_EQ(FTextInspector::GetKey(Commands.First->GetDescription()).Get(FString()), TEXT("First_ToolTip"));
	EXPECT_EQ(Commands.First->GetIcon(), FSlateIcon(TEXT("MenuTestStyle"), TEXT("MenuTest.First")));
	EXPECT_FALSE(Commands.First->GetDefaultChord(EMultipleKeyBindingIndex::Primary).IsValidChord());
	EXPECT_EQ(Commands.Second->GetUserInterfaceType(), EUserInterfaceActionType::RadioButton);
	EXPECT_TRUE(Commands.Second->GetDefaultChord(EMultipleKeyBindingIndex::Primary).NeedsShift());

	TArray<TSharedPtr<FUICommandInfo>> Known;
	FInputBindingManager::Get().GetCommandInfosFromContext(TEXT("MenuTest"), Known);
	ASSERT_EQ(Known.Num(), 2);
	EXPECT_EQ(Known[0], Commands.First);
	Known.Empty();

	// A second command of a known name is refused, the first one stays.
	TSharedPtr<FUICommandInfo> Duplicate;
	FUICommandInfo::MakeCommandInfo(FInputBindingManager::Get().GetContextByName(TEXT("MenuTest")).ToSharedRef(), Duplicate, TEXT("First"), FText::GetEmpty(), FText::GetEmpty(), FSlateIcon(), EUserInterfaceActionType::Button, FInputChord());
	EXPECT_FALSE(Duplicate.IsValid());
	EXPECT_EQ(FInputBindingManager::Get().FindCommandInContext(TEXT("MenuTest"), TEXT("First")), Commands.First);

	TWeakPtr<FUICommandInfo> WeakFirst = Commands.First;
	FMenuTestCommands::Unregister();
	EXPECT_FALSE(FMenuTestCommands::IsRegistered());
	EXPECT_FALSE(FInputBindingManager::Get().GetContextByName(TEXT("MenuTest")).IsValid());
	EXPECT_FALSE(WeakFirst.IsValid()) << "the instance and its commands are released";
	EXPECT_EQ(ChangeCount, 2);

	// A context of the same name that another library registered is adopted without defining anything again.
	{
		TSharedRef<FMenuTestCommands> Existing = MakeShareable(new FMenuTestCommands());
		TSharedPtr<FUICommandInfo> Probe;
		FUICommandInfo::MakeCommandInfo(Existing, Probe, TEXT("Probe"), FText::GetEmpty(), FText::GetEmpty(), FSlateIcon(), EUserInterfaceActionType::Button, FInputChord());
		FMenuTestCommands::Register();
		EXPECT_EQ(&FMenuTestCommands::Get(), &Existing.Get());
		EXPECT_FALSE(FMenuTestCommands::Get().First.IsValid());
		EXPECT_EQ(ChangeCount, 2);
	}
	FMenuTestCommands::Unregister();
	FBindingContext::CommandsChanged.Remove(Handle);
}

TEST(MenuBuilder, ExtensionsLandAtTheirHooksAndRunThroughTheirOwnCommands)
{
	FMenuTestCommands::Register();
	const FMenuTestCommands& Commands = FMenuTestCommands::Get();
	int32 BuilderRuns = 0;
	int32 ExtensionRuns = 0;
	TSharedRef<FUICommandList> BuilderList = MakeShared<FUICommandList>();
	BuilderList->MapAction(Commands.First, FExecuteAction::CreateLambda([&BuilderRuns]() { ++BuilderRuns; }));
	TSharedRef<FUICommandList> ExtensionList = MakeShared<FUICommandList>();
	ExtensionList->MapAction(Commands.First, FExecuteAction::CreateLambda([&ExtensionRuns]() { ++ExtensionRuns; }));

	TSharedRef<FExtender> Extender = MakeShared<FExtender>();
	auto AddSection = [&](FName Hook, EExtensionHook::Position Position, const TCHAR* Heading)
	{
		const FString HeadingText = Heading;
		Extender->AddMenuExtension(Hook, Position, ExtensionList, FMenuExtensionDelegate::CreateLambda([HeadingText, &Commands](FMenuBuilder& Builder)
		{
			Builder.BeginSection(NAME_None, FText::FromString(HeadingText));
			Builder.AddMenuEntry(Commands.First, NAME_None, FText::FromString(HeadingText + TEXT(" entry")));
			Builder.EndSection();
		}));
	};
	AddSection("Middle", EExtensionHook::After, TEXT("After"));
	AddSection("Middle", EExtensionHook::Before, TEXT("Before"));
	Extender->AddMenuExtension("Middle", EExtensionHook::First, ExtensionList, FMenuExtensionDelegate::CreateLambda([&Commands](FMenuBuilder& Builder)
	{
		Builder.AddMenuEntry(Commands.First, NAME_None, FText::FromString(TEXT("First in section")));
	}));
	Extender->AddMenuExtension("EntryHook", EExtensionHook::After, nullptr, FMenuExtensionDelegate::CreateLambda([&Commands](FMenuBuilder& Builder)
	{
		Builder.AddMenuEntry(Commands.First, NAME_None, FText::FromString(TEXT("Behind entry")));
	}));

	FMenuBuilder Builder(true, BuilderList, Extender, false, &FCoreStyle::Get(), true, TEXT("TestMenu"));
	Builder.BeginSection("Top", FText::FromString(TEXT("Top")));
	Builder.AddMenuEntry(Commands.First, "EntryHook");
	Builder.EndSection();
	Builder.BeginSection("Empty", FText::FromString(TEXT("Empty")));
	Builder.EndSection();
	Builder.BeginSection("Middle", FText::FromString(TEXT("Middle")));
	Builder.AddMenuEntry(FText::FromString(TEXT("Own action")), FText::FromString(TEXT("Tip")), FSlateIcon(TEXT("S"), TEXT("B")), FUIAction());
	Builder.EndSection();
	TSharedRef<SWidget> Widget = Builder.MakeWidget(nullptr, 640);

	TSharedRef<const FMultiBox> Menu = BoxOf(Widget);
	EXPECT_FLOAT_EQ(StaticCastSharedRef<SMultiBoxWidget>(Widget)->GetMaxHeight(), 640.f);
	EXPECT_EQ(Describe(*Menu), TEXT("Top[First Entry,Behind entry]|Before[Before entry]|Middle[First in section,Own action]|After[After entry]"));
	EXPECT_EQ(Menu->GetStyleSet(), &FCoreStyle::Get());
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("CoreStyle")), &FCoreStyle::Get());
	EXPECT_EQ(Menu->GetMenuName(), FName(TEXT("TestMenu")));
	EXPECT_TRUE(Menu->IsSearchable());

	const TArray<TSharedRef<FMultiBlock>> Blocks = Menu->GetBlocks();
	ASSERT_EQ(Blocks.Num(), 6);
	EXPECT_EQ(Blocks[0]->GetToolTip().ToString(), TEXT("Does the first thing")) << "the command's own tool tip without an override";
	EXPECT_EQ(Blocks[0]->GetExtensionHook(), FName(TEXT("EntryHook")));
	EXPECT_EQ(Blocks[4]->GetIcon(), FSlateIcon(TEXT("S"), TEXT("B")));

	// Choosing: the builder's entry runs the builder's list, the extensions' entries their own lists.
	const FMultiBlockChoice Chosen = Blocks[0]->Choose();
	EXPECT_TRUE(Chosen.bExecuted);
	EXPECT_TRUE(Chosen.bMenuDismissed);
	EXPECT_EQ(BuilderRuns, 1);
	Blocks[2]->Choose();
	EXPECT_EQ(ExtensionRuns, 1);
	EXPECT_EQ(Blocks[1]->GetActionList(), TSharedPtr<const FUICommandList>(BuilderList)) << "an extension without a list keeps the builder's";
	EXPECT_FALSE(Blocks[4]->Choose().bExecuted) << "an entry whose action has nothing bound does nothing and stays open";
	EXPECT_FALSE(Blocks[4]->Choose().bMenuDismissed);

	// An entry of a command its list does not map is disabled and does nothing.
	FMenuBuilder Unmapped(false, MakeShared<FUICommandList>());
	Unmapped.AddMenuEntry(Commands.Second);
	const TSharedRef<FMultiBlock> Lone = Unmapped.GetMultiBox()->GetBlocks()[0];
	EXPECT_FALSE(Lone->IsEnabled());
	EXPECT_FALSE(Lone->Choose().bExecuted);
	EXPECT_EQ(Lone->GetUserInterfaceActionType(), EUserInterfaceActionType::RadioButton);
}

TEST(ToolBarBuilder, ComboButtonsKeepTheirMenuAndSitBeforeTheirHook)
{
	TSharedRef<FExtender> Extender = MakeShared<FExtender>();
	int32 MenusMade = 0;
	Extender->AddToolBarExtension("Compile", EExtensionHook::Before, nullptr, FToolBarExtensionDelegate::CreateLambda([&MenusMade](FToolBarBuilder& Builder)
	{
		Builder.AddComboButton(FUIAction(), FOnGetContent::CreateLambda([&MenusMade]() -> TSharedRef<SWidget>
		{
			++MenusMade;
			FMenuBuilder Menu(true, nullptr);
			return Menu.MakeWidget();
		}),
			FText::FromString(TEXT("Combo")), FText::FromString(TEXT("Combo tip")), FSlateIcon(TEXT("Style"), TEXT("Icon")), false, TEXT("Highlight"));
	}));

	FToolBarBuilder Builder(MakeShared<FUICommandList>(), FMultiBoxCustomization::None, Extender);
	Builder.BeginSection("Settings");
	Builder.AddToolBarButton(FUIAction(), NAME_None, FText::FromString(TEXT("Settings")));
	Builder.EndSection();
	Builder.BeginSection("Compile");
	Builder.AddToolBarButton(FUIAction(), NAME_None, FText::FromString(TEXT("Compile")));
	Builder.EndSection();
	TSharedRef<const FMultiBox> ToolBar = BoxOf(Builder.MakeWidget());

	EXPECT_EQ(Describe(*ToolBar), TEXT("Settings[Settings]|None[Combo]|Compile[Compile]"));
	const TSharedRef<FMultiBlock> Combo = ToolBar->GetSections()[1].Blocks[0];
	EXPECT_EQ(Combo->GetType(), EMultiBlockType::ToolBarComboButton);
	EXPECT_EQ(Combo->GetToolTip().ToString(), TEXT("Combo tip"));
	EXPECT_EQ(Combo->GetIcon(), FSlateIcon(TEXT("Style"), TEXT("Icon")));
	EXPECT_EQ(Combo->GetTutorialHighlightName(), FName(TEXT("Highlight")));
	EXPECT_FALSE(Combo->IsSimpleComboBox());
	EXPECT_TRUE(Combo->IsEnabled());
	EXPECT_EQ(MenusMade, 0) << "the menu is made when it opens, not when the toolbar is built";
	TSharedPtr<SWidget> Opened = Combo->OpenMenu();
	ASSERT_TRUE(Opened.IsValid());
	EXPECT_EQ(Opened->GetType(), FName(TEXT("SMultiBoxWidget")));
	EXPECT_EQ(MenusMade, 1);
	EXPECT_FALSE(ToolBar->GetSections()[0].Blocks[0]->OpenMenu().IsValid());
}

class LevelEditorMenuTest : public FEditorTestFixture
{
};

TEST_F(LevelEditorMenuTest, WindowMenuAndToolBarApplyTheExtensibilityManagers)
{
	FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>("LevelEditor");
	TSharedRef<FUICommandList> Commands = LevelEditor.GetGlobalLevelEditorActions();

	EXPECT_EQ(Describe(*BoxOf(FLevelEditorMenu::MakeWindowMenu(Commands))),
		TEXT("Level Editor[Viewports,Details,World Outliner]|General[Output Log]|Layout[Load Layout,Save Layout,Enable Fullscreen]"));

	TSharedRef<FExtender> MenuExtender = MakeShared<FExtender>();
	MenuExtender->AddMenuExtension("WindowLayout", EExtensionHook::Before, nullptr, FMenuExtensionDelegate::CreateLambda([](FMenuBuilder& Builder)
	{
		Builder.BeginSection(NAME_None, FText::FromString(TEXT("Added")));
		Builder.AddMenuEntry(FText::FromString(TEXT("Panel")), FText::GetEmpty(), FSlateIcon(), FUIAction());
		Builder.EndSection();
	}));
	LevelEditor.GetMenuExtensibilityManager()->AddExtender(MenuExtender);
	TSharedRef<FExtender> ToolBarExtender = MakeShared<FExtender>();
	ToolBarExtender->AddToolBarExtension("Compile", EExtensionHook::After, nullptr, FToolBarExtensionDelegate::CreateLambda([](FToolBarBuilder& Builder)
	{
		Builder.AddToolBarButton(FUIAction(), NAME_None, FText::FromString(TEXT("Added")));
	}));
	LevelEditor.GetToolBarExtensibilityManager()->AddExtender(ToolBarExtender);

	TSharedRef<const FMultiBox> Menu = BoxOf(FLevelEditorMenu::MakeWindowMenu(Commands));
	EXPECT_EQ(Describe(*Menu), TEXT("Level Editor[Viewports,Details,World Outliner]|General[Output Log]|Added[Panel]|Layout[Load Layout,Save Layout,Enable Fullscreen]"));
	EXPECT_TRUE(Menu->ShouldCloseWindowAfterMenuSelection());
	EXPECT_EQ(Describe(*BoxOf(FLevelEditorToolBar::MakeLevelEditorToolBar(Commands))),
		TEXT("File[Save Current]|Settings[Settings]|World[Blueprints,Cinematics]|Compile[Build,Compile]|None[Added]|Game[Play,Launch]"));
}

#undef LOCTEXT_NAMESPACE
