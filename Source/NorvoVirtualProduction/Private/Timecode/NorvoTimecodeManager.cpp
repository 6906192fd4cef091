#include "Timecode/NorvoTimecodeManager.h"

#include "Async/Async.h"
#include "GameFramework/Actor.h"
#include "INorvoVirtualProduction.h"
#include "Misc/App.h"
#include "Misc/ScopeLock.h"
#include "NorvoKynmar.h"
#include "NorvoLiveLinkClient.h"
#include "NorvoLiveLinkComponentController.h"
#include "NorvoLiveLinkSubjectSettings.h"
#include "NorvoManager.h"
#include "NorvoModuleSingleton.h"
#include "NorvoTimeSynchronizationSource.h"
#include "NorvoVirtualProductionSettings.h"
#include "Timecode/NorvoTimecodeManagerInterface.h"
#include "TimecodeSynchronizer.h"
#include "UObject/Package.h"

namespace
{
	TNorvoModuleSingleton<UNorvoTimecodeManager> GNorvoTimecodeManager;

	const TCHAR* const SynchronizerPath = TEXT("/NorvoTessaly/Editor/TimecodeSynchronizer/NorvoTimecodeSynchronizer");
}

UNorvoTimecodeManager::UNorvoTimecodeManager()
{
	// The class default object sets nothing up; an object's name says nothing of what it is.
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		return;
	}
	FString Message;
	if (!CanTimecodeSync(Message))
	{
		return;
	}
	if (!bSubscribedToKynmarsChanged)
	{
		INorvoVirtualProduction::Get().OnKynmarsChanged().AddUObject(this, &UNorvoTimecodeManager::OnKynmarsChanged);
		bSubscribedToKynmarsChanged = true;
	}
	// The devices found before this manager was first asked for (the Kynmars panel discovers them as the editor opens)
	// were announced to no one: take them as they are now.
	TakeKynmars();
	if (!CreateTimecodeSynchronizer())
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Failed to create Timecode Synchronizer"));
	}
}

UNorvoTimecodeManager* UNorvoTimecodeManager::Get()
{
	return GNorvoTimecodeManager.Get();
}

bool UNorvoTimecodeManager::CanTimecodeSync(FString& OutMessage)
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (Settings && Settings->Mode == ENorvoVirtualProductionMode::ZVP_PreKeyer)
	{
		OutMessage = TEXT("Not available in PreKeyer mode as there are no input video sources to get timecode from.");
		return false;
	}
	if (!Settings || Settings->bHasTimecodeSync)
	{
		return true;
	}
	OutMessage = TEXT("Timecode Sync is not required, but if your camera supports Timecode on SDI then in some cases can result in smoother tracking. To enable this mode select Has Timecode Sync in Norvo Tessaly Settings and restart the engine");
	return false;
}

bool UNorvoTimecodeManager::CreateTimecodeSynchronizer()
{
	FString Message;
	if (!CanTimecodeSync(Message))
	{
		return false;
	}
	TimecodeSynchronizer = LoadObject<UTimecodeSynchronizer>(nullptr, SynchronizerPath);
	if (!TimecodeSynchronizer)
	{
		return false;
	}
	UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Creating timecode synchronizer"));
	TimecodeSynchronizer->TimecodeProviderType = ETimecodeSynchronizationTimecodeType::InputSource;
	if (const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>())
	{
		TimecodeSynchronizer->FixedFrameRate = Settings->FrameRate;
		// With genlock the card paces the engine already; a custom time step of the synchronizer's own would fight it.
		TimecodeSynchronizer->bUseCustomTimeStep = !Settings->bHasGenlockSync;
	}
	if (!bSubscribedToSynchronizer)
	{
		TimecodeSynchronizer->OnSynchronizationEvent().AddUObject(this, &UNorvoTimecodeManager::OnSynchronizationEvent);
		bSubscribedToSynchronizer = true;
	}
	return true;
}

void UNorvoTimecodeManager::OnSynchronizationEvent(ETimecodeSynchronizationEvent Event)
{
	const int32 Value = (int32)Event;
	SynchronizationState = Value >= 0 && Value <= 3 ? (ENorvoTimecodeSynchronizationState)Value : ENorvoTimecodeSynchronizationState::Undefined;
	SendSynchronizationEvent();
}

