#include "MoviePipelineInProcessExecutor.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/CoreDelegates.h"
#include "MoviePipeline.h"
#include "MoviePipelineInProcessExecutorSettings.h"
#include "MoviePipelineQueue.h"
#include "MovieRenderPipelineCoreLog.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	/** The world a render travels: the game's, or one made for the render where the process has none (the editor). */
	UWorld* FindOrMakeGameWorld()
	{
		for (const FWorldContext& Context : GEngine->GetWorldContexts())
		{
			if (Context.WorldType == EWorldType::Game && Context.World())
			{
				return Context.World();
			}
		}
		FWorldContext& Context = GEngine->CreateNewWorldContext(EWorldType::Game);
		UWorld* World = UWorld::CreateWorld(EWorldType::Game, false);
		Context.SetCurrentWorld(World);
		GEngine->WorldAdded(World);
		return World;
	}
}

void UMoviePipelineInProcessExecutor::Start(const UMoviePipelineExecutorJob* InJob)
{
	Super::Start(InJob);
	RemainingInitializationFrames = GetDefault<UMoviePipelineInProcessExecutorSettings>()->InitialDelayFrameCount;
	MapLoadHandle = FCoreUObjectDelegates::PostLoadMapWithWorld.AddUObject(this, &UMoviePipelineInProcessExecutor::OnMapLoadFinished);

	const FString MapPackage = InJob ? InJob->Map.GetLongPackageName() : FString();
	UE_LOG(LogMovieRenderPipeline, Log, TEXT("Opening %s to render job %s."), *MapPackage, InJob ? *InJob->JobName : TEXT("None"));
	UWorld* World = GEngine ? FindOrMakeGameWorld() : nullptr;
	if (MapPackage.IsEmpty() || !World)
	{
		UnbindEngineDelegates();
		OnExecutorErroredImpl(nullptr, true, FText::FromString(TEXT("The job names no map to render in.")));
		return;
	}
	UGameplayStatics::OpenLevel(World, FName(*MapPackage), true, TEXT("?game=/Script/MovieRenderPipelineCore.MoviePipelineGameMode"));
}

void UMoviePipelineInProcessExecutor::OnMapLoadFinished(UWorld* NewWorld)
{
	// Only the load this executor asked for: later loads are none of its business. Its own binding alone goes, so
	// that a subclass's binding on the same event stays.
	FCoreUObjectDelegates::PostLoadMapWithWorld.Remove(MapLoadHandle);
	MapLoadHandle.Reset();
	if (!NewWorld)
	{
		OnExecutorErroredImpl(nullptr, true, FText::FromString(TEXT("The job's map could not be loaded.")));
		return;
	}
	UClass* PipelineClass = TargetPipelineClass.Get() ? TargetPipelineClass.Get() : UMoviePipeline::StaticClass();
	ActiveMoviePipeline = NewObject<UMoviePipeline>(NewWorld, PipelineClass);
	ActiveMoviePipeline->OnMoviePipelineFinished().AddUObject(this, &UMoviePipelineInProcessExecutor::OnMoviePipelineFinished);
	if (RemainingInitializationFrames >= 0)
	{
		BeginFrameHandle = FCoreDelegates::OnBeginFrame.AddUObject(this, &UMoviePipelineInProcessExecutor::OnTick);
	}
	else
	{
		ActiveMoviePipeline->Initialize(Queue->GetJobs()[CurrentPipelineIndex]);
	}
}

void UMoviePipelineInProcessExecutor::OnTick()
{
	if (RemainingInitializationFrames < 0)
	{
		return;
	}
	if (RemainingInitializationFrames == 0)
	{
		FCoreDelegates::OnBeginFrame.Remove(BeginFrameHandle);
		BeginFrameHandle.Reset();
		RemainingInitializationFrames = -1;
		if (ActiveMoviePipeline)
		{
			ActiveMoviePipeline->Initialize(Queue->GetJobs()[CurrentPipelineIndex]);
		}
		return;
	}
	--RemainingInitializationFrames;
}

void UMoviePipelineInProcessExecutor::OnMoviePipelineFinished(UMoviePipeline* InMoviePipeline, bool bFatalError)
{
	if (InMoviePipeline)
	{
		InMoviePipeline->OnMoviePipelineFinished().RemoveAll(this);
	}
	ActiveMoviePipeline = nullptr;
	if (bFatalError)
	{
		OnExecutorErroredImpl(InMoviePipeline, true, InMoviePipeline ? InMoviePipeline->GetErrorReason() : FText());
		return;
	}
	OnIndividualPipelineFinished(InMoviePipeline);
}

void UMoviePipelineInProcessExecutor::UnbindEngineDelegates()
{
	FCoreUObjectDelegates::PostLoadMapWithWorld.Remove(MapLoadHandle);
	FCoreDelegates::OnBeginFrame.Remove(BeginFrameHandle);
	MapLoadHandle.Reset();
	BeginFrameHandle.Reset();
}

void UMoviePipelineInProcessExecutor::BeginDestroy()
{
	UnbindEngineDelegates();
	Super::BeginDestroy();
}
