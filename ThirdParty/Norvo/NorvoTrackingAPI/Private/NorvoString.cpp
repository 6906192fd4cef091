#include "NorvoTrackingAPI/NorvoString.h"

#include <stdlib.h>
#include <string.h>

namespace norvo
{

namespace
{
// Every string points at text, even before it owns storage, so c_str never returns null.
char EmptyText[1] = {0};
}

NorvoString::NorvoString(const char* text)
	: m_data(EmptyText)
	, m_length(0)
	, m_capacity(0)
{
	assign(text, text ? strlen(text) : 0);
}

NorvoString::NorvoString(size_t capacity)
	: m_data(EmptyText)
	, m_length(0)
	, m_capacity(0)
{
	reserveExactly(capacity);
}

NorvoString& NorvoString::operator=(const char* text)
{
	assign(text, text ? strlen(text) : 0);
	return *this;
}

NorvoString::~NorvoString()
{
	if (m_data != EmptyText)
	{
		free(m_data);
	}
}

const char* NorvoString::c_str() const
{
	return m_data;
}

void NorvoString::assign(const char* text, size_t count)
{
	if (!text)
	{
		count = 0;
	}
	if (count > m_capacity)
	{
		// A longer text never comes from this string itself, so the old storage may go.
		reserveExactly(count);
	}
	// memmove: the text may be a part of this string.
	if (count > 0)
	{
		memmove(m_data, text, count);
	}
	m_length = count;
	if (m_data != EmptyText)
	{
		m_data[m_length] = 0;
	}
}

void NorvoString::reserveExactly(size_t capacity)
{
	if (capacity == 0 || (capacity <= m_capacity && m_data != EmptyText))
	{
		return;
	}
	char* data = static_cast<char*>(malloc(capacity + 1));
	if (!data)
	{
		abort();
	}
	memcpy(data, m_data, m_length);
	data[m_length] = 0;
	if (m_data != EmptyText)
	{
		free(m_data);
	}
	m_data = data;
	m_capacity = capacity;
}

} // namespace norvo
