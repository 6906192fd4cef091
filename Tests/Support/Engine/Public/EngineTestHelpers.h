#pragma once

#include "CoreMinimal.h"
#include "PlayInEditorDataTypes.h"
#include "StandInEngineLoop.h"
#include "TestTempDirectory.h"
#include "EngineTestPrinters.h"
#include <gtest/gtest.h>
#include <string>

class UWorld;

/** How a test starts the engine. */
struct FEngineTestOptions
{
	/** The project folder copied for the test; unless set, the example Stage project with the staged plugin installed. */
	FString SourceProjectDir;
	/** Run as a game (-game); otherwise as the editor. */
	bool bGame = false;
	/** More switches for the command line, such as -ExecCmds="...". */
	FString ExtraCommandLine;
	/** Called between PreInit and Init, with every module up to PostDefault loaded and no GEngine yet. */
	TFunction<void()> BeforeInit;
	/** Where the engine clock starts, so timecodes are the same in every run. */
	double EngineClockStart = 0.0;
};

/**
 * Starts the stand-in engine in the test process on a temporary copy of a project, and shuts it down (pre-exit,
 * subsystems, modules in reverse order) when it goes out of scope. One at a time per process. As the editor host does,
 * an engine given its own address (-multihome=) has the maker's library listen there, through the library's own
 * configuration, which is put back as it was when the engine goes.
 */
class FScopedTestEngine
{
public:
	explicit FScopedTestEngine(const FEngineTestOptions& Options = FEngineTestOptions());
	~FScopedTestEngine();
	FScopedTestEngine(const FScopedTestEngine&) = delete;
	FScopedTestEngine& operator=(const FScopedTestEngine&) = delete;

	/** True when PreInit and Init both succeeded. */
	bool IsRunning() const { return bRunning; }
	/** Runs N frames of DeltaSeconds each (the fixed frame rate's step when 0). */
	void StepFrames(int32 NumFrames, float DeltaSeconds = 0.f);
	/** Runs the game thread's queued tasks without a frame. */
	void PumpGameThread();
	/**
	 * Pumps the game thread until Condition holds or TimeoutSeconds of real time passed; for work finishing on other
	 * threads. True when the condition held.
	 */
	bool WaitUntil(TFunctionRef<bool()> Condition, double TimeoutSeconds = 60.0);
	/**
	 * Steps frames of DeltaSeconds until Condition holds after a frame; at most MaxFrames. True when it held. For
	 * work the engine does on its frames (play sessions starting and ending, expiring notifications).
	 */
	bool StepFramesUntil(TFunctionRef<bool()> Condition, int32 MaxFrames = 100, float DeltaSeconds = 0.f);
	/** Shuts the engine down now (the destructor then has nothing left to do). */
	void Shutdown();
	/**
	 * Shuts the engine down and starts it again on the same copy of the project with the same command line, as a user
	 * restarts the editor: what the first run left in the project (its Saved/ folder too) is there for the second.
	 * BeforeInit is not called again. True when the engine runs again.
	 */
	bool Restart();

	// The editor (GEditor exists unless the engine runs as a game).

	/** The editor's world (the open map); null in a game. */
	UWorld* GetEditorWorld() const;
	/** The play-in-editor world while a session runs; null otherwise. */
	UWorld* GetPlayWorld() const;
	/** The game world when the engine runs as a game. */
	UWorld* GetGameWorld() const;
	/**
	 * Requests a play-in-editor session and steps frames until it plays (it starts with the next frame). True when
	 * it started within MaxFrames; false at once without an editor or while a session runs.
	 */
	bool StartPlayInEditor(const FRequestPlaySessionParams& Params = FRequestPlaySessionParams(), int32 MaxFrames = 10);
	/** Requests the end of the running session and steps frames until it ended; true when it did within MaxFrames. */
	bool StopPlayInEditor(int32 MaxFrames = 10);

	FStandInEngineLoop& GetLoop() { return *Loop; }
	/** The test's copy of the project, and its .uproject. */
	const FString& GetProjectDir() const { return ProjectDir; }
	const FString& GetProjectFile() const { return ProjectFile; }

private:
	/** Has the maker's library listen on the engine's own address, when the command line gives one. */
	void ConfigureServerAddress(const FString& CommandLine);
	/** Starts a new engine loop on the project; BeforeInit runs between its PreInit and Init when set. */
	bool Start(const TFunction<void()>& BeforeInit);

	FTestTempDirectory TempDirectory;
	FString ProjectDir;
	FString ProjectFile;
	/** The command line every start of this engine is given. */
	FString StartCommandLine;
	double EngineClockStart = 0.0;
	/** A loop runs one engine once: each start makes a new one. */
	TUniquePtr<FStandInEngineLoop> Loop = MakeUnique<FStandInEngineLoop>();
	bool bRunning = false;
	/** Whether this engine configured the maker's library, and what the configuration was before (if anything). */
	bool bConfiguredServerAddress = false;
	bool bHadServerAddress = false;
	std::string PreviousServerAddress;
	FString CommandLineBefore;
	bool bIsEditorBefore = false;
	bool bRestoreProcessState = false;
};

/** A GoogleTest fixture whose test body runs inside a started engine; override GetEngineOptions to choose how. */
class FEngineTestFixture : public ::testing::Test
{
protected:
	virtual FEngineTestOptions GetEngineOptions() const { return FEngineTestOptions(); }

	void SetUp() override;
	void TearDown() override;

	FScopedTestEngine& Engine() { return *TestEngine; }

private:
	TUniquePtr<FScopedTestEngine> TestEngine;
};
