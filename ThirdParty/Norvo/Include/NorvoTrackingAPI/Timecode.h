#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"
#include "NorvoTrackingAPI/FrameRate.h"
#include "NorvoTrackingAPI/NorvoString.h"

namespace norvo
{

namespace detail
{
struct ValueTypeAccess;
}

/** Hours, minutes, seconds and frames at a frame rate. A value type. */
class Timecode
{
public:
	/** 00:00:00:00 at `rate`. */
	NORVO_API explicit Timecode(const FrameRate& rate);
	NORVO_API Timecode(int hours, int minutes, int seconds, int frames, const FrameRate& rate);

	NORVO_API int getHours() const;
	NORVO_API int getMinutes() const;
	NORVO_API int getSeconds() const;
	NORVO_API int getFrames() const;
	NORVO_API FrameRate getRate() const;

	/**
	 * Reads "HH:MM:SS:FF" or "HH:MM:SS;FF" (";" marks drop-frame counting; both are accepted at any rate).
	 * Minutes and seconds must be below 60 and frames below the rate's frames per timecode second.
	 * On failure returns false and leaves the timecode as it was.
	 */
	NORVO_API bool fromString(const NorvoString& text);

private:
	friend struct detail::ValueTypeAccess;

	int m_hours;
	int m_minutes;
	int m_seconds;
	int m_frames;
	FrameRate m_rate;
};

} // namespace norvo
