#include "NorvoManager.h"
#include "Timecode/NorvoTimecodeManager.h"
#include "TimeSynchronizationSource.h"

// Until the engine's media framework is part of the build there are no video inputs: the sources are the tracked
// cameras' subjects alone and the video light stays red.

void UNorvoTimecodeManager::AddVideoSources()
{
}

bool UNorvoTimecodeManager::GetMediaSourceName(const FGuid& Guid, FString& OutMediaSourceName)
{
	OutMediaSourceName.Empty();
	return false;
}

UTimeSynchronizableMediaSource* UNorvoTimecodeManager::GetTimeSynchronizableMediaSource(const FGuid& Guid) const
{
	return nullptr;
}

bool UNorvoTimecodeManager::GetMediaSourceFrameDelay(const FGuid& Guid, int32& OutDelay)
{
	return false;
}

bool UNorvoTimecodeManager::SetMediaSourceFrameDelay(const FGuid& Guid, int32 InDelay)
{
	return false;
}

bool UNorvoTimecodeManager::GetMediaSourceSynchronizeWithEnginesTimecode(const FGuid& Guid, bool& OutSynchronizeWithEnginesTimecode)
{
	return false;
}

void UNorvoTimecodeManager::GetSourceStatus(const FGuid& Guid, FNorvoStatus& OutStatus)
{
	FScopeLock Lock(&SourcesLock);
	const FNorvoSynchronizationSourceData* Record = FindRecord(Guid);
	if (!Record)
	{
		return;
	}
	const UTimeSynchronizationSource* Source = Record->SynchronizationSource;
	if (!Source)
	{
		OutStatus.SetError(TEXT("No valid synchronization source"));
		return;
	}
	if (!Source->IsReady())
	{
		OutStatus.SetError(TEXT("Not ready to be used for synchronization. Check the output log"));
		return;
	}
	const bool bSucceeded = SynchronizationState == ENorvoTimecodeSynchronizationState::SynchronizationSucceeded;
	int32 Oldest = 0;
	int32 Newest = 0;
	if (!GetSampleRange(*Record, Oldest, Newest))
	{
		const FString Text = FString::Printf(TEXT("No timecode for subject. Start synchronization with only a timecoded video source checked and then click the jam button for %s"), *Record->SubjectName.ToString());
		bSucceeded ? OutStatus.SetWarning(Text) : OutStatus.SetError(Text);
		return;
	}
	if (bSucceeded)
	{
		Source->bUseForSynchronization ? OutStatus.SetGood() : OutStatus.SetWarning(TEXT("Use for synchronization is not enabled. This source is not synchronized"));
	}
}

void UNorvoManager::CountMediaAssets(int32& MediaPlayers, int32& MediaSources, int32& MediaTextures, int32& MediaOutputs)
{
}

void UNorvoManager::UpdateVideoStatus()
{
	VideoStatus.Reset();
	ModeString = GetModeAsString();
	VideoStatus.SetError(TEXT("No video cards detected: Use the Blackmagic Desktop Video Setup or AJA Control Panel to confirm your cards are installed"));
}
