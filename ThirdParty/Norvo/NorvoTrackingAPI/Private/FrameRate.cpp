#include "NorvoTrackingAPI/FrameRate.h"

#include <math.h>

namespace norvo
{

namespace
{
// Rates are given as floats (29.97f is 29.9699993...), so comparisons allow a small slack.
constexpr double RateTolerance = 0.002;
}

FrameRate::FrameRate()
	: m_rate(30.0f)
{
}

FrameRate::FrameRate(float framesPerSecond)
	: m_rate(framesPerSecond)
{
}

bool FrameRate::isDropFrame() const
{
	const double rate = m_rate;
	if (!(rate > 0.0) || fabs(rate - round(rate)) < RateTolerance)
	{
		return false;
	}
	// An integer rate slowed by 1000/1001: 23.976, 29.97, 47.952, 59.94, 119.88.
	const double nominal = round(rate * 1.001);
	return nominal > 0.0 && fabs(rate - nominal * 1000.0 / 1001.0) < RateTolerance;
}

int FrameRate::getFramesPerTimecodeSecond() const
{
	const double rate = m_rate;
	if (!(rate > 0.0))
	{
		return 1;
	}
	const int frames = static_cast<int>(ceil(rate - RateTolerance));
	return frames < 1 ? 1 : frames;
}

} // namespace norvo
