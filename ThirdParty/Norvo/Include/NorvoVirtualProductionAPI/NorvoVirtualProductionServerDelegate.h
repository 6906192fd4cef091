#pragma once

#include "NorvoTrackingAPI/NorvoString.h"
#include "NorvoTrackingAPI/Timecode.h"

#include <stdint.h>

namespace norvo
{

/**
 * What an engine implements to take part in the multi-engine server: the server calls these on its own thread, one at
 * a time, for every command another engine sent, and asks them for this engine's timecode and for the addresses of the
 * other engines. Header-only on purpose: the implementer's module carries the whole interface.
 */
class NorvoVirtualProductionServerDelegate
{
public:
	virtual void play() = 0;
	virtual void stop() = 0;
	virtual void startRecord() = 0;
	virtual void stopRecord() = 0;
	virtual void selectCamera(int cameraIndex) = 0;
	virtual void selectLevel(int levelIndex) = 0;
	virtual void triggerAnimation(char key) = 0;
	virtual void triggerCustom(uint8_t value) = 0;
	virtual void triggerCustomEight(uint64_t value) = 0;
	virtual void triggerCustomInt(int value) = 0;
	/** This engine's current timecode. */
	virtual Timecode getTimecode() = 0;
	/** The other engines' addresses, dotted IPv4 separated by ","; false when there are none. */
	virtual bool getIpAddresses(NorvoString& ipAddresses) = 0;

protected:
	// The server never owns its delegate, so it never deletes through this type.
	~NorvoVirtualProductionServerDelegate() = default;
};

} // namespace norvo
