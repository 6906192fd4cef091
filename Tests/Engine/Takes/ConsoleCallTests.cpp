#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "LogCapture.h"
#include "TakesTestFixtures.h"
#include "TakesTestProject.h"
#include <gtest/gtest.h>

namespace
{
	class ConsoleCallTest : public FTakesTestFixture
	{
	protected:
		void SetUp() override
		{
			UTakesTestCommands::StaticCalls = 0;
			// No frame yet: the test steps the frame that runs the command line's commands.
			FEngineTestFixture::SetUp();
		}

		FEngineTestOptions GetEngineOptions() const override
		{
			FEngineTestOptions Options = TakesTestProjectOptions();
			// As the host takes them: run as the first frame starts, in the editor's world, some frames later.
			Options.ExtraCommandLine = TEXT("-ExecCmds=\"ke Default__TakesTestCommands StartTake Scene 4 true, StandIn.AfterFrames 3 ke * Poke 5, ce MarkTake 9 Nine\"");
			return Options;
		}

		FLogCapture Log;
	};
}

TEST_F(ConsoleCallTest, TheConsoleCallsBlueprintFunctionsByNameFromTheCommandLineAndLater)
{
	UWorld* World = Engine().GetEditorWorld();
	ATakesTestPokedActor* Poked = FindActor<ATakesTestPokedActor>(World, TEXT("Poked"));
	ATakesTestLevelScript* Script = FindActor<ATakesTestLevelScript>(World, TEXT("StudioScript"));
	ASSERT_NE(Poked, nullptr);
	ASSERT_NE(Script, nullptr);
	EXPECT_EQ(World->PersistentLevel->GetLevelScriptActor(), Script);

	Engine().StepFrames(1);
	EXPECT_EQ(UTakesTestCommands::StaticCalls, 1) << "a static function through its class default object";
	EXPECT_EQ(UTakesTestCommands::LastSlate, TEXT("Scene"));
	EXPECT_EQ(UTakesTestCommands::LastTakeNumber, 4);
	EXPECT_TRUE(UTakesTestCommands::bLastRemote);
	EXPECT_EQ(Script->Calls, 1) << "the level script's event";
	EXPECT_EQ(Script->LastNumber, 9);
	EXPECT_EQ(Script->LastLabel, TEXT("Nine"));
	EXPECT_EQ(Poked->Pokes, 0) << "put off by three frames";

	Engine().StepFrames(2);
	EXPECT_EQ(Poked->Pokes, 0);
	Engine().StepFrames(1);
	EXPECT_EQ(Poked->Pokes, 5) << "every object of the editor's world";
	Engine().StepFrames(3);
	EXPECT_EQ(Poked->Pokes, 5) << "once";

	// Objects by name or path; what cannot be called is said, and nothing runs.
	UTakesTestCommands* Named = NewObject<UTakesTestCommands>(GetTransientPackage(), TEXT("NamedCommands"));
	GEngine->Exec(World, TEXT("ke NamedCommands Poke 2"));
	GEngine->Exec(World, TEXT("KismetEvent /Engine/Transient.NamedCommands Poke 3"));
	EXPECT_EQ(Named->Pokes, 5);
	EXPECT_EQ(Poked->Pokes, 5) << "a named object only";

	struct FBadCall
	{
		const TCHAR* Command;
		const TCHAR* Said;
	};
	const FBadCall BadCalls[] = {
		{TEXT("ke NoSuchObject Poke 1"), TEXT("ke: no object named NoSuchObject.")},
		{TEXT("ke NamedCommands NoSuchFunction"), TEXT("has no function to call with 'NoSuchFunction'")},
		{TEXT("ke NamedCommands"), TEXT("ke: no function given for NamedCommands.")},
		{TEXT("ke"), TEXT("ke: give an object (or *) and a function")},
		{TEXT("ce NoSuchEvent"), TEXT("ce: no level script of Studio has an event to call with 'NoSuchEvent'.")},
	};
	for (const FBadCall& Bad : BadCalls)
	{
		Log.Clear();
		GEngine->Exec(World, Bad.Command);
		EXPECT_TRUE(Log.Contains(Bad.Said)) << TCHAR_TO_UTF8(Bad.Command) << "\n" << TCHAR_TO_UTF8(*Log.Dump());
	}
	EXPECT_EQ(Named->Pokes, 5);
	EXPECT_EQ(Script->Calls, 1);

	// A quoted argument may hold blanks.
	GEngine->Exec(World, TEXT("ce MarkTake 10 \"Take ten\""));
	EXPECT_EQ(Script->Calls, 2);
	EXPECT_EQ(Script->LastLabel, TEXT("Take ten"));

	Log.Clear();
	GEngine->Exec(World, TEXT("StandIn.AfterFrames soon ke * Poke 1"));
	GEngine->Exec(World, TEXT("StandIn.AfterFrames -2 ke * Poke 1"));
	EXPECT_EQ(Log.Count(TEXT("give a number of frames and a command")), 2);
	Engine().StepFrames(2);
	EXPECT_EQ(Poked->Pokes, 5);
}
