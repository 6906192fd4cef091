#include "CoreMinimal.h"
#include "Async/Async.h"
#include "EditorTestProject.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Framework/MultiBox/MultiBoxExtender.h"
#include "Framework/Notifications/NotificationManager.h"
#include "LevelEditor.h"
#include "LogCapture.h"
#include "Modules/ModuleManager.h"
#include "Widgets/Notifications/SNotificationList.h"
#include <gtest/gtest.h>
#include <thread>

namespace
{
	class SlateTest : public FEditorTestFixture
	{
	protected:
		/** Whether the item is still shown, as the manager tells it. */
		static bool IsActive(const TSharedPtr<SNotificationItem>& Item)
		{
			FString Text;
			SNotificationItem::ECompletionState State;
			bool bActive = false;
			return FSlateNotificationManager::Get().GetRecordItemState(Item, Text, State, bActive) && bActive;
		}
	};
}

TEST_F(SlateTest, NotificationsAreRecordedAndExpireWithEngineTime)
{
	FNotificationInfo Short(FText::FromString(TEXT("Please restart the engine to apply new settings")));
	Short.ExpireDuration = 5.f;
	Short.FadeOutDuration = 1.f;
	TSharedPtr<SNotificationItem> ShortItem = FSlateNotificationManager::Get().AddNotification(Short);
	ASSERT_TRUE(ShortItem.IsValid());

	FNotificationInfo Sticky(FText::FromString(TEXT("Connecting")));
	Sticky.bFireAndForget = false;
	Sticky.bUseLargeFont = false;
	TSharedPtr<SNotificationItem> StickyItem = FSlateNotificationManager::Get().AddNotification(Sticky);
	StickyItem->SetCompletionState(SNotificationItem::CS_Pending);

	const TArray<FSlateNotificationRecord> Records = FSlateNotificationManager::Get().GetNotificationRecords();
	ASSERT_EQ(Records.Num(), 2);
	EXPECT_EQ(Records[0].Text, TEXT("Please restart the engine to apply new settings"));
	EXPECT_FLOAT_EQ(Records[0].ExpireDuration, 5.f);
	EXPECT_TRUE(Records[0].bFireAndForget);
	EXPECT_TRUE(Records[0].bUseLargeFont);
	EXPECT_EQ(Records[0].Item, ShortItem);
	EXPECT_EQ(Records[1].Text, TEXT("Connecting"));
	EXPECT_FALSE(Records[1].bFireAndForget);
	EXPECT_FALSE(Records[1].bUseLargeFont);

	// 25 frames a second: 5 s of expiry and 1 s of fading make 150 frames.
	Engine().StepFrames(148);
	EXPECT_TRUE(IsActive(ShortItem));
	Engine().StepFrames(3);
	EXPECT_FALSE(IsActive(ShortItem)) << "gone once expired and faded";
	EXPECT_TRUE(IsActive(StickyItem)) << "a notification that is not fire-and-forget stays";

	StickyItem->SetText(FText::FromString(TEXT("Connected")));
	StickyItem->SetCompletionState(SNotificationItem::CS_Success);
	StickyItem->SetExpireDuration(0.f);
	StickyItem->SetFadeOutDuration(0.f);
	StickyItem->ExpireAndFadeout();
	FString Text;
	SNotificationItem::ECompletionState State;
	bool bActive = false;
	ASSERT_TRUE(FSlateNotificationManager::Get().GetRecordItemState(StickyItem, Text, State, bActive));
	EXPECT_EQ(Text, TEXT("Connected"));
	EXPECT_EQ(State, SNotificationItem::CS_Success);
	Engine().StepFrames(1);
	EXPECT_FALSE(IsActive(StickyItem));
	EXPECT_EQ(FSlateNotificationManager::Get().GetNotificationRecords()[1].Text, TEXT("Connecting")) << "the record keeps the text as raised";
	TArray<TSharedRef<SNotificationItem>> Active;
	FSlateNotificationManager::Get().GetActiveNotifications(Active);
	EXPECT_EQ(Active.Num(), 0);
}

TEST_F(SlateTest, NotificationsFromOtherThreadsAreRaisedOnTheGameThread)
{
	FLogCapture Log;
	std::thread Worker([]()
	{
		FSlateNotificationManager::Get().QueueNotification(new FNotificationInfo(FText::FromString(TEXT("Queued"))));
		EXPECT_FALSE(FSlateNotificationManager::Get().AddNotification(FNotificationInfo(FText::FromString(TEXT("Added off thread")))).IsValid());
	});
	Worker.join();
	EXPECT_EQ(FSlateNotificationManager::Get().GetNotificationRecords().Num(), 0);
	EXPECT_TRUE(Log.Contains(TEXT("off the game thread"), NAME_None, ELogVerbosity::Error));
	Engine().StepFrames(1);
	const TArray<FSlateNotificationRecord> Records = FSlateNotificationManager::Get().GetNotificationRecords();
	ASSERT_EQ(Records.Num(), 2);
	EXPECT_EQ(Records[0].Text, TEXT("Queued"));
	EXPECT_EQ(Records[1].Text, TEXT("Added off thread"));
}

