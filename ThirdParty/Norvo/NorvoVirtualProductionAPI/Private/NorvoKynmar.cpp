#include "KynmarConnection.h"
#include "LastError.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

namespace norvo
{
namespace NorvoHardware
{

namespace
{
// Every exchange with a device is bounded so a vanished device cannot hold up its caller for long.
constexpr auto RequestTimeout = std::chrono::milliseconds(1000);

bool containsLineBreak(const std::string& text)
{
	return text.find_first_of("\r\n") != std::string::npos;
}
}

NorvoKynmar::Connection::Connection(const in_addr& address, int port)
	: Address(address)
	, AddressText(detail::formatIPv4(address))
	, Port(port)
{
}

bool NorvoKynmar::Connection::request(const std::string& line, std::string& answer, std::string& error)
{
	return request(line, detail::Clock::now() + RequestTimeout, answer, error);
}

bool NorvoKynmar::Connection::request(const std::string& line, detail::Clock::time_point deadline, std::string& answer, std::string& error)
{
	std::lock_guard<std::mutex> lock(Mutex);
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
			return false;
		}
		if (Channel.sendLine(line, reason) && Channel.readLine(reply, deadline, reason))
		{
			break;
		}
		Channel.close();
		if (!bReused || reason == "timed out")
		{
			error = "No Kynmar answered at " + AddressText + ": " + reason;
			return false;
		}
	}
	if (reply == "OK" || reply.compare(0, 3, "OK ") == 0)
	{
		answer = reply.size() > 3 ? reply.substr(3) : std::string();
		return true;
	}
	if (reply.compare(0, 4, "ERR ") == 0)
	{
		error = "Kynmar at " + AddressText + " refused: " + reply.substr(4);
	}
	else
	{
		Channel.close();
		error = "Kynmar at " + AddressText + " sent an answer that is not understood: \"" + reply + "\"";
	}
	return false;
}

bool NorvoKynmar::Connection::greet(detail::Clock::time_point deadline, std::string& error)
{
	std::string answer;
	if (!request("HELLO", deadline, answer, error))
	{
		return false;
	}
	if (answer.compare(0, 6, "KYNMAR") != 0)
	{
		error = "The device at " + AddressText + " is not a Kynmar (it answered \"" + answer + "\")";
		return false;
	}
	return true;
}

bool NorvoKynmar::Connection::fetchText(const char* field, NorvoString& text)
{
	std::string answer;
	std::string error;
	if (!request(std::string("GET ") + field, answer, error))
	{
		detail::setLastError(error);
		return false;
	}
	if (!text.fill(answer.c_str()))
	{
		detail::setLastError(std::string("The ") + field + " of Kynmar " + AddressText + " is longer than the "
			+ std::to_string(text.capacity()) + " characters the string can hold");
		return false;
	}
	return true;
}

bool NorvoKynmar::Connection::fetchNumber(const char* field, double& value)
{
	std::string answer;
	std::string error;
	if (!request(std::string("GET ") + field, answer, error))
	{
		detail::setLastError(error);
		return false;
	}
	char* end = nullptr;
	errno = 0;
	value = strtod(answer.c_str(), &end);
	if (answer.empty() || *end != 0 || errno != 0)
	{
		detail::setLastError("Kynmar " + AddressText + " reported " + field + " \"" + answer + "\", which is not a number");
		return false;
	}
	return true;
}

bool NorvoKynmar::Connection::store(const std::string& field, const std::string& value)
{
	if (containsLineBreak(value))
	{
		detail::setLastError("The " + field + " for Kynmar " + AddressText + " contains a line break");
		return false;
	}
	std::string answer;
	std::string error;
	if (!request("SET " + field + " " + value, answer, error))
	{
		detail::setLastError(error);
		return false;
	}
	return true;
}

NorvoKynmar::NorvoKynmar(Connection* connection)
	: m_connection(connection)
{
}

