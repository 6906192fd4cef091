#include "Engine/SystemTimeTimecodeProvider.h"
#include "Misc/App.h"
#include <cmath>

USystemTimeTimecodeProvider::USystemTimeTimecodeProvider()
	: FrameRate(30, 1)
{
}

FQualifiedFrameTime USystemTimeTimecodeProvider::GenerateFrameTime(double Seconds, const FFrameRate& Rate, bool bFullFrame)
{
	// The engine clock reads the time of day, which starts again at midnight: so does the timecode.
	const double FramesPerDay = 86400.0 * (double)Rate.Numerator / (double)Rate.Denominator;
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
