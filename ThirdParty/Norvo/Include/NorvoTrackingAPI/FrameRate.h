#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"

namespace norvo
{

/**
 * A video frame rate in frames per second.
 * The fractional broadcast rates (23.976, 29.97, 47.952, 59.94, ...: an integer rate times 1000/1001) count as drop-frame
 * rates, because the library counts their timecode the drop-frame way.
 */
class NORVO_API FrameRate
{
public:
	/** 30 frames per second. */
	FrameRate();
	FrameRate(float framesPerSecond);

	float getRate() const;
	bool isDropFrame() const;
	/** Frames in one timecode second: the rate rounded up (30 for 29.97). At least 1. */
	int getFramesPerTimecodeSecond() const;

	bool operator==(const FrameRate& other) const;

private:
	float m_rate;
};

} // namespace norvo
