#include "MoviePipelineQueue.h"

#include "UObject/UObjectGlobals.h"

UMoviePipelineExecutorJob::UMoviePipelineExecutorJob()
{
	if (!HasAnyFlags(RF_ClassDefaultObject))
	{
		Configuration = CreateDefaultSubobject<UMoviePipelineMasterConfig>(TEXT("DefaultConfig"));
	}
}

void UMoviePipelineExecutorJob::SetConfiguration(UMoviePipelineMasterConfig* InPreset)
{
	if (!InPreset)
	{
		return;
	}
	if (!Configuration)
	{
		Configuration = NewObject<UMoviePipelineMasterConfig>(this, TEXT("DefaultConfig"));
	}
	Configuration->CopyFrom(InPreset);
	PresetOrigin = nullptr;
}

UMoviePipelineExecutorJob* UMoviePipelineQueue::AllocateNewJob(TSubclassOf<UMoviePipelineExecutorJob> InJobType)
{
	UClass* JobClass = InJobType.Get() ? InJobType.Get() : UMoviePipelineExecutorJob::StaticClass();
	if (JobClass->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	UMoviePipelineExecutorJob* Job = NewObject<UMoviePipelineExecutorJob>(this, JobClass);
	Jobs.Add(Job);
	return Job;
}

void UMoviePipelineQueue::DeleteJob(UMoviePipelineExecutorJob* InJob)
{
	Jobs.Remove(InJob);
}

void UMoviePipelineQueue::CopyFrom(UMoviePipelineQueue* InQueue)
{
	if (!InQueue || InQueue == this)
	{
		return;
	}
	Jobs.Reset();
	for (UMoviePipelineExecutorJob* Job : InQueue->Jobs)
	{
		if (Job)
		{
			Jobs.Add(DuplicateObject<UMoviePipelineExecutorJob>(Job, this));
		}
	}
}
