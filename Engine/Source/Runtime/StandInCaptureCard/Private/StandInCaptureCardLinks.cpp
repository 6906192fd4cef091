#include "StandInCaptureCardLinks.h"
#include "Misc/App.h"
#include "StandInCaptureCardLog.h"
#include "StandInCaptureCards.h"

FStandInCaptureCardCaptureLink::~FStandInCaptureCardCaptureLink()
{
	Close();
}

bool FStandInCaptureCardCaptureLink::Open(EStandInCaptureCardVendor Vendor, const FMediaIOOutputConfiguration& Configuration, const FString& OwnerName, TFunction<void(bool)> OnReady)
{
	Close();
	if (!Configuration.IsValid())
	{
		UE_LOG(LogStandInCaptureCard, Error, TEXT("%s cannot start: its output configuration is not valid."), *OwnerName);
		return false;
	}
	FString Error;
	Fill = FStandInCaptureCards::Get().OpenOutput(Vendor, Configuration.MediaConfiguration, Error);
	if (Fill.IsValid() && Configuration.OutputType == EMediaIOOutputType::FillAndKey)
	{
		FMediaIOConfiguration KeyConfiguration = Configuration.MediaConfiguration;
		KeyConfiguration.MediaConnection.PortIdentifier = Configuration.KeyPortIdentifier;
		Key = FStandInCaptureCards::Get().OpenOutput(Vendor, KeyConfiguration, Error);
		if (!Key.IsValid())
		{
			Fill->Close();
			Fill.Reset();
		}
	}
	if (!Fill.IsValid())
	{
		UE_LOG(LogStandInCaptureCard, Error, TEXT("%s cannot start: %s."), *OwnerName, *Error);
		return false;
	}
	Fill->SetOnReady(MoveTemp(OnReady));
	return true;
}

void FStandInCaptureCardCaptureLink::Close()
{
	if (Fill.IsValid())
	{
		Fill->Close();
		Fill.Reset();
	}
	if (Key.IsValid())
	{
		Key->Close();
		Key.Reset();
	}
}

void FStandInCaptureCardCaptureLink::SendFrame(const void* Texels, int32 Width, int32 Height, const FTimecode& Timecode)
{
	const FLinearColor* Frame = static_cast<const FLinearColor*>(Texels);
	for (const TSharedPtr<FStandInCaptureCardOutput>& Output : {Fill, Key})
	{
		if (Output.IsValid())
		{
			Output->ReceiveFrame(Frame, FIntPoint(Width, Height), Timecode);
		}
	}
}

FStandInCaptureCardTimeStep::~FStandInCaptureCardTimeStep()
{
	Shutdown();
}

bool FStandInCaptureCardTimeStep::Initialize(EStandInCaptureCardVendor Vendor, const FMediaIOConfiguration& Configuration, bool bUseReferenceIn, const FString& InOwnerName)
{
	Shutdown();
	OwnerName = InOwnerName;
	FString Error;
	Genlock = FStandInCaptureCards::Get().OpenGenlock(Vendor, Configuration, bUseReferenceIn, Error);
	if (!Genlock.IsValid())
	{
		UE_LOG(LogStandInCaptureCard, Error, TEXT("%s cannot genlock: %s."), *OwnerName, *Error);
		SetState(ECustomTimeStepSynchronizationState::Error);
		return false;
	}
	SetState(ECustomTimeStepSynchronizationState::Synchronizing);
	return true;
}

void FStandInCaptureCardTimeStep::Shutdown()
{
	if (Genlock.IsValid())
	{
		Genlock->Close();
		Genlock.Reset();
	}
	bLastSyncDataValid = false;
	LastSyncCountDelta = 1;
	State = ECustomTimeStepSynchronizationState::Closed;
}

void FStandInCaptureCardTimeStep::SetState(ECustomTimeStepSynchronizationState NewState)
{
	if (State == NewState)
	{
		return;
	}
	State = NewState;
	if (NewState == ECustomTimeStepSynchronizationState::Synchronized)
	{
		UE_LOG(LogStandInCaptureCard, Log, TEXT("%s: genlock synchronized at %s."), *OwnerName, *Genlock->GetMode().GetModeName().ToString());
	}
	else if (NewState == ECustomTimeStepSynchronizationState::Error && Genlock.IsValid())
	{
		UE_LOG(LogStandInCaptureCard, Error, TEXT("%s: genlock lost: %s gives no sync signal."), *OwnerName, *Genlock->GetCard().Name);
	}
}

bool FStandInCaptureCardTimeStep::UpdateTimeStep(TFunctionRef<void(double, double)> UpdateAppTimes)
{
	if (!Genlock.IsValid())
	{
		return true;
	}
	if (State == ECustomTimeStepSynchronizationState::Synchronizing)
	{
		Genlock->AdvanceSynchronization();
		SetState(Genlock->GetState());
	}
	if (State != ECustomTimeStepSynchronizationState::Synchronized)
	{
		return true;
	}
	const double TimeBeforeSync = FApp::GetCurrentTime();
	double TimeAfterSync = TimeBeforeSync;
	uint32 SyncCountDelta = 1;
	if (!Genlock->WaitForSync(TimeBeforeSync, TimeAfterSync, SyncCountDelta))
	{
		SetState(ECustomTimeStepSynchronizationState::Error);
		return true;
	}
	LastSyncCountDelta = SyncCountDelta;
	bLastSyncDataValid = true;
	UpdateAppTimes(TimeBeforeSync, TimeAfterSync);
	return false;
}

bool FStandInCaptureCardTimeStep::WaitForSync()
{
	double TimeAfterSync = 0.0;
	uint32 SyncCountDelta = 1;
	if (!Genlock.IsValid() || !Genlock->WaitForSync(FApp::GetCurrentTime(), TimeAfterSync, SyncCountDelta))
	{
		return false;
	}
	LastSyncCountDelta = SyncCountDelta;
	bLastSyncDataValid = true;
	return true;
}
