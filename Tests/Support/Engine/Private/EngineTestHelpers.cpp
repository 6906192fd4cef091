#include "EngineTestHelpers.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Misc/Paths.h"
#include <filesystem>

FScopedTestEngine::FScopedTestEngine(const FEngineTestOptions& Options)
{
	const FString Source = Options.SourceProjectDir.IsEmpty() ? FString(TEXT(NORVO_STAGE_PROJECT_DIR)) : Options.SourceProjectDir;
	const std::filesystem::path SourcePath(TCHAR_TO_UTF8(*Source));
	const std::filesystem::path CopyPath = std::filesystem::path(TempDirectory.Path()) / SourcePath.filename();
	std::error_code Error;
	std::filesystem::copy(SourcePath, CopyPath, std::filesystem::copy_options::recursive, Error);
	if (Error)
	{
		ADD_FAILURE() << "Could not copy the project " << SourcePath << ": " << Error.message();
		return;
	}
	// Anything the source run left behind is not part of the project.
	std::filesystem::remove_all(CopyPath / "Saved", Error);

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

	Loop.SetEngineClockStart(Options.EngineClockStart);
	FString CommandLine = Options.ExtraCommandLine;
	if (Options.bGame)
	{
		CommandLine = TEXT("-game ") + CommandLine;
	}
	if (!Loop.PreInit(ProjectFile, CommandLine))
	{
		ADD_FAILURE() << "The engine's PreInit failed; see the log above.";
		return;
	}
	if (Options.BeforeInit)
	{
		Options.BeforeInit();
	}
	if (Loop.Init() != 0)
	{
		ADD_FAILURE() << "The engine's Init failed; see the log above.";
		return;
	}
	bRunning = true;
}

FScopedTestEngine::~FScopedTestEngine()
{
	Shutdown();
}

void FScopedTestEngine::Shutdown()
{
	Loop.Exit();
	bRunning = false;
}

void FScopedTestEngine::StepFrames(int32 NumFrames, float DeltaSeconds)
{
	for (int32 Frame = 0; Frame < NumFrames; ++Frame)
	{
		Loop.Tick(DeltaSeconds);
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

void FEngineTestFixture::SetUp()
{
	TestEngine = MakeUnique<FScopedTestEngine>(GetEngineOptions());
	ASSERT_TRUE(TestEngine->IsRunning());
}

void FEngineTestFixture::TearDown()
{
	TestEngine.Reset();
}
