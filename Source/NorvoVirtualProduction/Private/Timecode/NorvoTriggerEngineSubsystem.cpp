#include "Timecode/NorvoTriggerEngineSubsystem.h"

#include "Engine/Engine.h"
#include "INorvoVirtualProduction.h"
#include "Misc/App.h"
#include "NorvoRemoteInput.h"

namespace
{
	/** Frame rates whose timecode may be written in drop-frame format: 29.97 and 59.94. */
	bool IsDropFrameRate(const FFrameRate& Rate)
	{
		const double Decimal = Rate.AsDecimal();
		return FMath::Abs(Decimal - 30000.0 / 1001.0) < 1e-8 || FMath::Abs(Decimal - 60000.0 / 1001.0) < 1e-8;
	}
}

UNorvoTriggerEngineSubsystem* UNorvoTriggerEngineSubsystem::Get()
{
	return GEngine ? GEngine->GetEngineSubsystem<UNorvoTriggerEngineSubsystem>() : nullptr;
}

void UNorvoTriggerEngineSubsystem::CreateTimecodeTrigger(const FString& Key, const FTimecode& Timecode, UObject* InDelegate)
{
	if (Key.Len() > NorvoRemoteInput::MaxNameLength || Triggers.Num() >= NorvoRemoteInput::MaxListEntries || !NorvoRemoteInput::IsTimecodeOfADay(Timecode))
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Timecode trigger %s at %s is not added: there are at most %d triggers, with keys of at most %d characters, at timecodes of a day."),
			*NorvoRemoteInput::ForLog(Key), *NorvoRemoteInput::TimecodeForLog(Timecode), NorvoRemoteInput::MaxListEntries, NorvoRemoteInput::MaxNameLength);
		return;
	}
	FTimecodeTrigger Trigger;
	Trigger.Key = Key;
	Trigger.Timecode = Timecode;
	Trigger.Active = true;
	Triggers.Add(Trigger);
	if (InDelegate && InDelegate->GetClass()->ImplementsInterface(UNorvoTriggersInterface::StaticClass()))
	{
		Listener = InDelegate;
	}
}

void UNorvoTriggerEngineSubsystem::ClearTimecodeTriggers()
{
	Triggers.Empty();
}

void UNorvoTriggerEngineSubsystem::SetTimecodeOffset(const FTimecode& InTimecodeOffset)
{
	// Counted in frames every frame: an offset of billions of hours would overflow the count.
	if (!NorvoRemoteInput::IsTimecodeOfADay(InTimecodeOffset))
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("The timecode offset %s is not taken: it is no timecode of a day; the offset stays %s."), *NorvoRemoteInput::TimecodeForLog(InTimecodeOffset), *TimecodeOffset.ToString());
		return;
	}
	TimecodeOffset = InTimecodeOffset;
}

void UNorvoTriggerEngineSubsystem::Tick(float DeltaTime)
{
	if (!Listener.IsValid())
	{
		return;
	}
	const FFrameRate Rate = FApp::GetTimecodeFrameRate();
	const FFrameNumber Current = FApp::GetTimecode().ToFrameNumber(Rate);
	const FFrameNumber Offset = TimecodeOffset.ToFrameNumber(Rate);
	const bool bDropFrame = IsDropFrameRate(Rate) && FTimecode::UseDropFormatTimecodeByDefaultWhenSupported();
	const FTimecode Target = FTimecode::FromFrameNumber(FFrameNumber(Current.Value - Offset.Value), Rate, bDropFrame);

	// A listener may add or clear triggers from its event: those changes count from the next frame.
	const TArray<FTimecodeTrigger> Snapshot = Triggers;
	for (const FTimecodeTrigger& Trigger : Snapshot)
	{
		const FTimecode& At = Trigger.Timecode;
		if (!Trigger.Active || At.Hours != Target.Hours || At.Minutes != Target.Minutes || At.Seconds != Target.Seconds || At.Frames != Target.Frames)
		{
			continue;
		}
		UObject* Object = Listener.Get();
		if (Object && Object->GetClass()->ImplementsInterface(UNorvoTriggersInterface::StaticClass()))
		{
			INorvoTriggersInterface::Execute_TimecodeTriggered(Object, Trigger);
		}
	}
}
