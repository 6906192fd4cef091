#include "Engine/SystemTimeTimecodeProvider.h"
#include "Misc/App.h"
#include <cmath>

USystemTimeTimecodeProvider::USystemTimeTimecodeProvider()
	: FrameRate(30, 1)
{
}

FQualifiedFrameTime USystemTimeTimecodeProvider::GenerateFrameTime(double Seconds, const FFrameRate& Rate, bool bFullFrame)
{
	// The engine clock counts its frames from the midnight of the day it started on, and the timecode starts again
	// after a day of its own labels. At the drop-frame rates that day is a few frames shorter than one of the clock
	// (2589408 frames of 29.97, where the clock's day holds 2589410.6), so the frames after 23:59:59;29 are the next
	// day's 00:00:00;00 on, each labelled as the frames before it count on: never a 24th hour, nor a label the clock's
	// midnight would give a second time.
	if (Rate.Numerator <= 0 || Rate.Denominator <= 0)
	{
		return FQualifiedFrameTime(FFrameTime(0), Rate);
	}
	const double FramesPerDay = (double)FTimecode(24, 0, 0, 0, FTimecode::UseDropFormatTimecode(Rate)).ToFrameNumber(Rate).Value;
	const double AllFrames = Seconds * (double)Rate.Numerator / (double)Rate.Denominator;
	const double Frames = AllFrames - FramesPerDay * std::floor(AllFrames / FramesPerDay);
	// Summed frame steps land a hair below a whole frame now and then; such a value means that frame.
	const double Nearest = std::round(Frames);
	const double Near = std::fabs(Frames - Nearest) < 1e-3 ? Nearest : Frames;
	const double Corrected = Near >= FramesPerDay ? Near - FramesPerDay : Near;
	const double Whole = std::floor(Corrected);
	const float SubFrame = bFullFrame ? 0.f : (float)(Corrected - Whole);
	return FQualifiedFrameTime(FFrameTime(FFrameNumber((int32)Whole), SubFrame), Rate);
}

void USystemTimeTimecodeProvider::FetchAndUpdate()
{
	if (State == ETimecodeProviderSynchronizationState::Synchronized)
	{
		CurrentFrameTime = GenerateFrameTime(FApp::GetCurrentTime(), FrameRate, bGenerateFullFrame);
	}
}

bool USystemTimeTimecodeProvider::FetchTimecode(FQualifiedFrameTime& OutFrameTime)
{
	if (State != ETimecodeProviderSynchronizationState::Synchronized)
	{
		return false;
	}
	OutFrameTime = GenerateFrameTime(FApp::GetCurrentTime(), FrameRate, bGenerateFullFrame);
	return true;
}

bool USystemTimeTimecodeProvider::Initialize(UEngine* InEngine)
{
	State = ETimecodeProviderSynchronizationState::Synchronized;
	CurrentFrameTime = GenerateFrameTime(FApp::GetCurrentTime(), FrameRate, bGenerateFullFrame);
	return true;
}

void USystemTimeTimecodeProvider::Shutdown(UEngine* InEngine)
{
	State = ETimecodeProviderSynchronizationState::Closed;
}
