/*
 * Brings a set of time-synchronization sources to a shared start frame and then serves as the
 * engine's timecode provider. StartSynchronization opens each source, splits them into those used
 * for synchronization and the rest, registers this object with the engine and enters pre-roll.
 * Tick then waits until every synchronized source is ready, picks a frame they all hold, starts
 * every source there and switches to Synchronized. Failing or stopping closes the sources and
 * hands the engine back its earlier provider; every state change goes through SwitchState, which
 * broadcasts SynchronizationEvent.
 */
#include "TimecodeSynchronizer.h"

#include "Engine/Engine.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"

DEFINE_LOG_CATEGORY_STATIC(LogTimecodeSynchronizer, Log, All);

FTimecodeSynchronizerActiveTimecodedInputSource::FTimecodeSynchronizerActiveTimecodedInputSource(UTimeSynchronizationSource* Source)
	: InputSource(Source)
{
}

// Refreshes readiness and sample windows from the input source and returns whether it is ready.
// Sample times get the source's FrameOffset applied with no rollover modulus and are then
// converted to the synchronizer's rate. When either rate is invalid, the relative state keeps its
// earlier values.
bool FTimecodeSynchronizerActiveTimecodedInputSource::UpdateSourceState(const FFrameRate& SynchronizerFrameRate)
{
	bIsReady = InputSource && InputSource->IsReady();
	bCanBeSynchronized = InputSource && InputSource->bUseForSynchronization;
	if (bIsReady)
	{
		FrameRate = InputSource->GetFrameRate();
		InputSourceState.NewestAvailableSample = UTimeSynchronizationSource::AddOffsetWithRolloverModulus(InputSource->GetNewestSampleTime(), InputSource->FrameOffset, TOptional<FFrameTime>());
		InputSourceState.OldestAvailableSample = UTimeSynchronizationSource::AddOffsetWithRolloverModulus(InputSource->GetOldestSampleTime(), InputSource->FrameOffset, TOptional<FFrameTime>());
		if (FrameRate.IsValid() && SynchronizerFrameRate.IsValid())
		{
			SynchronizerRelativeState.NewestAvailableSample = FFrameRate::TransformTime(InputSourceState.NewestAvailableSample, FrameRate, SynchronizerFrameRate);
			SynchronizerRelativeState.OldestAvailableSample = FFrameRate::TransformTime(InputSourceState.OldestAvailableSample, FrameRate, SynchronizerFrameRate);
		}
	}
	return bIsReady;
}

FString FTimecodeSynchronizerActiveTimecodedInputSource::GetDisplayName() const
{
	return InputSource ? InputSource->GetDisplayName() : FString(TEXT("[Invalid Source]"));
}

UTimecodeSynchronizer::UTimecodeSynchronizer()
{
}

UTimecodeSynchronizer::~UTimecodeSynchronizer()
{
}

bool UTimecodeSynchronizer::IsTickable() const
{
	// Only the pre-roll and Synchronized states need ticks, and the class default object never
	// ticks.
	return !HasAnyFlags(RF_ClassDefaultObject) && State != ESynchronizationState::None && State != ESynchronizationState::Error;
}

bool UTimecodeSynchronizer::IsSynchronizing() const
{
	return State == ESynchronizationState::PreRolling_WaitReadiness || State == ESynchronizationState::PreRolling_Synchronizing;
}

bool UTimecodeSynchronizer::IsSynchronized() const
{
	return State == ESynchronizationState::Synchronized;
}

bool UTimecodeSynchronizer::HasFailed() const
{
	return State == ESynchronizationState::Error;
}

FFrameRate UTimecodeSynchronizer::GetFrameRate() const
{
	return FixedFrameRate;
}

