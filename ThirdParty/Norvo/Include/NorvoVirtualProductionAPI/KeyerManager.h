#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"

namespace norvo
{
namespace Video
{

/**
 * Keyer units. Safe to call from several threads at once. A keyer is a TCP peer on port `KeyerPort` of its address that
 * answers the line "HELLO" with "OK <model>" (or "ERR <reason>").
 *
 * The keyers are the library's own configuration: when the manager is first used it connects, on a thread of the
 * library, the keyers named in the environment variable NORVO_KEYER_ADDRESSES (addresses separated by ",").
 */
class KeyerManager
{
public:
	static constexpr int KeyerPort = 47130;

	NORVO_API static KeyerManager* instance();

	KeyerManager(const KeyerManager&) = delete;
	KeyerManager& operator=(const KeyerManager&) = delete;

	/** Closes every keyer connection. */
	NORVO_API void disconnectAll();

private:
	struct State;

	KeyerManager();
	~KeyerManager();

	State* m_state;
};

} // namespace Video
} // namespace norvo
