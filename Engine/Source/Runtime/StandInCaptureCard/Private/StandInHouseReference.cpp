#include "StandInHouseReference.h"
#include "HAL/PlatformProcess.h"
#include "Misc/App.h"
#include "StandInEngineLoop.h"

bool FStandInHouseReference::FollowsMachineClock()
{
	const FStandInEngineLoop* Loop = FStandInEngineLoop::Get();
	return Loop && Loop->IsPacedInRealTime();
}

double FStandInHouseReference::GetSeconds()
{
	if (!FollowsMachineClock())
	{
		return FApp::GetCurrentTime();
	}
	// The machine's clock as the stage's time of day reads it (-StandInTimeOfDay presets it, as a sync generator).
	const FDateTime Now = FDateTime::Now() + FTimespan::FromSeconds(FStandInEngineLoop::Get()->GetTimeOfDayShift());
	if (!Midnight.IsSet())
	{
		// The engine clock starts at the machine's time of day and then lags it. Counted from the midnight of the
		// engine clock's day (yesterday's once the machine's clock passed midnight and the engine clock has not yet),
		// the house clock is where the engine clock would be had it never fallen behind, and goes on past midnight.
		const double TimeOfDay = Now.GetTimeOfDay().GetTotalSeconds();
		const double DaysBehind = FMath::Max(0.0, FMath::RoundToDouble((FApp::GetCurrentTime() - TimeOfDay) / 86400.0));
		Midnight = Now.GetDate() - FTimespan::FromDays(DaysBehind);
	}
	return (Now - Midnight.GetValue()).GetTotalSeconds();
}

void FStandInHouseReference::WaitUntil(double Seconds)
{
	if (!FollowsMachineClock())
	{
		return;
	}
	const double Remaining = Seconds - GetSeconds();
	if (Remaining > 0.0)
	{
		FPlatformProcess::Sleep((float)FMath::Min(Remaining, 1.0));
	}
}

void FStandInHouseReference::Reset()
{
	Midnight.Reset();
}