bool UTimecodeSynchronizer::StartSynchronization()
{
	// Class defaults and archetypes are templates, so they never run a synchronization.
	if (HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject))
	{
		return false;
	}
	// A second call during pre-roll or while synchronized leaves the running session alone and
	// reports success.
	if (IsSynchronizing() || IsSynchronized())
	{
		UE_LOG(LogTimecodeSynchronizer, Warning, TEXT("Already synchronizing or synchronized."));
		return true;
	}
	if (!GEngine)
	{
		return false;
	}

	SynchronizedSources.Reset();
	NonSynchronizedSources.Reset();
	ActiveMasterSynchronizationTimecodedSourceIndex = INDEX_NONE;

	FTimeSynchronizationOpenData OpenData;
	OpenData.SynchronizationFrameRate = GetFrameRate();
	for (int32 Index = 0; Index < TimeSynchronizationInputSources.Num(); ++Index)
	{
		UTimeSynchronizationSource* Source = TimeSynchronizationInputSources[Index];
		if (!Source)
		{
			continue;
		}
		if (!Source->Open(OpenData))
		{
			UE_LOG(LogTimecodeSynchronizer, Warning, TEXT("Source '%s' could not be opened."), *Source->GetDisplayName());
			continue;
		}
		if (Source->bUseForSynchronization)
		{
			// MasterSynchronizationSourceIndex counts TimeSynchronizationInputSources, but the
			// stored index counts SynchronizedSources. With inputs [A synced, B not, C synced] and
			// master 2, the active index is 1; null or unopened inputs shift it the same way.
			if (Index == MasterSynchronizationSourceIndex)
			{
				ActiveMasterSynchronizationTimecodedSourceIndex = SynchronizedSources.Num();
			}
			SynchronizedSources.Emplace(Source);
		}
		else
		{
			NonSynchronizedSources.Emplace(Source);
		}
	}

	// Entering pre-roll broadcasts SynchronizationStarted before the checks below, so a failed
	// start emits Started and then Failed.
	SwitchState(ESynchronizationState::PreRolling_WaitReadiness);
	if (SynchronizedSources.Num() == 0)
	{
		Fail(TEXT("No source available to synchronize."));
		return false;
	}
	// When the timecode comes from an input source, that master must be one of the synchronized
	// sources.
	if (TimecodeProviderType == ETimecodeSynchronizationTimecodeType::InputSource && ActiveMasterSynchronizationTimecodedSourceIndex == INDEX_NONE)
	{
		Fail(TEXT("The master source is not a source used for synchronization."));
		return false;
	}

	// The engine follows this synchronizer's frames from now on; its own provider comes back when synchronization ends.
	UTimecodeProvider* Current = GEngine->GetTimecodeProvider();
	// The default provider is recorded as null, so an earlier provider is remembered only when it
	// was a non-default one.
	PreviousTimecodeProvider = Current != GEngine->GetDefaultTimecodeProvider() ? Current : nullptr;
	bRegisteredAsTimecodeProvider = GEngine->SetTimecodeProvider(this);
	// The pre-roll timeout in Tick is measured from this moment.
	PreRollingStartTime = FPlatformTime::Seconds();
	return true;
}

void UTimecodeSynchronizer::StopSynchronization()
{
	if (State == ESynchronizationState::None)
	{
		return;
	}
	// A failed run has already broadcast SynchronizationFailed and closed its sources, so no
	// Stopped event follows it.
	const bool bWasError = State == ESynchronizationState::Error;
	CloseSources();
	SwitchState(ESynchronizationState::None);
	if (!bWasError)
	{
		SynchronizationEvent.Broadcast(ETimecodeSynchronizationEvent::SynchronizationStopped);
	}
}

void UTimecodeSynchronizer::CloseSources()
{
	for (FTimecodeSynchronizerActiveTimecodedInputSource& Source : SynchronizedSources)
	{
		if (UTimeSynchronizationSource* Input = const_cast<UTimeSynchronizationSource*>(Source.GetInputSource()))
		{
			Input->Close();
		}
	}
	for (FTimecodeSynchronizerActiveTimecodedInputSource& Source : NonSynchronizedSources)
	{
		if (UTimeSynchronizationSource* Input = const_cast<UTimeSynchronizationSource*>(Source.GetInputSource()))
		{
			Input->Close();
		}
	}
	SynchronizedSources.Reset();
	NonSynchronizedSources.Reset();
	ActiveMasterSynchronizationTimecodedSourceIndex = INDEX_NONE;
	// The earlier provider is handed back only if the engine still uses this synchronizer; a
	// provider that took over in the meantime stays in place.
	if (bRegisteredAsTimecodeProvider && GEngine && GEngine->GetTimecodeProvider() == this)
	{
		GEngine->SetTimecodeProvider(PreviousTimecodeProvider);
	}
	bRegisteredAsTimecodeProvider = false;
	PreviousTimecodeProvider = nullptr;
}

