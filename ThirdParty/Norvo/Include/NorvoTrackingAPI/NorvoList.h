#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"
#include "NorvoTrackingAPI/NorvoString.h"

namespace norvo
{

/** An ordered list of texts (addresses, file names) handed to the library. A value type. */
class NORVO_API NorvoList
{
public:
	NorvoList();
	NorvoList(const NorvoList& other);
	NorvoList& operator=(const NorvoList& other);
	~NorvoList();

	void add(const NorvoString& text);
	void add(const char* text);
	int size() const;
	/** The entry at `index`; an index outside 0 .. size() - 1 gives an empty text. */
	const NorvoString& at(int index) const;
	void clear();

private:
	struct Storage;
	Storage* m_storage;
};

} // namespace norvo
