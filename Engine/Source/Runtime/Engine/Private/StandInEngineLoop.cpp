#include "StandInEngineLoop.h"
#include "Async/TaskGraphInterfaces.h"
#include "Containers/Ticker.h"
#include "Engine/Engine.h"
#include "Engine/EngineCustomTimeStep.h"
#include "Engine/GameEngine.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTLS.h"
#include "IMediaModule.h"
#include "Interfaces/IPluginManager.h"
#include "Interfaces/IProjectManager.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/CoreDelegates.h"
#include "Misc/DateTime.h"
#include "Misc/PackageName.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "RenderingThread.h"
#include "StandInFrameRateLimits.h"
#include "StandInPackages.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	FStandInEngineLoop* GRunningLoop = nullptr;

	/** Engine modules every process starts before the plugins', as the engine's start-up does. */
	const TCHAR* const StartupModules[] = {TEXT("EngineSettings"), TEXT("AssetRegistry"), TEXT("RenderCore"), TEXT("Engine"), TEXT("SlateCore"), TEXT("Slate"), TEXT("Json"), TEXT("Projects")};
	/** The media framework's modules, started when they were built. */
	const TCHAR* const MediaStartupModules[] = {TEXT("Media"), TEXT("MediaAssets")};
	/** The editor's own modules, started only when the process runs as the editor. */
	const TCHAR* const EditorStartupModules[] = {TEXT("UnrealEd"), TEXT("LevelEditor"), TEXT("Blutility"), TEXT("Settings")};

	/** The phases whose modules load before the engine object exists. */
	const ELoadingPhase::Type PreInitPhases[] = {ELoadingPhase::EarliestPossible, ELoadingPhase::PostConfigInit, ELoadingPhase::PostSplashScreen,
		ELoadingPhase::PreEarlyLoadingScreen, ELoadingPhase::PreLoadingScreen, ELoadingPhase::PreDefault, ELoadingPhase::Default, ELoadingPhase::PostDefault};

	const TCHAR* const EngineSection = TEXT("/Script/Engine.Engine");
	const TCHAR* const GarbageCollectionSection = TEXT("/Script/Engine.GarbageCollectionSettings");
}

FStandInEngineLoop::FStandInEngineLoop()
{
}

FStandInEngineLoop::~FStandInEngineLoop()
{
	if (bPreInitialized && !bExited)
	{
		Exit();
	}
	if (GRunningLoop == this)
	{
		GRunningLoop = nullptr;
	}
}

FStandInEngineLoop* FStandInEngineLoop::Get()
{
	return GRunningLoop;
}

FStandInEngineLoop::FOnEditorTick& FStandInEngineLoop::OnEditorTick()
{
	static FOnEditorTick Event;
	return Event;
}

void FStandInEngineLoop::PumpGameThread()
{
	FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
}

