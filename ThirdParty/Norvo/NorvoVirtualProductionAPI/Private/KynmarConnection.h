#pragma once

#include "LineChannel.h"
#include "NorvoInternal.h"
#include "NorvoVirtualProductionAPI/NorvoKynmar.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace norvo
{
namespace NorvoHardware
{

/** What a Kynmar reports and the library keeps, one entry per "GET" field of the device. */
enum class KynmarField
{
	Status,
	HardwareId,
	Version,
	CurrentLens,
	LensFiles,
	TcOffset,
	TcUdpChannel,
	AllDelay,
	RestServer,
	UpdatesCompleted,
	Count,
};

/**
 * The link to one device and the device's last known state.
 *
 * Until `startRefreshing` the creating thread talks to the device itself. From then on a thread of the device's own
 * owns the connection: it reads the device's state a few times a second and carries out the requests that callers
 * queue, one at a time. Reading the state therefore never waits on the network, and a device that stalls or floods its
 * connection holds up nobody but that thread.
 */
struct NORVO_INTERNAL NorvoKynmar::Connection
{
	Connection(const in_addr& address, int port);
	/** Only a connection that never became a device's is destroyed; it stops its thread first. */
	~Connection();

	/** Checks that a Kynmar answers, within `deadline`; through the device's thread once it refreshes. */
	bool greet(detail::Clock::time_point deadline, std::string& error);
	/** Reads every field once on the calling thread, within `deadline`; only before `startRefreshing`. */
	void refresh(detail::Clock::time_point deadline);
	void startRefreshing();

	/**
	 * The field's last known value. False, with the reason as the thread's last error, while the device does not
	 * answer, when it has not reported the field yet or when what it reported was not understood.
	 */
	bool readText(KynmarField field, NorvoString& text);
	bool readNumber(KynmarField field, double& value);

	/** Sends "SET <field> <value>" and waits for the answer, at most a second. Failures leave their reason as the last error. */
	bool store(const std::string& field, const std::string& value);
	/** Queues "UPDATE" without waiting for it; false, with the reason, while the device does not answer. */
	bool requestUpdate();

	const in_addr Address;
	const std::string AddressText;
	const int Port;

private:
	enum class Outcome
	{
		Answered,
		Refused,
		NotUnderstood,
		NoAnswer,
	};

	struct FieldState
	{
		bool bKnown = false;
		std::string Text;
		double Number = 0.0;
		/** Why the field is not known, when the device's answer was refused or not understood. */
		std::string Error;
	};

	struct Request
	{
		std::string Line;
		/** Whether a caller waits for the answer until `Deadline`; otherwise the request is sent whenever its turn comes. */
		bool bWaited = false;
		detail::Clock::time_point Deadline;
		/** The field the request sets, and the value it then has, so the state shows it at once. */
		KynmarField StoredField = KynmarField::Count;
		std::string StoredValue;

		bool bDone = false;
		Outcome Result = Outcome::NoAnswer;
		std::string Answer;
		std::string Error;
	};

	/** One request and its answer on the connection; only its owner calls it. */
	Outcome exchange(const std::string& line, detail::Clock::time_point deadline, std::string& answer, std::string& error);
	/** Queues a request and waits for it until its deadline (a little longer, so that the thread's own reason wins). */
	bool submit(const std::shared_ptr<Request>& request, std::string& answer, std::string& error);
	void recordField(KynmarField field, const std::string& answer, FieldState& state) const;
	void run();

	// Owned by the creating thread, then by the device's thread.
	detail::LineChannel Channel;

	std::mutex Mutex;
	std::condition_variable Wake;
	std::condition_variable Done;
	FieldState Fields[static_cast<int>(KynmarField::Count)];
	/** Whether the device answered its last exchange; while it does not, `LinkError` says why. */
	bool bAnswering = false;
	std::string LinkError;
	std::deque<std::shared_ptr<Request>> Requests;
	detail::Clock::time_point NextRefresh;
	bool bRefreshing = false;
	bool bStopping = false;
	std::thread Thread;
};

} // namespace NorvoHardware
} // namespace norvo