void UTimecodeSynchronizer::Fail(const FString& Reason)
{
	UE_LOG(LogTimecodeSynchronizer, Error, TEXT("%s"), *Reason);
	CloseSources();
	SwitchState(ESynchronizationState::Error);
}

void UTimecodeSynchronizer::SwitchState(ESynchronizationState NewState)
{
	// Repeating the current state does nothing, so each event fires once per real change; None and
	// PreRolling_Synchronizing broadcast nothing.
	if (NewState == State)
	{
		return;
	}
	State = NewState;
	switch (NewState)
	{
	case ESynchronizationState::PreRolling_WaitReadiness:
		SynchronizationEvent.Broadcast(ETimecodeSynchronizationEvent::SynchronizationStarted);
		break;
	case ESynchronizationState::Error:
		SynchronizationEvent.Broadcast(ETimecodeSynchronizationEvent::SynchronizationFailed);
		break;
	case ESynchronizationState::Synchronized:
		SynchronizationEvent.Broadcast(ETimecodeSynchronizationEvent::SynchronizationSucceeded);
		break;
	default:
		break;
	}
}

bool UTimecodeSynchronizer::UpdateSourceStates()
{
	const FFrameRate Rate = GetFrameRate();
	bool bAllReady = true;
	for (FTimecodeSynchronizerActiveTimecodedInputSource& Source : SynchronizedSources)
	{
		// Every source is updated even after one reports not ready, so all windows stay current.
		bAllReady &= Source.UpdateSourceState(Rate);
	}
	for (FTimecodeSynchronizerActiveTimecodedInputSource& Source : NonSynchronizedSources)
	{
		// Non-synchronized sources are refreshed but never hold up readiness.
		Source.UpdateSourceState(Rate);
	}
	return bAllReady;
}

bool UTimecodeSynchronizer::FindCommonFrame(FFrameTime& OutFrame) const
{
	if (SynchronizedSources.Num() == 0)
	{
		return false;
	}
	// The window that every synchronized source can serve runs from the latest oldest sample to
	// the earliest newest sample, in synchronizer frames with subframes dropped. For example,
	// sources holding 10..20 and 15..25 give 15..20: AutoOldest picks 15 and other modes pick 20.
	// UserDefinedOffset with master newest 20 and FrameOffset -3 picks 17, and fails if that lies
	// outside the window.
	int32 Newest = TNumericLimits<int32>::Max();
	int32 Oldest = TNumericLimits<int32>::Lowest();
	for (const FTimecodeSynchronizerActiveTimecodedInputSource& Source : SynchronizedSources)
	{
		const FTimecodeSourceState& SourceState = Source.GetSynchronizerRelativeState();
		Newest = FMath::Min(Newest, SourceState.NewestAvailableSample.FrameNumber.Value);
		Oldest = FMath::Max(Oldest, SourceState.OldestAvailableSample.FrameNumber.Value);
	}
	switch (SyncMode)
	{
	case ETimecodeSynchronizationSyncMode::UserDefinedOffset:
	{
		// Without an active master, the first synchronized source stands in.
		const int32 MasterIndex = ActiveMasterSynchronizationTimecodedSourceIndex != INDEX_NONE ? ActiveMasterSynchronizationTimecodedSourceIndex : 0;
		const int32 Frame = SynchronizedSources[MasterIndex].GetSynchronizerRelativeState().NewestAvailableSample.FrameNumber.Value + FrameOffset;
		if (Frame < Oldest || Frame > Newest)
		{
			return false;
		}
		OutFrame = FFrameTime(FFrameNumber(Frame));
		return true;
	}
	case ETimecodeSynchronizationSyncMode::AutoOldest:
		OutFrame = FFrameTime(FFrameNumber(Oldest));
		return Oldest <= Newest;
	default:
		OutFrame = FFrameTime(FFrameNumber(Newest));
		return Oldest <= Newest;
	}
}