bool FStandInEngineLoop::PreInit(const FString& ProjectFile, const FString& CommandLine)
{
	if (bPreInitialized || GRunningLoop)
	{
		UE_LOG(LogInit, Error, TEXT("The engine is started already."));
		return false;
	}
	GRunningLoop = this;
	bPreInitialized = true;
	// Also those asked for since the last engine ended: they were made from its project's config.
	StandInForgetClassDefaultObjects();
	GGameThreadId = FPlatformTLS::GetCurrentThreadId();
	GIsGameThreadIdInitialized = true;
	GIsRequestingExit = false;

	ProjectFilePath = FPaths::ConvertRelativePathToFull(FPaths::LaunchDir(), ProjectFile);
	// As the engine's command line: the project first, in quotes only when its path has spaces.
	const FString ProjectArgument = ProjectFilePath.Contains(TEXT(" ")) ? FString::Printf(TEXT("\"%s\""), *ProjectFilePath) : ProjectFilePath;
	FCommandLine::Set(*FString::Printf(TEXT("%s %s"), *ProjectArgument, *CommandLine));
	const bool bRunningGame = FParse::Param(*CommandLine, TEXT("game"));
	SetRunningGame(bRunningGame);
	GIsEditor = !bRunningGame;
	UE_LOG(LogInit, Log, TEXT("Command line: %s"), FCommandLine::Get());

	if (!FPaths::FileExists(ProjectFilePath))
	{
		UE_LOG(LogInit, Error, TEXT("Project file '%s' does not exist."), *ProjectFilePath);
		return false;
	}
	FPaths::SetProjectFilePath(ProjectFilePath);
	FApp::SetProjectName(*FPaths::GetBaseFilename(ProjectFilePath));
	FConfigCacheIni::InitializeConfigSystem();

	if (!IProjectManager::Get().LoadProjectFile(ProjectFilePath))
	{
		return false;
	}

	// Plugins with content mount it ("/<Plugin>/") as they are found, as the engine's start-up arranges.
	IPluginManager::Get().SetRegisterMountPointDelegate(IPluginManager::FRegisterMountPointDelegate::CreateStatic(&FPackageName::RegisterMountPoint));
	IPluginManager::Get().SetUnRegisterMountPointDelegate(IPluginManager::FRegisterMountPointDelegate::CreateStatic(&FPackageName::UnRegisterMountPoint));
	IPluginManager::Get().RefreshPluginsList();
	if (!IPluginManager::Get().AreRequiredPluginsAvailable())
	{
		UE_LOG(LogInit, Error, TEXT("A plugin the project needs is missing."));
		return false;
	}

	// Reflection finishes the classes of every library loaded from here on before its module starts. Class
	// default objects may load content in their constructors, as the engine's do: content is mounted and packages
	// load before the first of them is made.
	FStandInPackages::RegisterPackageLoader();
	if (!FModuleManager::Get().OnProcessLoadedObjectsCallback().IsBound())
	{
		FModuleManager::Get().OnProcessLoadedObjectsCallback().AddStatic(&ProcessNewlyLoadedUObjects);
	}
	ProcessNewlyLoadedUObjects();

	for (const TCHAR* ModuleName : StartupModules)
	{
		if (!FModuleManager::Get().LoadModule(ModuleName))
		{
			UE_LOG(LogInit, Error, TEXT("Engine module '%s' could not be loaded."), ModuleName);
			return false;
		}
	}
	// The user interface is up before any module that builds some starts.
	FSlateApplication::Create();
	// The media framework, which the loop ticks, and its assets, as the engine's core start-up loads them.
	for (const TCHAR* ModuleName : MediaStartupModules)
	{
		if (FModuleManager::Get().ModuleExists(ModuleName))
		{
			FModuleManager::Get().LoadModule(ModuleName);
		}
	}
	if (GIsEditor)
	{
		for (const TCHAR* ModuleName : EditorStartupModules)
		{
			if (!FModuleManager::Get().LoadModule(ModuleName))
			{
				UE_LOG(LogInit, Error, TEXT("Editor module '%s' could not be loaded."), ModuleName);
				return false;
			}
		}
	}

	if (!ReadTimeOfDayOption(CommandLine))
	{
		return false;
	}
	if (EngineClockStart < 0.0)
	{
		EngineClockStart = (double)FDateTime::Now().GetTimeOfDay().GetTicks() / (double)ETimespan::TicksPerSecond;
	}
	FApp::SetCurrentTime(EngineClockStart);
	FApp::UpdateLastTime();
	LastGarbageCollectionTime = EngineClockStart;
	float ConfiguredInterval = 0.f;
	if (GConfig->GetFloat(GarbageCollectionSection, TEXT("gc.TimeBetweenPurgingPendingKillObjects"), ConfiguredInterval, GEngineIni) && ConfiguredInterval > 0.f)
	{
		GarbageCollectionInterval = ConfiguredInterval;
	}

	for (ELoadingPhase::Type Phase : PreInitPhases)
	{
		if (!LoadModulesForPhase(Phase))
		{
			return false;
		}
	}
	return true;
}

bool FStandInEngineLoop::ReadTimeOfDayOption(const FString& CommandLine)
{
	TimeOfDayShift = 0.0;
	FString Text;
	if (!FParse::Value(*CommandLine, TEXT("-StandInTimeOfDay="), Text))
	{
		return true;
	}
	TArray<FString> Fields;
	Text.ParseIntoArray(Fields, TEXT(":"), false);
	const int32 Limits[] = {23, 59, 59};
	int32 Values[] = {0, 0, 0};
	bool bRead = Fields.Num() == 2 || Fields.Num() == 3;
	for (int32 Index = 0; bRead && Index < Fields.Num(); ++Index)
	{
		const FString& Field = Fields[Index];
		bRead = Field.Len() >= 1 && Field.Len() <= 2;
		for (int32 Char = 0; bRead && Char < Field.Len(); ++Char)
		{
			bRead = FChar::IsDigit(Field[Char]);
		}
		Values[Index] = bRead ? FCString::Atoi(*Field) : 0;
		bRead = bRead && Values[Index] <= Limits[Index];
	}
	if (!bRead)
	{
		UE_LOG(LogInit, Error, TEXT("-StandInTimeOfDay=%s is no time of day (hh:mm or hh:mm:ss, from 00:00:00 to 23:59:59)."), *Text);
		return false;
	}
	const double Chosen = Values[0] * 3600.0 + Values[1] * 60.0 + Values[2];
	const double MachineTimeOfDay = (double)FDateTime::Now().GetTimeOfDay().GetTicks() / (double)ETimespan::TicksPerSecond;
	TimeOfDayShift = Chosen - MachineTimeOfDay;
	EngineClockStart = Chosen;
	UE_LOG(LogInit, Display, TEXT("The stand-in's time of day starts at %02d:%02d:%02d (-StandInTimeOfDay), %+.0f s from the machine's clock."), Values[0], Values[1], Values[2], TimeOfDayShift);
	return true;
}

