#pragma once

// What the maker's libraries know of each other's value types beyond what they export: written inline, so that every
// library that uses it carries its own hidden copy and nothing of it joins the exported interface.
#include "NorvoTrackingAPI/FrameRate.h"
#include "NorvoTrackingAPI/NorvoList.h"
#include "NorvoTrackingAPI/NorvoString.h"
#include "NorvoTrackingAPI/Timecode.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace norvo
{

struct NorvoList::Storage
{
	std::vector<NorvoString> Items;
};

namespace detail
{

struct ValueTypeAccess
{
	static size_t length(const NorvoString& text)
	{
		return text.m_length;
	}

	static size_t capacity(const NorvoString& text)
	{
		return text.m_capacity;
	}

	/**
	 * Replaces the text with as much of `value` as the string's capacity allows, as an answer buffer is filled.
	 * False when the text had to be cut; the kept part is still stored.
	 */
	static bool fill(NorvoString& text, const char* value)
	{
		const size_t fullLength = value ? strlen(value) : 0;
		const size_t keptLength = fullLength < text.m_capacity ? fullLength : text.m_capacity;
		// A string without capacity points at the shared empty text, which is never written.
		if (text.m_capacity > 0)
		{
			if (keptLength > 0)
			{
				memmove(text.m_data, value, keptLength);
			}
			text.m_data[keptLength] = 0;
		}
		text.m_length = keptLength;
		return keptLength == fullLength;
	}

	static float rate(const FrameRate& frameRate)
	{
		return frameRate.m_rate;
	}

	static int size(const NorvoList& list)
	{
		return static_cast<int>(list.m_storage->Items.size());
	}

	/** The entry at `index`; null outside 0 .. size - 1. */
	static const NorvoString* at(const NorvoList& list, int index)
	{
		return index >= 0 && index < size(list) ? &list.m_storage->Items[static_cast<size_t>(index)] : nullptr;
	}

	/** "HH:MM:SS:FF", with ";" before the frames at a drop-frame rate. */
	static std::string toString(const Timecode& timecode)
	{
		char text[64];
		snprintf(text, sizeof(text), "%02d:%02d:%02d%c%02d", timecode.m_hours, timecode.m_minutes, timecode.m_seconds,
			timecode.m_rate.isDropFrame() ? ';' : ':', timecode.m_frames);
		return text;
	}
};

} // namespace detail
} // namespace norvo
