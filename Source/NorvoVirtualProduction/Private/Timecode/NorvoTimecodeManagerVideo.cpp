#include "Timecode/NorvoTimecodeManager.h"

#include "INorvoVirtualProduction.h"
#if WITH_EDITOR
#include "INorvoVirtualProductionEditor.h"
#endif
#include "MediaPlayerTimeSynchronizationSource.h"
#include "MediaSource.h"
#include "MediaTexture.h"
#include "Misc/ScopeLock.h"
#include "NorvoVirtualProductionSettings.h"
#include "MediaAssets/ProxyMediaSource.h"
#include "TimecodeSynchronizer.h"
#include "TimeSynchronizableMediaSource.h"
#include "UObject/Package.h"

namespace
{
	/** The video input a media source stands for: a proxy's target, else the source itself. */
	UMediaSource* ResolveProxy(UMediaSource* MediaSource)
	{
		if (UProxyMediaSource* Proxy = Cast<UProxyMediaSource>(MediaSource))
		{
			return Proxy->GetLeafMediaSource();
		}
		return MediaSource;
	}

	struct FVideoInput
	{
		UMediaSource* MediaSource = nullptr;
		UMediaTexture* MediaTexture = nullptr;
	};

	/**
	 * The active camera's video inputs the editor built that can be sources (a media source and its texture): Fill, and
	 * Key in post-keyer mode. None where timecode cannot be synchronized.
	 */
	TArray<FVideoInput> CollectVideoInputs(UNorvoTimecodeManager& Manager)
	{
		TArray<FVideoInput> Inputs;
#if WITH_EDITOR
		const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
		FString Message;
		INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded();
		if (!Settings || !Editor || !Manager.CanTimecodeSync(Message))
		{
			return Inputs;
		}
		auto AddInput = [Editor, &Inputs](ENorvoMediaIOSignal Signal)
		{
			const FVideoInput Input {Editor->GetMediaSource(Signal), Editor->GetMediaTexture(Signal)};
			if (Input.MediaSource && Input.MediaTexture)
			{
				Inputs.Add(Input);
			}
		};
		AddInput(ENorvoMediaIOSignal::Fill);
		if (Settings->Mode == ENorvoVirtualProductionMode::ZVP_PostKeyer)
		{
			AddInput(ENorvoMediaIOSignal::Key);
		}
#endif
		return Inputs;
	}
}

void UNorvoTimecodeManager::AddVideoSources()
{
	for (const FVideoInput& Input : CollectVideoInputs(*this))
	{
		const FNorvoSourceState State = LoadSourceState(Input.MediaSource->GetName());

		UMediaPlayerTimeSynchronizationSource* Source = NewObject<UMediaPlayerTimeSynchronizationSource>(GetTransientPackage());
		Source->MediaSource = Input.MediaSource;
		Source->MediaTexture = Input.MediaTexture;
		Source->bUseForSynchronization = State.bUseForSynchronization;
		TimecodeSynchronizer->TimeSynchronizationInputSources.Add(Source);

		FNorvoSynchronizationSourceData Record;
		Record.Type = ENorvoSynchronizerDataType::Video;
		Record.SynchronizationSource = Source;
		Record.Guid = FGuid::NewGuid();
		{
			FScopeLock Lock(&SourcesLock);
			SourcesData.Add(Record);
		}
		if (State.FrameDelay != -1)
		{
			SetMediaSourceFrameDelay(Record.Guid, State.FrameDelay);
		}
	}
}

bool UNorvoTimecodeManager::AreVideoSourcesCurrent()
{
	const TArray<FVideoInput> Inputs = CollectVideoInputs(*this);
	FScopeLock Lock(&SourcesLock);
	int32 InputIndex = 0;
	for (const FNorvoSynchronizationSourceData& Record : SourcesData)
	{
		if (Record.Type != ENorvoSynchronizerDataType::Video)
		{
			continue;
		}
		const UMediaPlayerTimeSynchronizationSource* Source = Cast<UMediaPlayerTimeSynchronizationSource>(Record.SynchronizationSource);
		if (!Inputs.IsValidIndex(InputIndex) || !Source || Source->MediaSource != Inputs[InputIndex].MediaSource || Source->MediaTexture != Inputs[InputIndex].MediaTexture)
		{
			return false;
		}
		++InputIndex;
	}
	return InputIndex == Inputs.Num();
}

bool UNorvoTimecodeManager::GetMediaSourceName(const FGuid& Guid, FString& OutMediaSourceName)
{
	OutMediaSourceName.Empty();
	FScopeLock Lock(&SourcesLock);
	const FNorvoSynchronizationSourceData* Record = FindRecord(Guid);
	if (!Record || Record->Type != ENorvoSynchronizerDataType::Video)
	{
		return false;
	}
	const UMediaPlayerTimeSynchronizationSource* Source = Cast<UMediaPlayerTimeSynchronizationSource>(Record->SynchronizationSource);
	if (!Source || !Source->MediaSource)
	{
		return false;
	}
	OutMediaSourceName = Source->MediaSource->GetName();
	return true;
}

