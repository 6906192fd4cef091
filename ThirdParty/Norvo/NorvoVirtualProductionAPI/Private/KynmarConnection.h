#pragma once

#include "LineChannel.h"
#include "NorvoInternal.h"
#include "NorvoVirtualProductionAPI/NorvoKynmar.h"

#include <mutex>
#include <string>

namespace norvo
{
namespace NorvoHardware
{

/**
 * The link to one device: one TCP connection, opened on first use and again after it broke. Requests on it take turns.
 */
struct NORVO_INTERNAL NorvoKynmar::Connection
{
	Connection(const in_addr& address, int port);

	/**
	 * Sends one request and reads its answer. An "OK" answer gives true and its text in `answer`; an "ERR" answer or a
	 * broken link gives false and the reason in `error`, which names the device.
	 */
	bool request(const std::string& line, detail::Clock::time_point deadline, std::string& answer, std::string& error);
	bool request(const std::string& line, std::string& answer, std::string& error);

	/** Checks that a Kynmar answers, within `deadline`. */
	bool greet(detail::Clock::time_point deadline, std::string& error);

	/** One text field into `text`, within its capacity. Failures leave their reason as the thread's last error. */
	bool fetchText(const char* field, NorvoString& text);
	bool fetchNumber(const char* field, double& value);
	bool store(const std::string& field, const std::string& value);

	const in_addr Address;
	const std::string AddressText;
	const int Port;

private:
	std::mutex Mutex;
	detail::LineChannel Channel;
};

} // namespace NorvoHardware
} // namespace norvo