NorvoKynmar::~NorvoKynmar()
{
	delete m_connection;
}

int NorvoKynmar::getStatus()
{
	double status = 0.0;
	return m_connection->fetchNumber("status", status) ? static_cast<int>(status) : -1;
}

bool NorvoKynmar::getHardwareId(NorvoString& hardwareId)
{
	return m_connection->fetchText("hardwareId", hardwareId);
}

bool NorvoKynmar::getIpAddress(NorvoString& ipAddress)
{
	if (!ipAddress.fill(m_connection->AddressText.c_str()))
	{
		detail::setLastError("The address " + m_connection->AddressText + " is longer than the string can hold");
		return false;
	}
	return true;
}

bool NorvoKynmar::getVersion(NorvoString& version)
{
	return m_connection->fetchText("version", version);
}

bool NorvoKynmar::getCurrentLensFilename(NorvoString& filename)
{
	return m_connection->fetchText("currentLens", filename);
}

bool NorvoKynmar::getAvailableLensFilenames(NorvoString& filenames)
{
	return m_connection->fetchText("lensFiles", filenames);
}

bool NorvoKynmar::setCurrentLensFilename(const char* filename)
{
	if (!filename || !*filename)
	{
		detail::setLastError("No lens file name given for Kynmar " + m_connection->AddressText);
		return false;
	}
	return m_connection->store("currentLens", filename);
}

int NorvoKynmar::getTcOffset()
{
	double offset = 0.0;
	return m_connection->fetchNumber("tcOffset", offset) ? static_cast<int>(offset) : 0;
}

bool NorvoKynmar::setTcOffset(int offset)
{
	return m_connection->store("tcOffset", std::to_string(offset));
}

int NorvoKynmar::getTcUdpChannel()
{
	double channel = 0.0;
	return m_connection->fetchNumber("tcUdpChannel", channel) ? static_cast<int>(channel) : 0;
}

bool NorvoKynmar::setTcUdpChannel(int channel)
{
	return m_connection->store("tcUdpChannel", std::to_string(channel));
}

float NorvoKynmar::getAllDelay()
{
	double delay = 0.0;
	return m_connection->fetchNumber("allDelay", delay) ? static_cast<float>(delay) : 0.0f;
}

bool NorvoKynmar::setAllDelay(float delay)
{
	char text[64];
	snprintf(text, sizeof(text), "%.9g", static_cast<double>(delay));
	return m_connection->store("allDelay", text);
}

bool NorvoKynmar::setRecord(bool record)
{
	return m_connection->store("record", record ? "1" : "0");
}

bool NorvoKynmar::setJam(bool jam)
{
	return m_connection->store("jam", jam ? "1" : "0");
}

bool NorvoKynmar::getHasRestServerEnabled()
{
	double enabled = 0.0;
	return m_connection->fetchNumber("restServer", enabled) && enabled != 0.0;
}

int NorvoKynmar::getUpdatesCompleted()
{
	double completed = 0.0;
	return m_connection->fetchNumber("updatesCompleted", completed) && completed != 0.0 ? 1 : 0;
}

bool NorvoKynmar::update()
{
	std::string answer;
	std::string error;
	if (!m_connection->request("UPDATE", answer, error))
	{
		detail::setLastError(error);
		return false;
	}
	return true;
}

bool NorvoKynmar::autoConfigureNetwork(const char* address, int port)
{
	in_addr parsed{};
	if (!detail::parseIPv4(address, parsed) || port <= 0 || port > 65535)
	{
		detail::setLastError(std::string("Cannot point Kynmar ") + m_connection->AddressText + " at \"" + (address ? address : "")
			+ "\" port " + std::to_string(port) + ": not an IPv4 address and port");
		return false;
	}
	return m_connection->store("network", detail::formatIPv4(parsed) + " " + std::to_string(port));
}

} // namespace NorvoHardware
} // namespace norvo