UTimeSynchronizableMediaSource* UNorvoTimecodeManager::GetTimeSynchronizableMediaSource(const FGuid& Guid) const
{
	FScopeLock Lock(&SourcesLock);
	const FNorvoSynchronizationSourceData* Record = FindRecord(Guid);
	if (!Record || Record->Type != ENorvoSynchronizerDataType::Video)
	{
		return nullptr;
	}
	const UMediaPlayerTimeSynchronizationSource* Source = Cast<UMediaPlayerTimeSynchronizationSource>(Record->SynchronizationSource);
	if (!Source)
	{
		return nullptr;
	}
	return Cast<UTimeSynchronizableMediaSource>(ResolveProxy(Source->MediaSource));
}

bool UNorvoTimecodeManager::GetMediaSourceFrameDelay(const FGuid& Guid, int32& OutDelay)
{
	const UTimeSynchronizableMediaSource* MediaSource = GetTimeSynchronizableMediaSource(Guid);
	if (!MediaSource)
	{
		return false;
	}
	OutDelay = MediaSource->FrameDelay;
	return true;
}

bool UNorvoTimecodeManager::SetMediaSourceFrameDelay(const FGuid& Guid, int32 InDelay)
{
	UTimeSynchronizableMediaSource* MediaSource = GetTimeSynchronizableMediaSource(Guid);
	if (!MediaSource)
	{
		return false;
	}
	// A video is never early; and -1 is what the save game reads as "no delay saved", so keeping it would lose the
	// delay the source had at the next restart.
	if (InDelay < 0)
	{
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("The frame delay %d of %s is refused: a frame delay is 0 or more"), InDelay, *MediaSource->GetName());
		return false;
	}
	MediaSource->FrameDelay = InDelay;
	SaveSourceState(Guid);
	return true;
}

bool UNorvoTimecodeManager::GetMediaSourceSynchronizeWithEnginesTimecode(const FGuid& Guid, bool& OutSynchronizeWithEnginesTimecode)
{
	const UTimeSynchronizableMediaSource* MediaSource = GetTimeSynchronizableMediaSource(Guid);
	if (!MediaSource)
	{
		return false;
	}
	OutSynchronizeWithEnginesTimecode = MediaSource->bUseTimeSynchronization;
	return true;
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
	const bool bIsVideo = Record->Type == ENorvoSynchronizerDataType::Video;
	if (!Source->IsReady())
	{
		OutStatus.SetError(bIsVideo ? TEXT("Video input not ready. Check Video Controller") : TEXT("Not ready to be used for synchronization. Check the output log"));
		return;
	}
	const bool bSucceeded = SynchronizationState == ENorvoTimecodeSynchronizationState::SynchronizationSucceeded;
	if (bIsVideo)
	{
		if (const UMediaPlayerTimeSynchronizationSource* MediaPlayerSource = Cast<UMediaPlayerTimeSynchronizationSource>(Source))
		{
			const FString DisplayName = MediaPlayerSource->GetDisplayName();
			if (!MediaPlayerSource->MediaSource)
			{
				OutStatus.SetError(FString::Printf(TEXT("Invalid video input source on the media player time sync source %s"), *DisplayName));
				return;
			}
			const UTimeSynchronizableMediaSource* MediaSource = Cast<UTimeSynchronizableMediaSource>(ResolveProxy(MediaPlayerSource->MediaSource));
			if (!MediaSource)
			{
				OutStatus.SetError(FString::Printf(TEXT("Source %s has a video input source which is not time synchronizable"), *DisplayName));
				return;
			}
			if (!MediaSource->bUseTimeSynchronization)
			{
				OutStatus.SetError(FString::Printf(TEXT("Use VideoController to edit input video source and tick 'Use For Synchonrization' checkbox for source %s"), *DisplayName));
				return;
			}
		}
	}
	else
	{
		int32 Oldest = 0;
		int32 Newest = 0;
		if (!GetSampleRange(*Record, Oldest, Newest))
		{
			const FString Text = FString::Printf(TEXT("No timecode for subject. Start synchronization with only a timecoded video source checked and then click the jam button for %s"), *Record->SubjectName.ToString());
			if (bSucceeded)
			{
				OutStatus.SetWarning(Text);
			}
			else
			{
				OutStatus.SetError(Text);
			}
			return;
		}
	}
	if (bSucceeded)
	{
		if (Source->bUseForSynchronization)
		{
			OutStatus.SetGood();
		}
		else
		{
			OutStatus.SetWarning(TEXT("Use for synchronization is not enabled. This source is not synchronized"));
		}
	}
}