bool FStandInEngineLoop::LoadModulesForPhase(int32 LoadingPhase)
{
	const ELoadingPhase::Type Phase = (ELoadingPhase::Type)LoadingPhase;
	const bool bProjectLoaded = IProjectManager::Get().LoadModulesForProject(Phase);
	const bool bPluginsLoaded = IPluginManager::Get().LoadModulesForEnabledPlugins(Phase);
	if (!bProjectLoaded || !bPluginsLoaded)
	{
		UE_LOG(LogInit, Error, TEXT("Modules of loading phase %s failed to load."), ELoadingPhase::ToString(Phase));
		return false;
	}
	return true;
}

UClass* FStandInEngineLoop::FindEngineClass() const
{
	const TCHAR* Key = GIsEditor ? TEXT("UnrealEdEngine") : TEXT("GameEngine");
	FString ClassPath = GIsEditor ? TEXT("/Script/UnrealEd.UnrealEdEngine") : TEXT("/Script/Engine.GameEngine");
	GConfig->GetString(EngineSection, Key, ClassPath, GEngineIni);
	UClass* EngineClass = FSoftClassPath(ClassPath).TryLoadClass<UEngine>();
	if (!EngineClass || !EngineClass->IsChildOf(UEngine::StaticClass()) || EngineClass->HasAnyClassFlags(CLASS_Abstract))
	{
		// Until an editor engine exists the editor runs on the game engine.
		UE_LOG(LogInit, Log, TEXT("Engine class '%s' is not available; using GameEngine."), *ClassPath);
		EngineClass = UGameEngine::StaticClass();
	}
	return EngineClass;
}

int32 FStandInEngineLoop::Init()
{
	if (!bPreInitialized || bInitialized || bExited)
	{
		UE_LOG(LogInit, Error, TEXT("Init needs a successful PreInit and runs once."));
		return 1;
	}
	UClass* EngineClass = FindEngineClass();
	if (!EngineClass)
	{
		UE_LOG(LogInit, Error, TEXT("No engine class is available."));
		return 1;
	}
	GEngine = NewObject<UEngine>(GetTransientPackage(), EngineClass);
	GEngine->AddToRoot();
	GEngine->Init(this);

	FCoreDelegates::OnPostEngineInit.Broadcast();
	if (!LoadModulesForPhase(ELoadingPhase::PostEngineInit))
	{
		return 1;
	}
	GEngine->Start();

	FString ExecCmds;
	if (FParse::Value(FCommandLine::Get(), TEXT("-ExecCmds="), ExecCmds, false))
	{
		ExecCmds.TrimQuotes().ParseIntoArray(DeferredCommands, TEXT(","), true);
		for (FString& Command : DeferredCommands)
		{
			Command.TrimStartAndEndInline();
		}
	}

	AfterFramesCommand = IConsoleManager::Get().RegisterConsoleCommand(TEXT("StandIn.AfterFrames"),
		TEXT("Runs a console command when a number of frames have started: StandIn.AfterFrames <Frames> <Command>."),
		FConsoleCommandWithArgsDelegate::CreateRaw(this, &FStandInEngineLoop::ExecAfterFrames));

	FApp::SetDeltaTime(GetFixedDeltaSeconds());
	GIsRunning = true;
	bInitialized = true;
	FCoreDelegates::OnFEngineLoopInitComplete.Broadcast();
	UE_LOG(LogInit, Display, TEXT("Engine is initialized (%s). Running %s at %.3f frames per second."), *EngineClass->GetName(),
		GIsEditor ? TEXT("as the editor") : TEXT("as a game"), 1.0 / GetFixedStep());
	return 0;
}

