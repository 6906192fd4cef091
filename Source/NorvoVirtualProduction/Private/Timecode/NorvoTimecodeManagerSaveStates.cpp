#include "Timecode/NorvoTimecodeManager.h"

#include "INorvoVirtualProduction.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/ScopeLock.h"
#include "Timecode/NorvoTimecodeManagerSaveGame.h"
#include "TimeSynchronizationSource.h"

namespace
{
	const TCHAR* const SaveSlotName = TEXT("NorvoTimecodeManagerSaveSlot");
	constexpr int32 SaveUserIndex = 0;

	FNorvoSourceState MissingSourceState()
	{
		return FNorvoSourceState();
	}
}

FString UNorvoTimecodeManager::GetSourceKey(const FNorvoSynchronizationSourceData& Record)
{
	if (Record.Type == ENorvoSynchronizerDataType::LiveLink)
	{
		return Record.SubjectName.ToString();
	}
	FString MediaSourceName;
	GetMediaSourceName(Record.Guid, MediaSourceName);
	return MediaSourceName;
}

bool UNorvoTimecodeManager::ReadSourceState(const FNorvoSynchronizationSourceData& Record, FNorvoSourceState& OutState)
{
	if (!Record.SynchronizationSource)
	{
		return false;
	}
	OutState.bUseForSynchronization = Record.SynchronizationSource->bUseForSynchronization;
	OutState.FrameDelay = 0;
	if (Record.Type == ENorvoSynchronizerDataType::Video)
	{
		int32 FrameDelay = 0;
		OutState.FrameDelay = GetMediaSourceFrameDelay(Record.Guid, FrameDelay) ? FrameDelay : 0;
	}
	return true;
}

UNorvoTimecodeManagerSaveGame* UNorvoTimecodeManager::CreateSaveGameFromRecords()
{
	UNorvoTimecodeManagerSaveGame* SaveGame = Cast<UNorvoTimecodeManagerSaveGame>(UGameplayStatics::CreateSaveGameObject(UNorvoTimecodeManagerSaveGame::StaticClass()));
	if (!SaveGame)
	{
		return nullptr;
	}
	FScopeLock Lock(&SourcesLock);
	for (const FNorvoSynchronizationSourceData& Record : SourcesData)
	{
		FNorvoSourceState State;
		const FString Key = GetSourceKey(Record);
		if (!Key.IsEmpty() && ReadSourceState(Record, State))
		{
			SaveGame->SourceStates.Add(Key, State);
		}
	}
	return SaveGame;
}

FNorvoSourceState UNorvoTimecodeManager::LoadSourceState(const FString& SourceKey)
{
	UNorvoTimecodeManagerSaveGame* SaveGame = Cast<UNorvoTimecodeManagerSaveGame>(UGameplayStatics::LoadGameFromSlot(SaveSlotName, SaveUserIndex));
	if (!SaveGame)
	{
		// A first run: keep what the sources hold now, so that the next run finds every source.
		if (UNorvoTimecodeManagerSaveGame* NewSaveGame = CreateSaveGameFromRecords())
		{
			if (!UGameplayStatics::SaveGameToSlot(NewSaveGame, SaveSlotName, SaveUserIndex))
			{
				UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("Could not write the timecode sources' save game"));
			}
		}
		return MissingSourceState();
	}
	const FNorvoSourceState* State = SaveGame->SourceStates.Find(SourceKey);
	return State ? *State : MissingSourceState();
}

void UNorvoTimecodeManager::SaveSourceState(const FGuid& Guid)
{
	UNorvoTimecodeManagerSaveGame* SaveGame = Cast<UNorvoTimecodeManagerSaveGame>(UGameplayStatics::LoadGameFromSlot(SaveSlotName, SaveUserIndex));
	if (!SaveGame)
	{
		SaveGame = CreateSaveGameFromRecords();
		if (!SaveGame)
		{
			return;
		}
	}
	FScopeLock Lock(&SourcesLock);
	const FNorvoSynchronizationSourceData* Record = FindRecord(Guid);
	const FString Key = Record ? GetSourceKey(*Record) : FString();
	FNorvoSourceState State;
	if (Key.IsEmpty() || !ReadSourceState(*Record, State))
	{
		return;
	}
	SaveGame->SourceStates.Add(Key, State);
	if (!UGameplayStatics::SaveGameToSlot(SaveGame, SaveSlotName, SaveUserIndex))
	{
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("Could not write the timecode sources' save game"));
	}
}
