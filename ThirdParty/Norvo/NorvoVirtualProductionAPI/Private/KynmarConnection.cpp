#include "KynmarConnection.h"

#include "DeviceAnswer.h"
#include "LastError.h"
#include "NorvoTrackingAPI/ValueTypeAccess.h"

namespace norvo
{
namespace NorvoHardware
{

namespace
{
// Every exchange with a device is bounded so a vanished device cannot hold up its caller for long.
constexpr auto RequestTimeout = std::chrono::milliseconds(1000);
// How often the state of a device that answers is read again: several times between two of the plugin's refreshes.
constexpr auto RefreshInterval = std::chrono::milliseconds(250);
// A device that does not answer is tried again less often.
constexpr auto RetryInterval = std::chrono::milliseconds(1000);
// A waiting caller gives the device's thread this much beyond the deadline to report its own reason.
constexpr auto ReportGrace = std::chrono::milliseconds(100);

struct FieldInfo
{
	const char* Name;
	bool bNumber;
	/** How a number field's value must look; text fields take any text. */
	detail::DeviceNumberKind Kind;
};

const FieldInfo Fields[] = {
	{"status", true, detail::DeviceNumberKind::Integer},
	{"hardwareId", false, detail::DeviceNumberKind::Flag},
	{"version", false, detail::DeviceNumberKind::Flag},
	{"currentLens", false, detail::DeviceNumberKind::Flag},
	{"lensFiles", false, detail::DeviceNumberKind::Flag},
	{"tcOffset", true, detail::DeviceNumberKind::Integer},
	{"tcUdpChannel", true, detail::DeviceNumberKind::Integer},
	{"allDelay", true, detail::DeviceNumberKind::Float},
	{"restServer", true, detail::DeviceNumberKind::Flag},
	{"updatesCompleted", true, detail::DeviceNumberKind::Flag},
};
static_assert(sizeof(Fields) / sizeof(Fields[0]) == static_cast<size_t>(KynmarField::Count), "one entry per field");

const FieldInfo& info(KynmarField field)
{
	return Fields[static_cast<int>(field)];
}

KynmarField findField(const std::string& name)
{
	for (int index = 0; index < static_cast<int>(KynmarField::Count); ++index)
	{
		if (name == Fields[index].Name)
		{
			return static_cast<KynmarField>(index);
		}
	}
	return KynmarField::Count;
}

/** A peer's text inside an error message: short enough for a log line whatever the peer sent. */
std::string quote(const std::string& text)
{
	constexpr size_t Shown = 80;
	return "\"" + (text.size() > Shown ? text.substr(0, Shown) + "..." : text) + "\"";
}
}

NorvoKynmar::Connection::Connection(const in_addr& address, int port)
	: Address(address)
	, AddressText(detail::formatIPv4(address))
	, Port(port)
{
}

NorvoKynmar::Connection::~Connection()
{
	{
		std::lock_guard<std::mutex> lock(Mutex);
		bStopping = true;
	}
	Wake.notify_all();
	if (Thread.joinable())
	{
		Thread.join();
	}
}

NorvoKynmar::Connection::Outcome NorvoKynmar::Connection::exchange(const std::string& line, detail::Clock::time_point deadline, std::string& answer, std::string& error)
{
	std::string reply;
	std::string reason;
	// A connection kept from earlier may have been closed by the device since; such a request is tried once more on a
	// fresh connection. A request that got no answer in time is not repeated: the device may have acted on it.
	for (int attempt = 0; attempt < 2; ++attempt)
	{
		const bool bReused = Channel.isOpen();
		if (!bReused && !Channel.connect(Address, Port, deadline, reason))
		{
			error = "No Kynmar answered at " + AddressText + ": " + reason;
			return Outcome::NoAnswer;
		}
		if (Channel.discardUnasked(reason) && Channel.sendLine(line, deadline, reason) && Channel.readLine(reply, deadline, reason))
		{
			break;
		}
		Channel.close();
		if (!bReused || reason != "connection closed")
		{
			error = "No Kynmar answered at " + AddressText + ": " + reason;
			return Outcome::NoAnswer;
		}
	}
	const detail::DeviceAnswer parsed = detail::parseDeviceAnswer(reply.data(), reply.size());
	switch (parsed.Result)
	{
		case detail::DeviceAnswer::Kind::Ok:
			answer = parsed.Text;
			return Outcome::Answered;
		case detail::DeviceAnswer::Kind::Refused:
			error = "Kynmar at " + AddressText + " refused: " + parsed.Text;
			return Outcome::Refused;
		case detail::DeviceAnswer::Kind::NotUnderstood:
			break;
	}
	// Whatever else the device sends on this connection may belong to this answer: start afresh.
	Channel.close();
	error = "Kynmar at " + AddressText + " sent an answer that is not understood: " + quote(reply);
	return Outcome::NotUnderstood;
}

bool NorvoKynmar::Connection::greet(detail::Clock::time_point deadline, std::string& error)
{
	std::string answer;
	bool bRefreshingNow = false;
	{
		std::lock_guard<std::mutex> lock(Mutex);
		bRefreshingNow = bRefreshing;
	}
	if (bRefreshingNow)
	{
		auto request = std::make_shared<Request>();
		request->Line = "HELLO";
		request->bWaited = true;
		request->Deadline = deadline;
		if (!submit(request, answer, error))
		{
			return false;
		}
	}
	else if (exchange("HELLO", deadline, answer, error) != Outcome::Answered)
	{
		return false;
	}
	if (answer.compare(0, 6, "KYNMAR") != 0)
	{
		error = "The device at " + AddressText + " is not a Kynmar (it answered " + quote(answer) + ")";
		return false;
	}
	return true;
}

void NorvoKynmar::Connection::recordField(KynmarField field, const std::string& answer, FieldState& state) const
{
	const FieldInfo& fieldInfo = info(field);
	state = FieldState();
	if (!fieldInfo.bNumber)
	{
		state.bKnown = true;
		state.Text = answer;
		return;
	}
	double value = 0.0;
	const detail::DeviceNumberCheck check = detail::parseDeviceNumber(answer.data(), answer.size(), fieldInfo.Kind, value);
	if (check != detail::DeviceNumberCheck::Valid)
	{
		state.Error = "Kynmar " + AddressText + " reported " + fieldInfo.Name + " " + quote(answer) + ", which "
			+ detail::describeDeviceNumberCheck(check);
		return;
	}
	state.bKnown = true;
	state.Number = value;
}

void NorvoKynmar::Connection::refresh(detail::Clock::time_point deadline)
{
	FieldState fresh[static_cast<int>(KynmarField::Count)];
	int answered = 0;
	std::string linkError;
	for (; answered < static_cast<int>(KynmarField::Count); ++answered)
	{
		const KynmarField field = static_cast<KynmarField>(answered);
		std::string answer;
		std::string error;
		const Outcome outcome = exchange(std::string("GET ") + info(field).Name, deadline, answer, error);
		if (outcome == Outcome::NoAnswer)
		{
			linkError = error;
			break;
		}
		if (outcome == Outcome::Answered)
		{
			recordField(field, answer, fresh[answered]);
		}
		else
		{
			fresh[answered].Error = error;
		}
	}

	std::lock_guard<std::mutex> lock(Mutex);
	for (int index = 0; index < answered; ++index)
	{
		Fields[index] = fresh[index];
	}
	bAnswering = linkError.empty();
	LinkError = linkError;
}

void NorvoKynmar::Connection::startRefreshing()
{
	std::lock_guard<std::mutex> lock(Mutex);
	if (bRefreshing)
	{
		return;
	}
	bRefreshing = true;
	NextRefresh = detail::Clock::now() + (bAnswering ? RefreshInterval : std::chrono::milliseconds(0));
	Thread = std::thread([this] { run(); });
}

void NorvoKynmar::Connection::run()
{
	std::unique_lock<std::mutex> lock(Mutex);
	while (!bStopping)
	{
		if (Requests.empty())
		{
			if (detail::Clock::now() < NextRefresh)
			{
				Wake.wait_until(lock, NextRefresh);
				continue;
			}
			lock.unlock();
			refresh(detail::Clock::now() + RequestTimeout);
			lock.lock();
			NextRefresh = detail::Clock::now() + (bAnswering ? RefreshInterval : RetryInterval);
			continue;
		}

		const std::shared_ptr<Request> request = Requests.front();
		Requests.pop_front();
		if (request->bWaited && detail::Clock::now() >= request->Deadline)
		{
			// Its caller has given up: the device never sees it.
			request->Error = "No Kynmar answered at " + AddressText + ": timed out";
			request->bDone = true;
			Done.notify_all();
			continue;
		}
		lock.unlock();
		const detail::Clock::time_point deadline = request->bWaited ? request->Deadline : detail::Clock::now() + RequestTimeout;
		std::string answer;
		std::string error;
		const Outcome outcome = exchange(request->Line, deadline, answer, error);
		lock.lock();
		if (outcome == Outcome::NoAnswer)
		{
			bAnswering = false;
			LinkError = error;
		}
		else if (outcome == Outcome::Answered)
		{
			if (request->StoredField != KynmarField::Count)
			{
				recordField(request->StoredField, request->StoredValue, Fields[static_cast<int>(request->StoredField)]);
			}
			// What the device did may show in other fields too: read them soon.
			NextRefresh = detail::Clock::now();
		}
		request->Result = outcome;
		request->Answer = answer;
		request->Error = error;
		request->bDone = true;
		Done.notify_all();
	}
}

bool NorvoKynmar::Connection::submit(const std::shared_ptr<Request>& request, std::string& answer, std::string& error)
{
	std::unique_lock<std::mutex> lock(Mutex);
	Requests.push_back(request);
	Wake.notify_all();
	if (!Done.wait_until(lock, request->Deadline + ReportGrace, [&] { return request->bDone; }))
	{
		error = "No Kynmar answered at " + AddressText + ": timed out";
		return false;
	}
	answer = request->Answer;
	error = request->Error;
	return request->Result == Outcome::Answered;
}

bool NorvoKynmar::Connection::readText(KynmarField field, NorvoString& text)
{
	std::string value;
	{
		std::lock_guard<std::mutex> lock(Mutex);
		const FieldState& state = Fields[static_cast<int>(field)];
		if (!bAnswering)
		{
			detail::setLastError(LinkError);
			return false;
		}
		if (!state.bKnown)
		{
			detail::setLastError(state.Error.empty() ? "Kynmar " + AddressText + " has not reported its " + info(field).Name + " yet" : state.Error);
			return false;
		}
		value = state.Text;
	}
	if (!detail::ValueTypeAccess::fill(text, value.c_str()))
	{
		detail::setLastError(std::string("The ") + info(field).Name + " of Kynmar " + AddressText + " is longer than the "
			+ std::to_string(detail::ValueTypeAccess::capacity(text)) + " characters the string can hold");
		return false;
	}
	return true;
}

bool NorvoKynmar::Connection::readNumber(KynmarField field, double& value)
{
	std::lock_guard<std::mutex> lock(Mutex);
	const FieldState& state = Fields[static_cast<int>(field)];
	if (!bAnswering)
	{
		detail::setLastError(LinkError);
		return false;
	}
	if (!state.bKnown)
	{
		detail::setLastError(state.Error.empty() ? "Kynmar " + AddressText + " has not reported its " + info(field).Name + " yet" : state.Error);
		return false;
	}
	value = state.Number;
	return true;
}

bool NorvoKynmar::Connection::store(const std::string& field, const std::string& value)
{
	if (value.find_first_of("\r\n") != std::string::npos)
	{
		detail::setLastError("The " + field + " for Kynmar " + AddressText + " contains a line break");
		return false;
	}
	auto request = std::make_shared<Request>();
	request->Line = "SET " + field + " " + value;
	request->bWaited = true;
	request->Deadline = detail::Clock::now() + RequestTimeout;
	request->StoredField = findField(field);
	request->StoredValue = value;
	std::string answer;
	std::string error;
	if (!submit(request, answer, error))
	{
		detail::setLastError(error);
		return false;
	}
	return true;
}

bool NorvoKynmar::Connection::requestUpdate()
{
	std::lock_guard<std::mutex> lock(Mutex);
	if (!bAnswering)
	{
		detail::setLastError(LinkError);
		return false;
	}
	// One waiting update asks for everything a second one would.
	for (const std::shared_ptr<Request>& queued : Requests)
	{
		if (queued->Line == "UPDATE")
		{
			return true;
		}
	}
	auto request = std::make_shared<Request>();
	request->Line = "UPDATE";
	Requests.push_back(request);
	Wake.notify_all();
	return true;
}

} // namespace NorvoHardware
} // namespace norvo
