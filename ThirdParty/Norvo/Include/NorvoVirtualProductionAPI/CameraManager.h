#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"
#include "NorvoVirtualProductionAPI/NorvoCallbacks.h"

namespace norvo
{
namespace Video
{

enum class CameraType : int
{
	Arri = 0,
	Sony = 1,
};

/**
 * Production camera bodies. Safe to call from several threads at once.
 *
 * A camera body is a TCP peer on port `CameraPort` of its address. The library opens with one line
 * "HELLO <type> <no-timecode 0|1> <password>"; the camera answers "OK <model>\t<version>" or "ERR <reason>", then reports
 * each property change as a line "PROP <key>\t<value>". The library sends "RECORD 1" and "RECORD 0" to roll and stop.
 */
class CameraManager
{
public:
	static constexpr int CameraPort = 47120;

	NORVO_API static CameraManager* instance();

	CameraManager(const CameraManager&) = delete;
	CameraManager& operator=(const CameraManager&) = delete;

	/**
	 * Connects the camera at `address` on a thread of the library and returns at once (false, after a failing callback,
	 * when the arguments are unusable or the address is already connected). The callback runs exactly once on the library's
	 * thread. On success, the handler it returns receives every property the camera reports, on the library's thread,
	 * until the camera is disconnected; when the connection is lost it last receives "disconnect" with "true" when the
	 * camera stopped answering in time and "false" when it closed the connection.
	 */
	NORVO_API bool connectCamera(CameraType type, const char* address, const char* password, CameraConnectCallback callback, bool noTimecode);

	/**
	 * Closes the connection to the camera at `address`. Once it returns the camera's handler is not called again (unless
	 * it is called from within that handler). False when no camera is connected at that address.
	 */
	NORVO_API bool disconnectCamera(const char* address);

	/** Starts recording on every connected camera: true when there is one and every one was told. */
	NORVO_API bool rollRecord();
	/** Stops recording on every connected camera, as `rollRecord`. */
	NORVO_API bool stopRecord();

private:
	struct State;

	CameraManager();
	~CameraManager();

	State* m_state;
};

} // namespace Video
} // namespace norvo
