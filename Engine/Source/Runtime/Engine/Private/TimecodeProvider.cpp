#include "Engine/TimecodeProvider.h"
#include "EngineLogs.h"

bool UTimecodeProvider::FetchTimecode(FQualifiedFrameTime& OutFrameTime)
{
	FetchAndUpdate();
	if (GetSynchronizationState() != ETimecodeProviderSynchronizationState::Synchronized)
	{
		return false;
	}
	OutFrameTime = GetQualifiedFrameTime();
	return true;
}

FQualifiedFrameTime UTimecodeProvider::GetQualifiedFrameTime() const
{
	UE_LOG(LogEngine, Error, TEXT("%s does not override GetQualifiedFrameTime."), *GetClass()->GetName());
	return FQualifiedFrameTime();
}

FQualifiedFrameTime UTimecodeProvider::GetDelayedQualifiedFrameTime() const
{
	FQualifiedFrameTime FrameTime = GetQualifiedFrameTime();
	FrameTime.Time = FrameTime.Time - FFrameTime::FromDecimal(FrameDelay);
	return FrameTime;
}

FTimecode UTimecodeProvider::GetTimecode() const
{
	return GetQualifiedFrameTime().ToTimecode();
}

FTimecode UTimecodeProvider::GetDelayedTimecode() const
{
	return GetDelayedQualifiedFrameTime().ToTimecode();
}

ETimecodeProviderSynchronizationState UTimecodeProvider::GetSynchronizationState() const
{
	return ETimecodeProviderSynchronizationState::Closed;
}

bool UTimecodeProvider::Initialize(UEngine* InEngine)
{
	return true;
}

void UTimecodeProvider::Shutdown(UEngine* InEngine)
{
}
