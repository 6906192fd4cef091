#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"

namespace norvo
{

namespace detail
{
struct ValueTypeAccess;
}

/**
 * A video frame rate in frames per second.
 * The fractional broadcast rates (23.976, 29.97, 47.952, 59.94, ...: an integer rate times 1000/1001) count as drop-frame
 * rates, because the library counts their timecode the drop-frame way.
 */
class FrameRate
{
public:
	/** 30 frames per second. */
	NORVO_API FrameRate();
	NORVO_API FrameRate(float framesPerSecond);

	NORVO_API bool isDropFrame() const;

private:
	friend class Timecode;
	friend struct detail::ValueTypeAccess;

	/** Frames in one timecode second: the rate rounded up (30 for 29.97). At least 1. */
	int getFramesPerTimecodeSecond() const;

	float m_rate;
};

} // namespace norvo
