#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"

#include <stddef.h>

namespace norvo
{

/**
 * An 8-bit, zero-terminated text that crosses the library boundary.
 *
 * Two ways to use it:
 * - as a value: built from a text, copied and assigned; assignment always keeps the whole text;
 * - as an answer buffer: built with a capacity (the number of characters it may hold, the terminating zero not
 *   counted) and handed to a library getter, which fills it with `fill` and never writes beyond that capacity.
 *
 * Every member lives in the library, so a caller that binds the library late needs only its functions.
 */
class NORVO_API NorvoString
{
public:
	NorvoString();
	NorvoString(const char* text);
	explicit NorvoString(size_t capacity);
	NorvoString(const NorvoString& other);
	NorvoString& operator=(const NorvoString& other);
	NorvoString& operator=(const char* text);
	~NorvoString();

	/** The text, never null. */
	const char* c_str() const;
	size_t length() const;
	bool empty() const;
	/** The most characters `fill` will write. Grows when a longer text is assigned. */
	size_t capacity() const;

	/** Replaces the text with the whole of `text` (null counts as empty). */
	void assign(const char* text);
	void assign(const char* text, size_t count);

	/**
	 * Replaces the text with as much of `text` as the capacity allows.
	 * Returns false when the text had to be cut; the kept part is still stored.
	 */
	bool fill(const char* text);

	void clear();

	bool operator==(const NorvoString& other) const;
	bool operator!=(const NorvoString& other) const;

private:
	void reserveExactly(size_t capacity);

	char* m_data;
	size_t m_length;
	size_t m_capacity;
};

} // namespace norvo
