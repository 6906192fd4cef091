#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"
#include "NorvoTrackingAPI/NorvoList.h"
#include "NorvoTrackingAPI/NorvoString.h"
#include "NorvoVirtualProductionAPI/NorvoCallbacks.h"

namespace norvo
{
namespace Video
{

enum class RecorderType : int
{
	HyperDeck = 0,
};

/**
 * The studio's disk recorders. Safe to call from several threads at once.
 *
 * A recorder is a TCP peer on port `RecorderPort` of its address that takes one command line and answers one line:
 * "record: name: <clip>" and "stop"; an answer starting with "200" accepts, any other answer is the refusal's reason.
 */
class RecorderManager
{
public:
	static constexpr int RecorderPort = 9993;

	NORVO_API static RecorderManager* instance();

	RecorderManager(const RecorderManager&) = delete;
	RecorderManager& operator=(const RecorderManager&) = delete;

	/**
	 * Adds the recorders at `addresses` (dotted IPv4; an address already known is tried again) and connects them on a
	 * thread of the library. The callback runs once per address with the outcome: the address on success, the address
	 * and the reason on failure. Returns false, with one failing callback, when `type` is not a known recorder type.
	 */
	NORVO_API bool connectAllRecorders(const NorvoList& addresses, ResultCallback callback, RecorderType type);

	/**
	 * Starts recording the clip `clipName` on every recorder, on the calling thread, each answer bounded by one second.
	 * The callback runs once per recorder. True when there is at least one recorder and every one accepted; with no
	 * recorder the callback runs once with the reason. A recorder whose connection was lost is reconnected first.
	 */
	NORVO_API bool recordAll(const char* clipName, ResultCallback callback);
	/** Stops recording on every recorder, as `recordAll` does. */
	NORVO_API bool stopAll(ResultCallback callback);

	/** Closes every recorder connection and forgets the recorders. */
	NORVO_API void disconnectAll();

private:
	struct State;

	RecorderManager();
	~RecorderManager();

	State* m_state;
};

} // namespace Video
} // namespace norvo
