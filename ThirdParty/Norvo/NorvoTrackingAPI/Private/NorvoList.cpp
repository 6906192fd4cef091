#include "NorvoTrackingAPI/NorvoList.h"

#include "NorvoTrackingAPI/ValueTypeAccess.h"

namespace norvo
{

NorvoList::NorvoList()
	: m_storage(new Storage())
{
}

NorvoList::~NorvoList()
{
	delete m_storage;
}

void NorvoList::add(const NorvoString& text)
{
	m_storage->Items.push_back(text);
}

} // namespace norvo
