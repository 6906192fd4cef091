#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"
#include "NorvoVirtualProductionAPI/NorvoVirtualProductionServerDelegate.h"

#include <stdint.h>

namespace norvo
{

/**
 * The multi-engine server: every engine of a stage runs one. It receives the commands other engines broadcast and sends
 * this engine's broadcasts to the engines its delegate names (`getIpAddresses`, asked at every send and receive).
 *
 * Wire format: one UDP datagram per command, the text "NVPS1 <command>" or "NVPS1 <command> <decimal argument>", for
 * example "NVPS1 selectCamera 2" or "NVPS1 triggerAnimation 97" (the key's byte). A peer may ask "NVPS1 timecode?" and
 * gets "NVPS1 timecode HH:MM:SS:FF <frames per second>". Datagrams from addresses the delegate does not name, datagrams
 * longer than 512 bytes and anything else that is not exactly such a command are dropped. The datagrams of each sender
 * that is not one of the engines are counted, and written to the standard error as one line per sender and minute.
 *
 * The address the server listens on is the library's own configuration, read at every `start`: the environment
 * variable NORVO_VP_SERVER_ADDRESS (a dotted IPv4 address; "0.0.0.0" for every local address), so that several engines
 * on one machine each listen on their own loopback address. Without it the server listens on the loopback address
 * 127.0.0.1, unless the delegate names an engine that is not on this machine: then on every local address.
 * Why a call failed is written to the standard error.
 */
class NorvoVirtualProductionServer
{
public:
	NORVO_API static NorvoVirtualProductionServer* instance();

	NorvoVirtualProductionServer(const NorvoVirtualProductionServer&) = delete;
	NorvoVirtualProductionServer& operator=(const NorvoVirtualProductionServer&) = delete;

	/**
	 * Binds `receivePort` and starts serving `delegate` on a thread of the library, which makes every call of the
	 * delegate; broadcasts go to `sendPort` of each engine. False when the port is taken, the configured address is not
	 * an IPv4 address, `sendPort` is 0, the delegate is null or the server already serves.
	 */
	NORVO_API bool start(NorvoVirtualProductionServerDelegate* delegate, uint16_t receivePort, uint16_t sendPort);
	/** Stops serving; once it returns the delegate is not called again. Harmless when not serving. */
	NORVO_API void stop();

	// Each sends one command to every engine the delegate names: true when the server serves, the delegate names at
	// least one engine, and the command went out to every one of them.
	NORVO_API bool broadcastPlay();
	NORVO_API bool broadcastStop();
	NORVO_API bool broadcastStartRecord();
	NORVO_API bool broadcastStopRecord();
	NORVO_API bool broadcastSelectCamera(int cameraIndex);
	NORVO_API bool broadcastSelectLevel(int levelIndex);
	NORVO_API bool broadcastTriggerAnimation(char key);
	NORVO_API bool broadcastTriggerCustom(uint8_t value);
	NORVO_API bool broadcastTriggerCustomEight(uint64_t value);
	NORVO_API bool broadcastTriggerCustomInt(int value);

private:
	struct State;

	NorvoVirtualProductionServer();
	~NorvoVirtualProductionServer();

	State* m_state;
};

} // namespace norvo