float FStandInEngineLoop::GetFixedDeltaSeconds() const
{
	return (float)GetFixedStep();
}

double FStandInEngineLoop::GetFixedStep() const
{
	// Kept in double: a float step summed over hours of frames drifts off the timecode's frame boundaries.
	if (!GEngine || !GEngine->bUseFixedFrameRate)
	{
		return 1.0 / (double)StandInFrameRateLimits::DefaultFixedFrameRate;
	}
	const float FrameRate = GEngine->GetMaxTickRate(0.f, false);
	if (!StandInFrameRateLimits::IsRunnable(FrameRate))
	{
		// Set while running, past the check of the project's configuration: the frames keep the last rate that ran.
		if (!bFixedFrameRateRefused)
		{
			bFixedFrameRateRefused = true;
			UE_LOG(LogEngine, Error, TEXT("Fixed frame rate %g is not one the engine can run (%g to %g frames a second): keeping %g."), FrameRate,
				StandInFrameRateLimits::MinFixedFrameRate, StandInFrameRateLimits::MaxFixedFrameRate, 1.0 / LastRunnableStep);
		}
		return LastRunnableStep;
	}
	bFixedFrameRateRefused = false;
	LastRunnableStep = 1.0 / (double)FrameRate;
	return LastRunnableStep;
}

UWorld* FStandInEngineLoop::GetConsoleWorld() const
{
	// The console's world, as GWorld is between frames: the editor's map in the editor, the game's world in a game.
	if (!GEngine)
	{
		return nullptr;
	}
	const EWorldType::Type Wanted = GIsEditor ? EWorldType::Editor : EWorldType::Game;
	for (const FWorldContext& Context : GEngine->GetWorldContexts())
	{
		if (Context.WorldType == Wanted && Context.World())
		{
			return Context.World();
		}
	}
	return nullptr;
}

void FStandInEngineLoop::RunDeferredCommands()
{
	// The engine runs -ExecCmds at the end of the first frame, after its tick, each as if typed at the console.
	TArray<FString> Commands = MoveTemp(DeferredCommands);
	DeferredCommands.Reset();
	// Commands put off by "StandIn.AfterFrames" whose frame has come, in the order they were given.
	for (int32 Index = 0; Index < FrameDelayedCommands.Num();)
	{
		if (FrameDelayedCommands[Index].Key <= FramesTicked)
		{
			Commands.Add(FrameDelayedCommands[Index].Value);
			FrameDelayedCommands.RemoveAt(Index);
		}
		else
		{
			++Index;
		}
	}
	for (const FString& Command : Commands)
	{
		if (!Command.IsEmpty() && GEngine)
		{
			GEngine->Exec(GetConsoleWorld(), *Command);
		}
	}
}

void FStandInEngineLoop::ExecAfterFrames(const TArray<FString>& Arguments)
{
	if (Arguments.Num() < 2 || !Arguments[0].IsNumeric() || Arguments[0].Contains(TEXT("-")) || Arguments[0].Contains(TEXT(".")))
	{
		UE_LOG(LogInit, Error, TEXT("StandIn.AfterFrames: give a number of frames and a command: StandIn.AfterFrames 50 <command>"));
		return;
	}
	const int64 Frames = FCString::Atoi64(*Arguments[0]);
	if (Frames < 0 || Frames > MAX_int32)
	{
		UE_LOG(LogInit, Error, TEXT("StandIn.AfterFrames: %s is not a number of frames."), *Arguments[0]);
		return;
	}
	FString Command;
	for (int32 Index = 1; Index < Arguments.Num(); ++Index)
	{
		Command += (Index > 1 ? TEXT(" ") : TEXT("")) + Arguments[Index];
	}
	// Counted from the frame that runs this command: the command runs at the end of the frame that many frames on.
	FrameDelayedCommands.Emplace(FramesTicked + (uint64)Frames, Command);
	UE_LOG(LogInit, Log, TEXT("'%s' runs in %lld frames."), *Command, Frames);
}