void UNorvoTimecodeManager::PostRefresh()
{
	TWeakObjectPtr<UNorvoTimecodeManager> WeakThis(this);
	AsyncTask(ENamedThreads::GameThread, [WeakThis]()
		{
			if (UNorvoTimecodeManager* Manager = WeakThis.Get())
			{
				Manager->RefreshSynchronizerSources();
			}
		});
}

void UNorvoTimecodeManager::OnKynmarsChanged()
{
	PostRefresh();
	TakeKynmars();
}

void UNorvoTimecodeManager::TakeKynmars()
{
	Kynmars = INorvoVirtualProduction::Get().GetAllKynmars();
	for (UNorvoKynmar* Kynmar : Kynmars)
	{
		if (Kynmar && !Kynmar->OnSubjectNameChanged().IsBoundToObject(this))
		{
			Kynmar->OnSubjectNameChanged().AddUObject(this, &UNorvoTimecodeManager::OnKynmarSubjectNameChanged);
		}
	}
}

void UNorvoTimecodeManager::OnKynmarSubjectNameChanged(UNorvoKynmar* Kynmar)
{
	PostRefresh();
}

void UNorvoTimecodeManager::RefreshSynchronizerSources()
{
	FString Message;
	if (!UNorvoManager::Get() || !CanTimecodeSync(Message))
	{
		return;
	}
	if (!TimecodeSynchronizer && !CreateTimecodeSynchronizer())
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Failed to create Timecode Synchronizer"));
		return;
	}

	// Sources cannot change under a running synchronization: stop it and start again on the new sources.
	bool bRestart = false;
	if (SynchronizationState == ENorvoTimecodeSynchronizationState::SynchronizationStarted || SynchronizationState == ENorvoTimecodeSynchronizationState::SynchronizationSucceeded)
	{
		StopSynchronization();
		bRestart = true;
	}

	TimecodeSynchronizer->TimeSynchronizationInputSources.Empty();
	{
		FScopeLock Lock(&SourcesLock);
		SourcesData.Empty();
	}

	AddVideoSources();
	if (TimecodeSynchronizer->TimeSynchronizationInputSources.Num() == 0)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Failed to add Media Time sync source to the Timecode Synchronizer"));
	}
	AddLiveLinkSources();

	if (bRestart)
	{
		StartSynchronization();
	}
	SendSourcesChanged();
}

TArray<UNorvoTimecodeManager::FLiveLinkInput> UNorvoTimecodeManager::CollectLiveLinkInputs() const
{
	TArray<FLiveLinkInput> Inputs;
	for (UNorvoLiveLinkComponentController* Component : UNorvoManager::Get()->GetNorvoLiveLinkComponents())
	{
		if (!Component)
		{
			continue;
		}
		const AActor* Owner = Component->GetOwner();
		const FLiveLinkSubjectName SubjectName = Component->SubjectRepresentation.Subject;
		// Cameras sharing a subject share its source, which names them all.
		if (FLiveLinkInput* Existing = Inputs.FindByPredicate([&SubjectName](const FLiveLinkInput& Input) { return Input.SubjectName.Name == SubjectName.Name; }))
		{
			if (Owner)
			{
				Existing->OwnerName += TEXT(", ") + Owner->GetName();
			}
			continue;
		}
		Inputs.Add({SubjectName, Owner ? Owner->GetName() : FString()});
	}
	return Inputs;
}

void UNorvoTimecodeManager::AddLiveLinkSources()
{
	for (const FLiveLinkInput& Input : CollectLiveLinkInputs())
	{
		UNorvoTimeSynchronizationSource* Source = NewObject<UNorvoTimeSynchronizationSource>(GetTransientPackage());
		Source->SubjectName = Input.SubjectName;
		Source->bUseForSynchronization = LoadSourceState(Input.SubjectName.ToString()).bUseForSynchronization;
		TimecodeSynchronizer->TimeSynchronizationInputSources.Add(Source);

		FNorvoSynchronizationSourceData Record;
		Record.Type = ENorvoSynchronizerDataType::LiveLink;
		Record.SubjectName = Input.SubjectName;
		Record.Kynmar = FindKynmarForSubject(Input.SubjectName.Name);
		Record.OwnerName = Input.OwnerName;
		Record.SynchronizationSource = Source;
		Record.Guid = FGuid::NewGuid();
		FScopeLock Lock(&SourcesLock);
		SourcesData.Add(Record);
	}
}

