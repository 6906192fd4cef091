#include "EngineTestHelpers.h"
#include "Editor.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Framework/Notifications/NotificationManager.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "StagedPluginInstall.h"
#include "TestProjectCopy.h"
#include <cstdlib>
#include <filesystem>

namespace
{
	/** Where the maker's library reads the address its multi-engine server listens on. */
	const char* const ServerAddressVariable = "NORVO_VP_SERVER_ADDRESS";
}

FScopedTestEngine::FScopedTestEngine(const FEngineTestOptions& Options)
{
	const FString Source = Options.SourceProjectDir.IsEmpty() ? FString(TEXT(NORVO_STAGE_PROJECT_DIR)) : Options.SourceProjectDir;
	const std::filesystem::path SourcePath(TCHAR_TO_UTF8(*Source));
	const std::filesystem::path CopyPath = std::filesystem::path(TempDirectory.Path()) / SourcePath.filename();
	// Links stay links, and the plugin's libraries are linked to the source's: a project whose plugin links to the
	// staged module libraries must load those very files, or the process would hold two copies of every global the
	// libraries define.
	std::string CopyError;
	if (!CopyProjectAsCommitted(SourcePath.string(), CopyPath.string(), CopyError))
	{
		ADD_FAILURE() << "Could not copy the project " << SourcePath << ": " << CopyError;
		return;
	}
	// Anything a run of the source left behind is not part of the project, wherever the source is.
	std::error_code Error;
	std::filesystem::remove_all(CopyPath / "Saved", Error);
	// The example as the build installs it: with the staged plugin as its project plugin. A test's own project brings
	// the plugin it chose.
	if (Options.SourceProjectDir.IsEmpty() && !InstallStagedPlugin(CopyPath.string(), CopyError))
	{
		ADD_FAILURE() << "Could not install the plugin in the project " << CopyPath << ": " << CopyError;
		return;
	}

	ProjectDir = UTF8_TO_TCHAR(CopyPath.string().c_str());
	for (const auto& Entry : std::filesystem::directory_iterator(CopyPath))
	{
		if (Entry.path().extension() == ".uproject")
		{
			ProjectFile = UTF8_TO_TCHAR(Entry.path().string().c_str());
		}
	}
	if (ProjectFile.IsEmpty())
	{
		ADD_FAILURE() << "No .uproject in " << SourcePath;
		return;
	}

	ConfigureServerAddress(Options.ExtraCommandLine);
	StartCommandLine = Options.ExtraCommandLine;
	if (Options.bGame)
	{
		StartCommandLine = TEXT("-game ") + StartCommandLine;
	}
	// Engines of tests running side by side would all reach for the one Remote Control port: a test that wants the
	// web server says so (-RCWebControlEnable) and gives it a port of its own.
	if (!StartCommandLine.Contains(TEXT("-RCWebControl")))
	{
		StartCommandLine += TEXT(" -RCWebControlDisable");
	}
	EngineClockStart = Options.EngineClockStart;
	bRunning = Start(Options.BeforeInit);
}

bool FScopedTestEngine::Start(const TFunction<void()>& BeforeInit)
{
	Loop = MakeUnique<FStandInEngineLoop>();
	// The engine's start sets the process's command line and editor flag; its end puts them back (see Shutdown).
	CommandLineBefore = FCommandLine::Get();
	bIsEditorBefore = GIsEditor;
	bRestoreProcessState = true;
	Loop->SetEngineClockStart(EngineClockStart);
	// A test sees the notifications of its own engine only.
	FSlateNotificationManager::Get().ClearNotificationRecords();
	if (!Loop->PreInit(ProjectFile, StartCommandLine))
	{
		ADD_FAILURE() << "The engine's PreInit failed; see the log above.";
		return false;
	}
	if (BeforeInit)
	{
		BeforeInit();
	}
	if (Loop->Init() != 0)
	{
		ADD_FAILURE() << "The engine's Init failed; see the log above.";
		return false;
	}
	return true;
}