void UTimecodeSynchronizer::Tick(float DeltaTime)
{
	switch (State)
	{
	case ESynchronizationState::PreRolling_WaitReadiness:
		if (UpdateSourceStates())
		{
			SwitchState(ESynchronizationState::PreRolling_Synchronizing);
		}
		break;
	case ESynchronizationState::PreRolling_Synchronizing:
	{
		FFrameTime CommonFrame;
		// Source states are refreshed on every pre-roll tick, and the start waits until all are
		// ready and share a frame.
		if (UpdateSourceStates() && FindCommonFrame(CommonFrame))
		{
			CurrentSynchronizedFrame = CommonFrame;
			FTimeSynchronizationStartData StartData;
			StartData.StartFrame = CommonFrame;
			for (FTimecodeSynchronizerActiveTimecodedInputSource& Source : SynchronizedSources)
			{
				// All sources, synchronized or not, start at the same common frame.
				const_cast<UTimeSynchronizationSource*>(Source.GetInputSource())->Start(StartData);
			}
			for (FTimecodeSynchronizerActiveTimecodedInputSource& Source : NonSynchronizedSources)
			{
				const_cast<UTimeSynchronizationSource*>(Source.GetInputSource())->Start(StartData);
			}
			SwitchState(ESynchronizationState::Synchronized);
		}
		break;
	}
	case ESynchronizationState::Synchronized:
	{
		// Any synchronized source losing readiness ends the session through Fail, which also
		// restores the engine's provider.
		if (!UpdateSourceStates())
		{
			Fail(TEXT("A source used for synchronization stopped being ready."));
			return;
		}
		if (TimecodeProviderType == ETimecodeSynchronizationTimecodeType::InputSource && SynchronizedSources.IsValidIndex(ActiveMasterSynchronizationTimecodedSourceIndex))
		{
			CurrentSynchronizedFrame = SynchronizedSources[ActiveMasterSynchronizationTimecodedSourceIndex].GetSynchronizerRelativeState().NewestAvailableSample;
		}
		else
		{
			// Without an input-source master, the frame advances by exactly one per tick, whatever
			// DeltaTime is.
			CurrentSynchronizedFrame.FrameNumber = FFrameNumber(CurrentSynchronizedFrame.FrameNumber.Value + 1);
		}
		break;
	}
	default:
		break;
	}

	// The timeout is checked after the state step, so a tick that reaches Synchronized is not
	// failed; a timeout in either pre-roll state calls Fail.
	if (IsSynchronizing() && bUsePreRollingTimeout && FPlatformTime::Seconds() - PreRollingStartTime > PreRollingTimeout)
	{
		Fail(TEXT("The sources held no common frame before the pre-rolling timeout."));
	}
}

FQualifiedFrameTime UTimecodeSynchronizer::GetQualifiedFrameTime() const
{
	if (State == ESynchronizationState::Synchronized)
	{
		return FQualifiedFrameTime(CurrentSynchronizedFrame, GetFrameRate());
	}
	// Until synchronized the engine keeps its own clock's timecode.
	const FFrameRate Rate = GetFrameRate();
	// This covers None and Error as well as both pre-roll states.
	return FQualifiedFrameTime(FTimecode(FApp::GetCurrentTime(), Rate, false, true), Rate);
}

ETimecodeProviderSynchronizationState UTimecodeSynchronizer::GetSynchronizationState() const
{
	switch (State)
	{
	case ESynchronizationState::Error:
		return ETimecodeProviderSynchronizationState::Error;
	case ESynchronizationState::Synchronized:
		return ETimecodeProviderSynchronizationState::Synchronized;
	case ESynchronizationState::PreRolling_WaitReadiness:
	case ESynchronizationState::PreRolling_Synchronizing:
		return ETimecodeProviderSynchronizationState::Synchronizing;
	default:
		return ETimecodeProviderSynchronizationState::Closed;
	}
}

bool UTimecodeSynchronizer::Initialize(UEngine* InEngine)
{
	// Registration needs no setup here, since StartSynchronization opens the sources.
	return true;
}

void UTimecodeSynchronizer::Shutdown(UEngine* InEngine)
{
}