bool UNorvoTimecodeManager::AreLiveLinkSourcesCurrent()
{
	const TArray<FLiveLinkInput> Inputs = CollectLiveLinkInputs();
	FScopeLock Lock(&SourcesLock);
	int32 InputIndex = 0;
	for (const FNorvoSynchronizationSourceData& Record : SourcesData)
	{
		if (Record.Type != ENorvoSynchronizerDataType::LiveLink)
		{
			continue;
		}
		if (!Inputs.IsValidIndex(InputIndex) || Record.SubjectName.Name != Inputs[InputIndex].SubjectName.Name || Record.OwnerName != Inputs[InputIndex].OwnerName
			|| Record.Kynmar != FindKynmarForSubject(Record.SubjectName.Name))
		{
			return false;
		}
		++InputIndex;
	}
	return InputIndex == Inputs.Num();
}

void UNorvoTimecodeManager::RefreshSynchronizerSourcesIfInputsChanged()
{
	FString Message;
	if (!TimecodeSynchronizer || !UNorvoManager::Get() || !CanTimecodeSync(Message))
	{
		return;
	}
	if (!AreVideoSourcesCurrent() || !AreLiveLinkSourcesCurrent())
	{
		RefreshSynchronizerSources();
	}
}

UNorvoKynmar* UNorvoTimecodeManager::FindKynmarForSubject(FName SubjectName) const
{
	return NorvoLiveLinkClient::FindKynmarOfSubject(SubjectName, Kynmars);
}

bool UNorvoTimecodeManager::RegisterDelegate(UObject* InDelegate)
{
	if (!InDelegate || InDelegate == Delegate)
	{
		return false;
	}
	if (!InDelegate->GetClass()->ImplementsInterface(UNorvoTimecodeManagerInterface::StaticClass()))
	{
		return false;
	}
	Delegate = InDelegate;
	return true;
}

bool UNorvoTimecodeManager::StartSynchronization()
{
	FString Message;
	if (!CanTimecodeSync(Message))
	{
		return false;
	}
	if (TimecodeSynchronizer && !HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject) && TimecodeSynchronizer->StartSynchronization())
	{
		return true;
	}
	UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("Failed to start Synchronization"));
	return false;
}

bool UNorvoTimecodeManager::StopSynchronization()
{
	FString Message;
	if (!CanTimecodeSync(Message))
	{
		return false;
	}
	if (!TimecodeSynchronizer)
	{
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("Failed to stop Synchronization: TimecodeSynchronizer not loaded"));
		return false;
	}
	TimecodeSynchronizer->StopSynchronization();
	return true;
}

float UNorvoTimecodeManager::GetSynchronizerFrameRateAsDecimal() const
{
	return TimecodeSynchronizer ? (float)TimecodeSynchronizer->GetFrameRate().AsDecimal() : -1.f;
}

int32 UNorvoTimecodeManager::GetMasterSourceIndex() const
{
	return TimecodeSynchronizer ? TimecodeSynchronizer->MasterSynchronizationSourceIndex : INDEX_NONE;
}

FString UNorvoTimecodeManager::GetMasterSourceName()
{
	const int32 Index = GetMasterSourceIndex();
	FScopeLock Lock(&SourcesLock);
	return SourcesData.IsValidIndex(Index) ? GetSourceKey(SourcesData[Index]) : FString();
}

void UNorvoTimecodeManager::SetMasterSourceIndex(int32 SourceIndex)
{
	if (!TimecodeSynchronizer)
	{
		return;
	}
	const int32 OldIndex = MasterSourceIndex;
	MasterSourceIndex = SourceIndex;
	FGuid Guid;
	{
		FScopeLock Lock(&SourcesLock);
		if (!SourcesData.IsValidIndex(SourceIndex))
		{
			return;
		}
		Guid = SourcesData[SourceIndex].Guid;
	}
	SendMasterChanged(OldIndex, SourceIndex);

	FScopeLock Lock(&SourcesLock);
	// The master must take part in synchronization.
	SetUseForSynchronization(Guid, true);
	TimecodeSynchronizer->MasterSynchronizationSourceIndex = SourceIndex;
}

