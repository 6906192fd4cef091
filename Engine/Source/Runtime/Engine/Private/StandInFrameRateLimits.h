#pragma once

#include "CoreMinimal.h"

/**
 * The fixed frame rates the frame loop can keep. Without a limit a broken rate stops the engine: an infinite one (a zero
 * denominator) makes each frame take no time, so the loop spins, and a tiny one makes a frame last for days.
 */
namespace StandInFrameRateLimits
{
	constexpr float MinFixedFrameRate = 1.f;
	constexpr float MaxFixedFrameRate = 1000.f;
	/** The engine's own rate, for when no rate that can run was ever set. */
	constexpr float DefaultFixedFrameRate = 30.f;

	inline bool IsRunnable(float FrameRate)
	{
		return FMath::IsFinite(FrameRate) && FrameRate >= MinFixedFrameRate && FrameRate <= MaxFixedFrameRate;
	}

	inline bool IsRunnable(const FFrameRate& FrameRate)
	{
		return FrameRate.IsValid() && FrameRate.Numerator > 0 && IsRunnable((float)FrameRate.AsDecimal());
	}
}
