#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"
#include "NorvoTrackingAPI/NorvoString.h"
#include "NorvoVirtualProductionAPI/NorvoVirtualProductionServerDelegate.h"

#include <stdint.h>

namespace norvo
{

/**
 * The multi-engine server: every engine of a stage runs one. It receives the commands other engines broadcast and sends
 * this engine's broadcasts to the engines its delegate names (`getIpAddresses`, asked at every send and receive).
 *
 * Wire format: one UDP datagram per command, the text "NVPS1 <command>" or "NVPS1 <command> <decimal argument>", for
 * example "NVPS1 selectCamera 2" or "NVPS1 triggerAnimation 97" (the key's byte). A peer may ask "NVPS1 timecode?"
 * and gets "NVPS1 timecode HH:MM:SS:FF <frames per second>". Datagrams from addresses the delegate does not name,
 * datagrams longer than 512 bytes and anything else that is not exactly such a command are ignored.
 *
 * The server binds the receive port on the address given with `setBindAddress`: the engine's own address, "0.0.0.0"
 * for every local address, or by default the loopback address 127.0.0.1, so that a server nobody configured is not
 * reachable from other machines. Several engines share one machine by each binding its own loopback address.
 */
class NORVO_API NorvoVirtualProductionServer
{
public:
	static NorvoVirtualProductionServer* instance();

	NorvoVirtualProductionServer(const NorvoVirtualProductionServer&) = delete;
	NorvoVirtualProductionServer& operator=(const NorvoVirtualProductionServer&) = delete;

	/**
	 * Binds `receivePort` (0: any free port, see `getReceivePort`) and starts serving `delegate` on a thread of the
	 * library; broadcasts go to `sendPort` of each engine. False, with the reason in `getLastErrorMessage`, when the
	 * port is taken, the bind address is not an IPv4 address, `sendPort` is 0, the delegate is null or the server
	 * already serves.
	 */
	bool start(NorvoVirtualProductionServerDelegate* delegate, uint16_t receivePort, uint16_t sendPort);
	/** Stops serving; once it returns the delegate is not called again. Harmless when not serving. */
	void stop();
	bool isRunning();

	/** The port the server receives on while it serves; 0 otherwise. */
	int getReceivePort();

	/** The address to bind at the next `start` ("" or null: 127.0.0.1; "0.0.0.0": every local address). */
	bool setBindAddress(const char* address);

	/** The reason of the last failed call on the calling thread. */
	bool getLastErrorMessage(NorvoString& message);

	// Each sends one command to every engine the delegate names: true when the server serves, the delegate names at
	// least one engine, and the command went out to every one of them.
	bool broadcastPlay();
	bool broadcastStop();
	bool broadcastStartRecord();
	bool broadcastStopRecord();
	bool broadcastSelectCamera(int cameraIndex);
	bool broadcastSelectLevel(int levelIndex);
	bool broadcastTriggerAnimation(char key);
	bool broadcastTriggerCustom(uint8_t value);
	bool broadcastTriggerCustomEight(uint64_t value);
	bool broadcastTriggerCustomInt(int value);

private:
	struct State;

	NorvoVirtualProductionServer();
	~NorvoVirtualProductionServer();

	State* m_state;
};

} // namespace norvo