TEST_F(SlateTest, TheLevelEditorKeepsExtendersWithTheirHooksAndPositions)
{
	FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor"));
	ASSERT_TRUE(LevelEditor.GetToolBarExtensibilityManager().IsValid());
	ASSERT_TRUE(LevelEditor.GetMenuExtensibilityManager().IsValid());

	TSharedPtr<FUICommandList> Commands = MakeShared<FUICommandList>();
	int32 Filled = 0;
	TSharedPtr<FExtender> Toolbar = MakeShared<FExtender>();
	TSharedRef<const FExtensionBase> Extension = Toolbar->AddToolBarExtension(TEXT("Compile"), EExtensionHook::Before, Commands, FToolBarExtensionDelegate::CreateLambda([&Filled](FToolBarBuilder&) { ++Filled; }));
	LevelEditor.GetToolBarExtensibilityManager()->AddExtender(Toolbar);
	LevelEditor.GetToolBarExtensibilityManager()->AddExtender(Toolbar);
	TSharedPtr<FExtender> Menu = MakeShared<FExtender>();
	Menu->AddMenuExtension(TEXT("WindowLayout"), EExtensionHook::After, nullptr, FMenuExtensionDelegate());
	LevelEditor.GetMenuExtensibilityManager()->AddExtender(Menu);

	ASSERT_EQ(LevelEditor.GetToolBarExtensibilityManager()->GetExtenders().Num(), 1) << "an extender is kept once";
	const TSharedPtr<FExtender> AllToolbar = LevelEditor.GetToolBarExtensibilityManager()->GetAllExtenders();
	const TArray<TSharedPtr<const FExtensionBase>>& Extensions = AllToolbar->GetExtensions();
	ASSERT_EQ(Extensions.Num(), 1);
	EXPECT_EQ(Extensions[0].Get(), &Extension.Get());
	EXPECT_EQ(Extensions[0]->Hook, FName(TEXT("Compile")));
	EXPECT_EQ(Extensions[0]->HookPosition, EExtensionHook::Before);
	EXPECT_EQ(Extensions[0]->CommandList, Commands);
	EXPECT_NE(dynamic_cast<const FToolBarExtension*>(Extensions[0].Get()), nullptr);
	const TSharedPtr<FExtender> AllMenu = LevelEditor.GetMenuExtensibilityManager()->GetAllExtenders();
	const TArray<TSharedPtr<const FExtensionBase>>& MenuExtensions = AllMenu->GetExtensions();
	ASSERT_EQ(MenuExtensions.Num(), 1);
	EXPECT_EQ(MenuExtensions[0]->Hook, FName(TEXT("WindowLayout")));
	EXPECT_EQ(MenuExtensions[0]->HookPosition, EExtensionHook::After);
	EXPECT_NE(dynamic_cast<const FMenuExtension*>(MenuExtensions[0].Get()), nullptr);

	// Applying a hook runs its extensions with the builder the toolbar is built with.
	FToolBarBuilder Builder(MakeShared<FUICommandList>(), FMultiBoxCustomization::None);
	const TSharedPtr<const FUICommandList> BuilderCommands = Builder.GetTopCommandList();
	Toolbar->Apply(TEXT("Compile"), EExtensionHook::After, Builder);
	Toolbar->Apply(TEXT("Play"), EExtensionHook::Before, Builder);
	EXPECT_EQ(Filled, 0);
	Toolbar->Apply(TEXT("Compile"), EExtensionHook::Before, Builder);
	EXPECT_EQ(Filled, 1);
	EXPECT_EQ(Builder.GetTopCommandList(), BuilderCommands) << "the extension's list is popped again";

	Toolbar->RemoveExtension(Extension);
	EXPECT_EQ(Toolbar->GetExtensions().Num(), 0);
	LevelEditor.GetToolBarExtensibilityManager()->RemoveExtender(Toolbar);
	EXPECT_EQ(LevelEditor.GetToolBarExtensibilityManager()->GetExtenders().Num(), 0);
}

TEST(UICommandList, RunsMappedActionsWhenTheyCanRunAndFallsBackToAppendedLists)
{
	// Commands are compared by identity; any shared object stands for one here.
	TSharedPtr<const FUICommandInfo> Open(reinterpret_cast<const FUICommandInfo*>(new int(1)), [](const FUICommandInfo* Info) { delete reinterpret_cast<const int*>(Info); });
	TSharedPtr<const FUICommandInfo> Close(reinterpret_cast<const FUICommandInfo*>(new int(2)), [](const FUICommandInfo* Info) { delete reinterpret_cast<const int*>(Info); });
	int32 Opened = 0;
	int32 Closed = 0;
	bool bCanClose = false;
	TSharedRef<FUICommandList> List = MakeShared<FUICommandList>();
	List->MapAction(Open, FExecuteAction::CreateLambda([&Opened]() { ++Opened; }));
	TSharedRef<FUICommandList> Appended = MakeShared<FUICommandList>();
	Appended->MapAction(Close, FExecuteAction::CreateLambda([&Closed]() { ++Closed; }), FCanExecuteAction::CreateLambda([&bCanClose]() { return bCanClose; }));
	List->Append(Appended);

	EXPECT_TRUE(List->ExecuteAction(Open.ToSharedRef()));
	EXPECT_FALSE(List->ExecuteAction(Close.ToSharedRef())) << "the condition says no";
	bCanClose = true;
	EXPECT_TRUE(List->ExecuteAction(Close.ToSharedRef()));
	EXPECT_EQ(Opened, 1);
	EXPECT_EQ(Closed, 1);
	EXPECT_EQ(List->GetNumMappedActions(), 1);
	List->UnmapAction(Open);
	EXPECT_FALSE(List->IsActionMapped(Open));
	EXPECT_FALSE(List->ExecuteAction(Open.ToSharedRef()));
}