void UNorvoTimecodeManager::UpdateMasterSourceIndex()
{
	FScopeLock Lock(&SourcesLock);
	auto IsUsed = [](const FNorvoSynchronizationSourceData& Record)
	{
		return Record.SynchronizationSource && Record.SynchronizationSource->bUseForSynchronization;
	};

	int32 UsedCount = 0;
	int32 FirstUsedVideo = INDEX_NONE;
	int32 LastUsed = INDEX_NONE;
	int32 FirstVideo = INDEX_NONE;
	for (int32 Index = 0; Index < SourcesData.Num(); ++Index)
	{
		const FNorvoSynchronizationSourceData& Record = SourcesData[Index];
		if (Record.Type == ENorvoSynchronizerDataType::Video && FirstVideo == INDEX_NONE)
		{
			FirstVideo = Index;
		}
		if (IsUsed(Record))
		{
			++UsedCount;
			LastUsed = Index;
			if (Record.Type == ENorvoSynchronizerDataType::Video && FirstUsedVideo == INDEX_NONE)
			{
				FirstUsedVideo = Index;
			}
		}
	}
	int32 Candidate = FirstUsedVideo != INDEX_NONE ? FirstUsedVideo : LastUsed;

	const bool bMasterOutside = !SourcesData.IsValidIndex(MasterSourceIndex);
	const bool bMasterNotUsed = !bMasterOutside && SourcesData[MasterSourceIndex].SynchronizationSource && !IsUsed(SourcesData[MasterSourceIndex]);
	const bool bMustChange = UsedCount == 1 || bMasterOutside || bMasterNotUsed;
	if (bMustChange && Candidate == INDEX_NONE)
	{
		Candidate = FirstVideo;
	}
	SetMasterSourceIndex(bMustChange ? Candidate : MasterSourceIndex);
}

const FNorvoSynchronizationSourceData* UNorvoTimecodeManager::FindRecord(const FGuid& Guid) const
{
	return SourcesData.FindByPredicate([&Guid](const FNorvoSynchronizationSourceData& Record) { return Record.Guid == Guid; });
}

bool UNorvoTimecodeManager::GetUseForSynchronization(const FGuid& Guid, bool& Enabled)
{
	FScopeLock Lock(&SourcesLock);
	const FNorvoSynchronizationSourceData* Record = FindRecord(Guid);
	if (!Record || !Record->SynchronizationSource)
	{
		return false;
	}
	Enabled = Record->SynchronizationSource->bUseForSynchronization;
	return true;
}

bool UNorvoTimecodeManager::SetUseForSynchronization(const FGuid& Guid, bool Enabled)
{
	FScopeLock Lock(&SourcesLock);
	const FNorvoSynchronizationSourceData* Record = FindRecord(Guid);
	if (!Record || !Record->SynchronizationSource)
	{
		return false;
	}
	Record->SynchronizationSource->bUseForSynchronization = Enabled;
	SaveSourceState(Guid);
	return true;
}

FNorvoStatus UNorvoTimecodeManager::GetStatus()
{
	FNorvoStatus Status;
	if (!TimecodeSynchronizer)
	{
		Status.SetError(TEXT("No valid Norvo TimecodeSynchronizer was created"));
		return Status;
	}
	{
		FScopeLock Lock(&SourcesLock);
		for (const FNorvoSynchronizationSourceData& Record : SourcesData)
		{
			if (Record.SynchronizationSource && !Record.SynchronizationSource->bUseForSynchronization)
			{
				Status.SetWarning(TEXT("Not all sources synchronized. Check Timecode Manager for more info"));
				return Status;
			}
		}
	}
	switch (SynchronizationState)
	{
	case ENorvoTimecodeSynchronizationState::SynchronizationSucceeded:
		Status.SetGood();
		break;
	case ENorvoTimecodeSynchronizationState::SynchronizationFailed:
		Status.SetError(TEXT("Synchronization Failed: Check the output log"));
		break;
	default:
		Status.SetError(FString());
		break;
	}
	return Status;
}

