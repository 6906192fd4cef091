#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"
#include "NorvoTrackingAPI/NorvoString.h"

namespace norvo
{

namespace detail
{
struct ValueTypeAccess;
}

/** An ordered list of texts (addresses, file names) handed to the library. */
class NorvoList
{
public:
	NORVO_API NorvoList();
	NORVO_API ~NorvoList();
	NorvoList(const NorvoList&) = delete;
	NorvoList& operator=(const NorvoList&) = delete;

	NORVO_API void add(const NorvoString& text);

private:
	friend struct detail::ValueTypeAccess;

	struct Storage;
	Storage* m_storage;
};

} // namespace norvo