bool FScopedTestEngine::Restart()
{
	Shutdown();
	if (ProjectFile.IsEmpty())
	{
		return false;
	}
	bRunning = Start(TFunction<void()>());
	return bRunning;
}

FScopedTestEngine::~FScopedTestEngine()
{
	Shutdown();
	if (bConfiguredServerAddress && bHadServerAddress)
	{
		setenv(ServerAddressVariable, PreviousServerAddress.c_str(), 1);
	}
	else if (bConfiguredServerAddress)
	{
		unsetenv(ServerAddressVariable);
	}
}

void FScopedTestEngine::ConfigureServerAddress(const FString& CommandLine)
{
	FString OwnAddress;
	if (!FParse::Value(*CommandLine, TEXT("multihome="), OwnAddress) || OwnAddress.IsEmpty())
	{
		return;
	}
	const char* Previous = getenv(ServerAddressVariable);
	bConfiguredServerAddress = true;
	bHadServerAddress = Previous != nullptr;
	PreviousServerAddress = Previous ? Previous : "";
	setenv(ServerAddressVariable, TCHAR_TO_UTF8(*OwnAddress), 1);
}

void FScopedTestEngine::Shutdown()
{
	Loop->Exit();
	if (bRestoreProcessState)
	{
		FCommandLine::Set(*CommandLineBefore);
		GIsEditor = bIsEditorBefore;
		bRestoreProcessState = false;
	}
	bRunning = false;
}

void FScopedTestEngine::StepFrames(int32 NumFrames, float DeltaSeconds)
{
	for (int32 Frame = 0; Frame < NumFrames; ++Frame)
	{
		Loop->Tick(DeltaSeconds);
	}
}

void FScopedTestEngine::PumpGameThread()
{
	FStandInEngineLoop::PumpGameThread();
}

bool FScopedTestEngine::WaitUntil(TFunctionRef<bool()> Condition, double TimeoutSeconds)
{
	const double Deadline = FPlatformTime::Seconds() + TimeoutSeconds;
	while (!Condition())
	{
		if (FPlatformTime::Seconds() > Deadline)
		{
			return false;
		}
		PumpGameThread();
		FPlatformProcess::Sleep(0.001f);
	}
	return true;
}

bool FScopedTestEngine::StepFramesUntil(TFunctionRef<bool()> Condition, int32 MaxFrames, float DeltaSeconds)
{
	for (int32 Frame = 0; Frame < MaxFrames; ++Frame)
	{
		Loop->Tick(DeltaSeconds);
		if (Condition())
		{
			return true;
		}
	}
	return false;
}

UWorld* FScopedTestEngine::GetEditorWorld() const
{
	return GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
}

UWorld* FScopedTestEngine::GetPlayWorld() const
{
	return GEditor ? GEditor->PlayWorld : nullptr;
}

UWorld* FScopedTestEngine::GetGameWorld() const
{
	if (!GEngine)
	{
		return nullptr;
	}
	for (const FWorldContext& Context : GEngine->GetWorldContexts())
	{
		if (Context.WorldType == EWorldType::Game)
		{
			return Context.World();
		}
	}
	return nullptr;
}

bool FScopedTestEngine::StartPlayInEditor(const FRequestPlaySessionParams& Params, int32 MaxFrames)
{
	if (!GEditor || GEditor->PlayWorld)
	{
		return false;
	}
	GEditor->RequestPlaySession(Params);
	return StepFramesUntil([]() { return GEditor && GEditor->PlayWorld && GEditor->PlayWorld->HasBegunPlay(); }, MaxFrames);
}

bool FScopedTestEngine::StopPlayInEditor(int32 MaxFrames)
{
	if (!GEditor || !GEditor->PlayWorld)
	{
		return false;
	}
	GEditor->RequestEndPlayMap();
	return StepFramesUntil([]() { return GEditor && !GEditor->PlayWorld; }, MaxFrames);
}

void FEngineTestFixture::SetUp()
{
	TestEngine = MakeUnique<FScopedTestEngine>(GetEngineOptions());
	ASSERT_TRUE(TestEngine->IsRunning());
}

void FEngineTestFixture::TearDown()
{
	TestEngine.Reset();
}
