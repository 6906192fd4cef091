#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"
#include "NorvoTrackingAPI/NorvoString.h"
#include "NorvoVirtualProductionAPI/NorvoCallbacks.h"
#include "NorvoVirtualProductionAPI/NorvoKynmar.h"
#include "NorvoVirtualProductionAPI/NorvoStopFlag.h"

namespace norvo
{
namespace NorvoHardware
{

/**
 * The process's Kynmar devices. Safe to call from several threads at once.
 *
 * Devices speak a line protocol over TCP port `KynmarPort` of their address (see NorvoKynmarSimulator for the peer).
 *
 * The device list (`getKynmarCount`, `getKynmarAtIndex`) holds the devices created by address, in creation order,
 * followed by the devices of the last finished discovery that were not created by address. Device objects are never
 * destroyed while the process runs: a device that leaves the list stays valid for whoever still holds it.
 *
 * Discovery asks every address of the discovery list, the library's own configuration (the environment variable
 * NORVO_KYNMAR_DISCOVERY_ADDRESSES, addresses separated by ",", read at every discovery), whether a Kynmar answers
 * there, half a second each. It fails when an address of the list is not an IPv4 address.
 */
class NorvoKynmarManager
{
public:
	static constexpr int KynmarPort = 47110;

	NORVO_API static NorvoKynmarManager* instance();

	NorvoKynmarManager(const NorvoKynmarManager&) = delete;
	NorvoKynmarManager& operator=(const NorvoKynmarManager&) = delete;

	/**
	 * Connects to the Kynmar at `address` (dotted IPv4) and checks that it answers as one, within one second.
	 * An address that already has a device gives that same device object again, once the device answered.
	 * On failure `outKynmar` is null and the reason is the calling thread's last error.
	 */
	NORVO_API bool createAndInitKynmar(NorvoKynmar*& outKynmar, const char* address);

	/** The reason of the calling thread's last failed call of this manager or of a device. */
	NORVO_API bool getLastErrorMessage(NorvoString& message);

	/**
	 * Starts a discovery on a thread of the library and returns at once. The callback runs once on that thread when the
	 * discovery has finished (true; the device list then holds what was found) or failed (false and the reason). A
	 * discovery abandoned through `stopDiscovery` calls nothing. While a discovery runs, another is refused: false,
	 * and the callback runs at once on the calling thread with the reason.
	 */
	NORVO_API bool discover(ResultCallback callback);

	NORVO_API int getKynmarCount();
	/** The device at `index` of the device list; null outside 0 .. count - 1. */
	NORVO_API NorvoKynmar* getKynmarAtIndex(int index);

	/**
	 * Set to true to abandon a running discovery: it stops between two addresses and reports nothing. A new
	 * `discover` clears it.
	 */
	StopFlag stopDiscovery;

private:
	struct State;

	NorvoKynmarManager();
	~NorvoKynmarManager();

	State* m_state;
};

} // namespace NorvoHardware
} // namespace norvo
