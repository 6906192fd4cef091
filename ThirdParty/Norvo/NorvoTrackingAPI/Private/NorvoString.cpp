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

NorvoString::NorvoString()
	: m_data(EmptyText)
	, m_length(0)
	, m_capacity(0)
{
}

NorvoString::NorvoString(const char* text)
	: NorvoString()
{
	assign(text);
}

NorvoString::NorvoString(size_t capacity)
	: NorvoString()
{
	reserveExactly(capacity);
}

NorvoString::NorvoString(const NorvoString& other)
	: NorvoString()
{
	reserveExactly(other.m_capacity);
	assign(other.m_data, other.m_length);
}

NorvoString& NorvoString::operator=(const NorvoString& other)
{
	if (this != &other)
	{
		assign(other.m_data, other.m_length);
	}
	return *this;
}

NorvoString& NorvoString::operator=(const char* text)
{
	assign(text);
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

size_t NorvoString::length() const
{
	return m_length;
}

bool NorvoString::empty() const
{
	return m_length == 0;
}

size_t NorvoString::capacity() const
{
	return m_capacity;
}

void NorvoString::assign(const char* text)
{
	assign(text, text ? strlen(text) : 0);
}

void NorvoString::assign(const char* text, size_t count)
{
	if (!text)
	{
		count = 0;
	}
	if (count > m_capacity)
	{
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

bool NorvoString::fill(const char* text)
{
	const size_t fullLength = text ? strlen(text) : 0;
	const size_t keptLength = fullLength < m_capacity ? fullLength : m_capacity;
	if (m_capacity > 0)
	{
		if (keptLength > 0)
		{
			memmove(m_data, text, keptLength);
		}
		m_data[keptLength] = 0;
	}
	m_length = keptLength;
	return keptLength == fullLength;
}

void NorvoString::clear()
{
	m_length = 0;
	if (m_data != EmptyText)
	{
		m_data[0] = 0;
	}
}

bool NorvoString::operator==(const NorvoString& other) const
{
	return m_length == other.m_length && memcmp(m_data, other.m_data, m_length) == 0;
}

bool NorvoString::operator!=(const NorvoString& other) const
{
	return !(*this == other);
}

void NorvoString::reserveExactly(size_t capacity)
{
	if (capacity <= m_capacity && m_data != EmptyText)
	{
		return;
	}
	if (capacity == 0)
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