bool UNorvoTimecodeManager::GetSampleRange(const FNorvoSynchronizationSourceData& Record, int32& OutOldest, int32& OutNewest) const
{
	const UTimeSynchronizationSource* Source = Record.SynchronizationSource;
	OutOldest = 0;
	OutNewest = 0;
	if (!Source)
	{
		return false;
	}
	if (SynchronizationState == ENorvoTimecodeSynchronizationState::SynchronizationSucceeded && TimecodeSynchronizer)
	{
		auto FindIn = [Source, &OutOldest, &OutNewest](const TArray<FTimecodeSynchronizerActiveTimecodedInputSource>& Sources)
		{
			for (const FTimecodeSynchronizerActiveTimecodedInputSource& Active : Sources)
			{
				if (Active.GetInputSource() == Source)
				{
					OutOldest = Active.GetInputSourceState().OldestAvailableSample.FrameNumber.Value;
					OutNewest = Active.GetInputSourceState().NewestAvailableSample.FrameNumber.Value;
					return;
				}
			}
		};
		FindIn(TimecodeSynchronizer->GetSynchronizedSources());
		if (OutOldest == 0 && OutNewest == 0)
		{
			FindIn(TimecodeSynchronizer->GetNonSynchronizedSources());
		}
	}
	else
	{
		OutOldest = Source->GetOldestSampleTime().FrameNumber.Value;
		OutNewest = Source->GetNewestSampleTime().FrameNumber.Value;
	}
	return OutOldest != 0 || OutNewest != 0;
}

bool UNorvoTimecodeManager::GetMinMaxTimecode(const FGuid& Guid, FTimecode& Min, FTimecode& Max)
{
	FScopeLock Lock(&SourcesLock);
	const FNorvoSynchronizationSourceData* Record = FindRecord(Guid);
	if (!Record || !Record->SynchronizationSource || !Record->SynchronizationSource->IsReady() || !TimecodeSynchronizer)
	{
		return false;
	}
	int32 Oldest = 0;
	int32 Newest = 0;
	if (!GetSampleRange(*Record, Oldest, Newest))
	{
		return false;
	}
	const FFrameRate Rate = Record->SynchronizationSource->GetFrameRate();
	const bool bDropFrame = FApp::GetTimecode().bDropFrameFormat;
	Min = FTimecode::FromFrameNumber(FFrameNumber(Oldest), Rate, bDropFrame);
	Max = FTimecode::FromFrameNumber(FFrameNumber(Newest), Rate, bDropFrame);
	return true;
}

FTimecode UNorvoTimecodeManager::GetLatestTimecode()
{
	return FApp::GetTimecode();
}

FFrameRate UNorvoTimecodeManager::GetLatestFrameRate()
{
	return FApp::GetTimecodeFrameRate();
}

TArray<FNorvoSynchronizationSourceData> UNorvoTimecodeManager::GetSourcesData() const
{
	FScopeLock Lock(&SourcesLock);
	return SourcesData;
}

void UNorvoTimecodeManager::SendMasterChanged(int32 OldIndex, int32 NewIndex)
{
	if (Delegate && Delegate->GetClass()->ImplementsInterface(UNorvoTimecodeManagerInterface::StaticClass()))
	{
		INorvoTimecodeManagerInterface::Execute_MasterSynchronizationSourceIndexChanged(Delegate, OldIndex, NewIndex);
	}
}

void UNorvoTimecodeManager::SendSynchronizationEvent()
{
	if (Delegate && Delegate->GetClass()->ImplementsInterface(UNorvoTimecodeManagerInterface::StaticClass()))
	{
		INorvoTimecodeManagerInterface::Execute_SynchronizationEvent(Delegate, SynchronizationState);
	}
}

void UNorvoTimecodeManager::SendSourcesChanged()
{
	if (Delegate && Delegate->GetClass()->ImplementsInterface(UNorvoTimecodeManagerInterface::StaticClass()))
	{
		const TArray<FNorvoSynchronizationSourceData> Sources = GetSourcesData();
		INorvoTimecodeManagerInterface::Execute_SynchronizerSourcesChanged(Delegate, Sources);
	}
}
