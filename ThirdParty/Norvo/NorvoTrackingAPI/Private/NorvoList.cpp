#include "NorvoTrackingAPI/NorvoList.h"

#include <vector>

namespace norvo
{

// Kept out of the exported interface although nested in an exported class.
struct __attribute__((visibility("hidden"))) NorvoList::Storage
{
	std::vector<NorvoString> Items;
};

NorvoList::NorvoList()
	: m_storage(new Storage())
{
}

NorvoList::NorvoList(const NorvoList& other)
	: m_storage(new Storage(*other.m_storage))
{
}

NorvoList& NorvoList::operator=(const NorvoList& other)
{
	if (this != &other)
	{
		*m_storage = *other.m_storage;
	}
	return *this;
}

NorvoList::~NorvoList()
{
	delete m_storage;
}

void NorvoList::add(const NorvoString& text)
{
	m_storage->Items.push_back(text);
}

void NorvoList::add(const char* text)
{
	m_storage->Items.emplace_back(text);
}

int NorvoList::size() const
{
	return static_cast<int>(m_storage->Items.size());
}

const NorvoString& NorvoList::at(int index) const
{
	static const NorvoString OutOfRange;
	if (index < 0 || index >= size())
	{
		return OutOfRange;
	}
	return m_storage->Items[static_cast<size_t>(index)];
}

void NorvoList::clear()
{
	m_storage->Items.clear();
}

} // namespace norvo
