#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"

#include <stddef.h>

namespace norvo
{

namespace detail
{
struct ValueTypeAccess;
}

/**
 * An 8-bit, zero-terminated text that crosses the library boundary.
 *
 * Two ways to use it:
 * - as a value: built from a text, copied and assigned; assignment always keeps the whole text;
 * - as an answer buffer: built with a capacity (the number of characters it may hold, the terminating zero not
 *   counted) and handed to a library getter, which fills it and never writes beyond that capacity.
 *
 * Every member a caller reaches lives in the library or is written with those that do, so a caller that binds the
 * library late needs only its functions.
 */
class NorvoString
{
public:
	/** The text, or the empty text for null. */
	NORVO_API NorvoString(const char* text);
	/** An empty answer buffer that holds at most `capacity` characters. */
	NORVO_API explicit NorvoString(size_t capacity);
	NorvoString(const NorvoString& other)
		: NorvoString(other.c_str())
	{
	}
	NorvoString& operator=(const NorvoString& other)
	{
		return this == &other ? *this : *this = other.c_str();
	}
	/** Replaces the text with the whole of `text` (null counts as empty). */
	NORVO_API NorvoString& operator=(const char* text);
	NORVO_API ~NorvoString();

	/** The text, never null. */
	NORVO_API const char* c_str() const;

private:
	friend struct detail::ValueTypeAccess;

	void assign(const char* text, size_t count);
	void reserveExactly(size_t capacity);

	char* m_data;
	size_t m_length;
	size_t m_capacity;
};

} // namespace norvo
