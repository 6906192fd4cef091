#include "NorvoTrackingAPI/Timecode.h"

#include <ctype.h>
#include <stdio.h>

namespace norvo
{

Timecode::Timecode(const FrameRate& rate)
	: Timecode(0, 0, 0, 0, rate)
{
}

Timecode::Timecode(int hours, int minutes, int seconds, int frames, const FrameRate& rate)
	: m_hours(hours)
	, m_minutes(minutes)
	, m_seconds(seconds)
	, m_frames(frames)
	, m_rate(rate)
{
}

int Timecode::getHours() const
{
	return m_hours;
}

int Timecode::getMinutes() const
{
	return m_minutes;
}

int Timecode::getSeconds() const
{
	return m_seconds;
}

int Timecode::getFrames() const
{
	return m_frames;
}

FrameRate Timecode::getRate() const
{
	return m_rate;
}

namespace
{
// Reads exactly two decimal digits; the fields of a timecode text are always written with two.
bool readTwoDigits(const char*& cursor, int& value)
{
	if (!isdigit(static_cast<unsigned char>(cursor[0])) || !isdigit(static_cast<unsigned char>(cursor[1])))
	{
		return false;
	}
	value = (cursor[0] - '0') * 10 + (cursor[1] - '0');
	cursor += 2;
	return true;
}
}

bool Timecode::fromString(const NorvoString& text)
{
	const char* cursor = text.c_str();
	int hours = 0;
	int minutes = 0;
	int seconds = 0;
	int frames = 0;
	if (!readTwoDigits(cursor, hours) || *cursor++ != ':'
		|| !readTwoDigits(cursor, minutes) || *cursor++ != ':'
		|| !readTwoDigits(cursor, seconds))
	{
		return false;
	}
	const char frameSeparator = *cursor++;
	if ((frameSeparator != ':' && frameSeparator != ';') || !readTwoDigits(cursor, frames) || *cursor != 0)
	{
		return false;
	}
	if (minutes >= 60 || seconds >= 60 || frames >= m_rate.getFramesPerTimecodeSecond())
	{
		return false;
	}
	m_hours = hours;
	m_minutes = minutes;
	m_seconds = seconds;
	m_frames = frames;
	return true;
}

} // namespace norvo
