#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"
#include "NorvoVirtualProductionAPI/NorvoCallbacks.h"

namespace norvo
{
namespace Video
{

/**
 * Keyer units. Safe to call from several threads at once. A keyer is a TCP peer on port `KeyerPort` of its address that
 * answers the line "HELLO" with "OK <model>" (or "ERR <reason>").
 */
class NORVO_API KeyerManager
{
public:
	static constexpr int KeyerPort = 47130;

	static KeyerManager* instance();

	KeyerManager(const KeyerManager&) = delete;
	KeyerManager& operator=(const KeyerManager&) = delete;

	/**
	 * Connects the keyer at `address` on a thread of the library; the callback runs once there with the outcome (the
	 * keyer's model on success, the reason on failure). An address already connected is connected again.
	 */
	bool connectKeyer(const char* address, ResultCallback callback);

	/** Closes every keyer connection. */
	void disconnectAll();

	int getConnectedKeyerCount();

private:
	struct State;

	KeyerManager();
	~KeyerManager();

	State* m_state;
};

} // namespace Video
} // namespace norvo