void FStandInEngineLoop::AdvanceEngineClock(double DeltaSeconds)
{
	bool bApplyFixedStep = true;
	if (UEngineCustomTimeStep* CustomTimeStep = GEngine->GetCustomTimeStep())
	{
		bApplyFixedStep = CustomTimeStep->UpdateTimeStep(GEngine);
	}
	bFrameTimedByCustomTimeStep = !bApplyFixedStep;
	if (bApplyFixedStep)
	{
		FApp::UpdateLastTime();
		FApp::SetDeltaTime(DeltaSeconds);
		FApp::SetCurrentTime(FApp::GetLastTime() + DeltaSeconds);
	}
}

void FStandInEngineLoop::ConditionalCollectGarbage()
{
	if (FApp::GetCurrentTime() - LastGarbageCollectionTime >= GarbageCollectionInterval)
	{
		LastGarbageCollectionTime = FApp::GetCurrentTime();
		CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	}
}

void FStandInEngineLoop::Tick(float DeltaSeconds)
{
	if (!bInitialized || bExited)
	{
		return;
	}
	const double Step = DeltaSeconds > 0.f ? (double)DeltaSeconds : GetFixedStep();
	FCoreDelegates::OnBeginFrame.Broadcast();
	PumpGameThread();
	AdvanceEngineClock(Step);
	GEngine->UpdateTimecode();
	// Media players report their events before the engine ticks and hand out their frames after it; textures take
	// the frames once the frame was rendered, as the engine's loop orders them.
	IMediaModule* MediaModule = FModuleManager::GetModulePtr<IMediaModule>(TEXT("Media"));
	if (MediaModule)
	{
		MediaModule->TickPreEngine();
	}
	GEngine->Tick((float)FApp::GetDeltaTime(), false);
	if (GIsEditor)
	{
		OnEditorTick().Broadcast((float)FApp::GetDeltaTime());
	}
	if (MediaModule)
	{
		MediaModule->TickPostEngine();
		MediaModule->TickPostRender();
	}
	ConditionalCollectGarbage();
	FTicker::GetCoreTicker().Tick((float)FApp::GetDeltaTime());
	// Deferred console commands run once the frame's tick is done, as the engine's loop runs them.
	RunDeferredCommands();
	// No renderer runs here: objects released to the deferred clean-up live to the end of the frame after.
	delete PendingCleanupObjects;
	PendingCleanupObjects = GetPendingCleanupObjects();
	FCoreDelegates::OnEndFrame.Broadcast();
	// Other threads' log lines read the count as it changes.
	__atomic_fetch_add(&GFrameCounter, 1, __ATOMIC_RELAXED);
	++FramesTicked;
}

void FStandInEngineLoop::ClearPendingCleanupObjects()
{
	delete PendingCleanupObjects;
	PendingCleanupObjects = nullptr;
	delete GetPendingCleanupObjects();
}

void FStandInEngineLoop::Exit()
{
	if (!bPreInitialized || bExited)
	{
		return;
	}
	bExited = true;
	UE_LOG(LogInit, Display, TEXT("Engine exit: shutting down."));
	if (AfterFramesCommand)
	{
		IConsoleManager::Get().UnregisterConsoleObject(AfterFramesCommand, false);
		AfterFramesCommand = nullptr;
	}
	FrameDelayedCommands.Reset();
	FCoreDelegates::OnEnginePreExit.Broadcast();
	if (GEngine)
	{
		GEngine->PreExit();
	}
	FCoreDelegates::OnPreExit.Broadcast();
	// Before the modules go: the objects' code lives in them.
	ClearPendingCleanupObjects();
	FSlateApplication::Shutdown();
	FModuleManager::Get().UnloadModulesAtShutdown();
	if (GEngine)
	{
		GEngine->RemoveFromRoot();
		GEngine = nullptr;
	}
	// The next engine of this process starts with class default objects of its own, as a new process would.
	StandInForgetClassDefaultObjects();
	// What a collection purges may hold further objects by members that report them (an editor subsystem's
	// FGCObject members): those were still reported in that pass, and only a pass after it lets them go. The next
	// engine of this process starts with none of this one's objects, as a new process would.
	for (int32 Before = GetNumObjects() + 1; GetNumObjects() < Before;)
	{
		Before = GetNumObjects();
		CollectGarbage(RF_NoFlags);
	}
	FCoreDelegates::OnExit.Broadcast();
	// Background work ends here, while the log still reaches its devices: work that does not is reported.
	FTaskGraphInterface::Shutdown();
	if (GConfig)
	{
		GConfig->Flush(false);
	}
	GIsRunning = false;
	bInitialized = false;
	if (GRunningLoop == this)
	{
		GRunningLoop = nullptr;
	}
}
