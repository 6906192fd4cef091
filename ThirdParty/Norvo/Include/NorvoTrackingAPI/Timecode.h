#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"
#include "NorvoTrackingAPI/FrameRate.h"
#include "NorvoTrackingAPI/NorvoString.h"

namespace norvo
{

/** Hours, minutes, seconds and frames at a frame rate. A value type; all fields start at 0. */
class NORVO_API Timecode
{
public:
	Timecode();
	explicit Timecode(const FrameRate& rate);
	Timecode(int hours, int minutes, int seconds, int frames, const FrameRate& rate);

	int getHours() const;
	int getMinutes() const;
	int getSeconds() const;
	int getFrames() const;
	FrameRate getRate() const;

	/**
	 * Reads "HH:MM:SS:FF" or "HH:MM:SS;FF" (";" marks drop-frame counting; both are accepted at any rate).
	 * Minutes and seconds must be below 60 and frames below the rate's frames per timecode second.
	 * On failure returns false and leaves the timecode as it was.
	 */
	bool fromString(const NorvoString& text);
	bool fromString(const char* text);

	/** "HH:MM:SS:FF", with ";" before the frames at a drop-frame rate. */
	NorvoString toString() const;

	bool operator==(const Timecode& other) const;

private:
	int m_hours;
	int m_minutes;
	int m_seconds;
	int m_frames;
	FrameRate m_rate;
};

} // namespace norvo
