/*
 * Runs one queue job at a time inside a play-in-editor session. Start requests a session and waits
 * for PostPIEStarted. OnPIEStartupFinished then builds the pipeline in the play world for the job
 * at CurrentPipelineIndex. When that pipeline finishes, the session is asked to end, and only
 * after EndPIE fires does OnPIEEnded report the result. Each delegate is unbound as soon as it
 * fires, and BeginDestroy unbinds any that are still bound.
 */
#include "MoviePipelinePIEExecutor.h"

#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/World.h"
#include "MoviePipeline.h"
#include "MoviePipelineQueue.h"
#include "PlayInEditorDataTypes.h"

DEFINE_LOG_CATEGORY_STATIC(LogMovieRenderPipelinePIE, Log, All);

void UMoviePipelinePIEExecutor::Start(const UMoviePipelineExecutorJob* InJob)
{
	Super::Start(InJob);
	// A session cannot be requested while one is running, so both cases end the executor with a
	// fatal error before any delegate is bound.
	if (!GEditor || GEditor->IsPlaySessionInProgress())
	{
		OnExecutorErroredImpl(nullptr, true, FText::FromString(GEditor ? TEXT("A play session runs already.") : TEXT("There is no editor to play in.")));
		return;
	}
	// The delegate is bound before the request, so the callback is already in place whenever the
	// session reports that it started.
	PostPIEStartedHandle = FEditorDelegates::PostPIEStarted.AddUObject(this, &UMoviePipelinePIEExecutor::OnPIEStartupFinished);
	FRequestPlaySessionParams Params;
	Params.GlobalMapOverride = InJob ? InJob->Map.GetLongPackageName() : FString();
	UE_LOG(LogMovieRenderPipelinePIE, Log, TEXT("Playing in the editor to render job %s."), InJob ? *InJob->JobName : TEXT("None"));
	GEditor->RequestPlaySession(Params);
}

void UMoviePipelinePIEExecutor::OnPIEStartupFinished(bool bIsSimulating)
{
	// Unbinding right away keeps a later session, one this executor did not start, from calling in
	// here again.
	FEditorDelegates::PostPIEStarted.Remove(PostPIEStartedHandle);
	PostPIEStartedHandle.Reset();
	UWorld* PlayWorld = GEditor ? GEditor->PlayWorld : nullptr;
	if (!PlayWorld)
	{
		OnExecutorErroredImpl(nullptr, true, FText::FromString(TEXT("The play session has no world.")));
		return;
	}
	// With no target class set, the base UMoviePipeline class renders.
	UClass* PipelineClass = TargetPipelineClass.Get() ? TargetPipelineClass.Get() : UMoviePipeline::StaticClass();
	ActiveMoviePipeline = NewObject<UMoviePipeline>(PlayWorld, PipelineClass);
	ActiveMoviePipeline->OnMoviePipelineFinished().AddUObject(this, &UMoviePipelinePIEExecutor::OnMoviePipelineFinished);
	// The job comes from the queue at CurrentPipelineIndex, not from the job pointer given to
	// Start.
	ActiveMoviePipeline->Initialize(Queue->GetJobs()[CurrentPipelineIndex]);
}

void UMoviePipelinePIEExecutor::OnMoviePipelineFinished(UMoviePipeline* InMoviePipeline, bool bFatalError)
{
	if (InMoviePipeline)
	{
		InMoviePipeline->OnMoviePipelineFinished().RemoveAll(this);
	}
	ActiveMoviePipeline = nullptr;
	// The finished pipeline is held here, in a UPROPERTY so it stays referenced, until OnPIEEnded
	// reports it once the session is over.
	EndingPipeline = InMoviePipeline;
	bEndingPipelineFailed = bFatalError;
	// The next job starts once this session is over.
	EndPIEHandle = FEditorDelegates::EndPIE.AddUObject(this, &UMoviePipelinePIEExecutor::OnPIEEnded);
	GEditor->RequestEndPlayMap();
}

void UMoviePipelinePIEExecutor::OnPIEEnded(bool bIsSimulating)
{
	FEditorDelegates::EndPIE.Remove(EndPIEHandle);
	EndPIEHandle.Reset();
	UMoviePipeline* Ended = EndingPipeline;
	EndingPipeline = nullptr;
	// Only a fatal pipeline error takes the executor's error path; a normal end goes to the base
	// class's per-job completion.
	if (bEndingPipelineFailed)
	{
		OnExecutorErroredImpl(Ended, true, Ended ? Ended->GetErrorReason() : FText());
		return;
	}
	OnIndividualPipelineFinished(Ended);
}

void UMoviePipelinePIEExecutor::UnbindEditorDelegates()
{
	// Removing a reset handle does nothing, so this works whichever of the two delegates is still
	// bound.
	FEditorDelegates::PostPIEStarted.Remove(PostPIEStartedHandle);
	FEditorDelegates::EndPIE.Remove(EndPIEHandle);
	PostPIEStartedHandle.Reset();
	EndPIEHandle.Reset();
}

void UMoviePipelinePIEExecutor::BeginDestroy()
{
	UnbindEditorDelegates();
	Super::BeginDestroy();
}
