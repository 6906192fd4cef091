#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"
#include "NorvoTrackingAPI/NorvoString.h"

namespace norvo
{
namespace NorvoHardware
{

class NorvoKynmarManager;

/**
 * One Kynmar camera-tracking device. Objects are made and owned by `NorvoKynmarManager` and live until the process ends,
 * so a pointer to one never dangles.
 *
 * The library keeps each device's last known state, read again by a thread of the device's own about four times a
 * second (once a second while the device does not answer). Getters answer from that state at once and never wait on
 * the network, so they may be called every frame; "did not answer" in a getter means the device did not answer when
 * it was last asked, or what it reported there does not fit the getter's type (a number out of range is refused, never
 * clamped). A setter is one request to the device and its answer, bounded by one second; `update` is sent without
 * waiting. Requests to one device are sent one at a time, in the order they were made. A failed call leaves its reason
 * as the calling thread's last error (`NorvoKynmarManager::getLastErrorMessage`).
 *
 * Text getters fill the given string within its capacity and return true; they return false when the device did not
 * answer or the text does not fit (what fits is still written).
 */
class NorvoKynmar
{
public:
	NorvoKynmar(const NorvoKynmar&) = delete;
	NorvoKynmar& operator=(const NorvoKynmar&) = delete;

	/** The device's tracking status (0 to 15); -1 when the device did not answer. */
	NORVO_API int getStatus();
	NORVO_API bool getHardwareId(NorvoString& hardwareId);
	/** The address the device was reached at, in dotted form. Answered without asking the device. */
	NORVO_API bool getIpAddress(NorvoString& ipAddress);
	NORVO_API bool getVersion(NorvoString& version);
	NORVO_API bool getCurrentLensFilename(NorvoString& filename);
	/** The lens files stored on the device, separated by ",". */
	NORVO_API bool getAvailableLensFilenames(NorvoString& filenames);
	/** Selects one of the device's lens files; false when the device has no such file. */
	NORVO_API bool setCurrentLensFilename(const char* filename);

	/** Timecode offset in frames; 0 when the device did not answer. */
	NORVO_API int getTcOffset();
	NORVO_API bool setTcOffset(int offset);
	/** The UDP channel the device reads timecode from; 0 when the device did not answer. */
	NORVO_API int getTcUdpChannel();
	NORVO_API bool setTcUdpChannel(int channel);
	/** Delay applied to all outputs, in milliseconds; 0 when the device did not answer. */
	NORVO_API float getAllDelay();
	NORVO_API bool setAllDelay(float delay);

	/** Starts or stops recording of timecode on the device. */
	NORVO_API bool setRecord(bool record);
	/** Jams the device's timecode to its input (when `jam` is true). */
	NORVO_API bool setJam(bool jam);

	/** Whether the device serves its REST interface; false when it did not answer. */
	NORVO_API bool getHasRestServerEnabled();
	/** Not 0 when the device finished the updates asked of it so far; 0 when it did not, or did not answer. */
	NORVO_API int getUpdatesCompleted();
	/** Asks the device to refresh its state; queued without waiting. False when the device did not answer when last asked. */
	NORVO_API bool update();

	/** Points the device's tracking output at `address`:`port`. */
	NORVO_API bool autoConfigureNetwork(const char* address, int port);

private:
	friend class NorvoKynmarManager;
	struct Connection;

	explicit NorvoKynmar(Connection* connection);
	~NorvoKynmar();

	Connection* m_connection;
};

} // namespace NorvoHardware
} // namespace norvo
