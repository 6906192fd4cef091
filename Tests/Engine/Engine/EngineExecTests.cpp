#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "EngineTestHelpers.h"
#include "EngineTestProject.h"
#include "HAL/IConsoleManager.h"
#include "Kismet/KismetSystemLibrary.h"
#include "LogCapture.h"
#include <gtest/gtest.h>

namespace
{
	class EngineExecTest : public FEngineTestFixture
	{
	protected:
		FEngineTestOptions GetEngineOptions() const override
		{
			FEngineTestOptions Options = EngineTestProjectOptions();
			Options.ExtraCommandLine = TEXT("-ExecCmds=\"r.CustomDepth 2, NotACommand\"");
			return Options;
		}
	};
}

TEST_F(EngineExecTest, CommandsAreRecordedAndSetConsoleVariables)
{
	FLogCapture Log;
	IConsoleVariable* CustomDepth = IConsoleManager::Get().FindConsoleVariable(TEXT("r.CustomDepth"));
	ASSERT_NE(CustomDepth, nullptr);
	EXPECT_EQ(GEngine->GetExecutedCommands().Num(), 0) << "-ExecCmds run when the first frame starts";

	Engine().StepFrames(1);
	EXPECT_EQ(GEngine->GetExecutedCommands(), (TArray<FString>{TEXT("r.CustomDepth 2"), TEXT("NotACommand")}));
	EXPECT_EQ(CustomDepth->GetInt(), 2);
	EXPECT_TRUE(Log.Contains(TEXT("Command not recognized: NotACommand")));

	EXPECT_TRUE(GEngine->Exec(nullptr, TEXT("r.customdepth 3")));
	EXPECT_EQ(CustomDepth->GetInt(), 3);
	// A value set at the console outranks one set by code, as in the engine.
	CustomDepth->Set(5);
	EXPECT_EQ(CustomDepth->GetInt(), 3);
	EXPECT_TRUE(Log.Contains(TEXT("lower priority"), TEXT("LogConsoleResponse"), ELogVerbosity::Warning));

	UKismetSystemLibrary::ExecuteConsoleCommand(nullptr, TEXT("r.CustomDepth 1"));
	EXPECT_EQ(CustomDepth->GetInt(), 1);
	EXPECT_FALSE(GEngine->Exec(nullptr, TEXT("stat unknownthing")));
	EXPECT_EQ(GEngine->GetExecutedCommands().Last(), TEXT("stat unknownthing"));
	EXPECT_EQ(GEngine->GetExecutedCommands().Num(), 5);
	// The record keeps the caller's text as issued, blanks included.
	GEngine->Exec(nullptr, TEXT("stat unknownthing "));
	EXPECT_EQ(GEngine->GetExecutedCommands().Last(), TEXT("stat unknownthing "));

	EXPECT_FALSE(IsEngineExitRequested());
	EXPECT_TRUE(GEngine->Exec(nullptr, TEXT("quit")));
	EXPECT_TRUE(IsEngineExitRequested());
}

TEST_F(EngineExecTest, OnScreenMessagesAreKeptUntilTheirTimeRunsOut)
{
	GEngine->AddOnScreenDebugMessage(-1, 1.f, FColor::Yellow, TEXT("first"));
	GEngine->AddOnScreenDebugMessage(-1, 1.f, FColor::Yellow, TEXT("second"));
	GEngine->AddOnScreenDebugMessage(7, 0.5f, FColor::Red, TEXT("keyed"));
	GEngine->AddOnScreenDebugMessage(7, 2.f, FColor::Green, TEXT("replaced"));

	ASSERT_EQ(GEngine->PriorityScreenMessages.Num(), 2);
	EXPECT_EQ(GEngine->PriorityScreenMessages[0].ScreenMessage, TEXT("second")) << "newer on top";
	ASSERT_TRUE(GEngine->OnScreenDebugMessageExists(7));
	EXPECT_EQ(GEngine->ScreenMessages[7].ScreenMessage, TEXT("replaced"));
	EXPECT_EQ(GEngine->ScreenMessages[7].DisplayColor, FColor::Green);

	Engine().StepFrames(26);
	EXPECT_EQ(GEngine->PriorityScreenMessages.Num(), 0) << "a second of frames ends one-second messages";
	EXPECT_TRUE(GEngine->OnScreenDebugMessageExists(7)) << "the replacement shows for its own two seconds";
	Engine().StepFrames(25);
	EXPECT_FALSE(GEngine->OnScreenDebugMessageExists(7));

	const TArray<FScreenMessageString>& History = GEngine->GetOnScreenDebugMessageHistory();
	ASSERT_EQ(History.Num(), 4);
	EXPECT_EQ(History[2].ScreenMessage, TEXT("keyed"));
	EXPECT_EQ(History[2].Key, 7u);
}
