/*
 * Implements the device handle as thin calls on its Connection: getters read the state the
 * connection last received, and setters send a field name and value text formatted here through
 * store. The handle owns the connection and deletes it with itself. Numeric getters return a fixed
 * fallback when the field is unknown, -1 for the status and 0 or false otherwise, so callers who
 * must tell an unknown value from a real one check the last error.
 */
#include "KynmarConnection.h"
#include "LastError.h"
#include "NorvoTrackingAPI/ValueTypeAccess.h"

#include <stdio.h>

namespace norvo
{
namespace NorvoHardware
{

NorvoKynmar::NorvoKynmar(Connection* connection)
	: m_connection(connection)
{
}

NorvoKynmar::~NorvoKynmar()
{
	delete m_connection;
}

// The numbers of the state were checked against their types when they arrived, so the conversions below are exact.

int NorvoKynmar::getStatus()
{
	double status = 0.0;
	// -1 tells an unknown status apart from any reported one.
	return m_connection->readNumber(KynmarField::Status, status) ? static_cast<int>(status) : -1;
}

bool NorvoKynmar::getHardwareId(NorvoString& hardwareId)
{
	return m_connection->readText(KynmarField::HardwareId, hardwareId);
}

bool NorvoKynmar::getIpAddress(NorvoString& ipAddress)
{
	// A fill failure is reported as the address being too long for the string.
	if (!detail::ValueTypeAccess::fill(ipAddress, m_connection->AddressText.c_str()))
	{
		detail::setLastError("The address " + m_connection->AddressText + " is longer than the string can hold");
		return false;
	}
	return true;
}

bool NorvoKynmar::getVersion(NorvoString& version)
{
	return m_connection->readText(KynmarField::Version, version);
}

bool NorvoKynmar::getCurrentLensFilename(NorvoString& filename)
{
	return m_connection->readText(KynmarField::CurrentLens, filename);
}

bool NorvoKynmar::getAvailableLensFilenames(NorvoString& filenames)
{
	return m_connection->readText(KynmarField::LensFiles, filenames);
}

bool NorvoKynmar::setCurrentLensFilename(const char* filename)
{
	// Null and empty names are refused without contacting the device.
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
	// An unknown offset reads as 0, the same as a reported offset of 0.
	return m_connection->readNumber(KynmarField::TcOffset, offset) ? static_cast<int>(offset) : 0;
}

bool NorvoKynmar::setTcOffset(int offset)
{
	return m_connection->store("tcOffset", std::to_string(offset));
}

int NorvoKynmar::getTcUdpChannel()
{
	double channel = 0.0;
	return m_connection->readNumber(KynmarField::TcUdpChannel, channel) ? static_cast<int>(channel) : 0;
}

bool NorvoKynmar::setTcUdpChannel(int channel)
{
	return m_connection->store("tcUdpChannel", std::to_string(channel));
}

float NorvoKynmar::getAllDelay()
{
	double delay = 0.0;
	return m_connection->readNumber(KynmarField::AllDelay, delay) ? static_cast<float>(delay) : 0.0f;
}

bool NorvoKynmar::setAllDelay(float delay)
{
	char text[64];
	// Nine significant digits let a float round-trip exactly: 0.1f is sent as "0.100000001".
	snprintf(text, sizeof(text), "%.9g", static_cast<double>(delay));
	return m_connection->store("allDelay", text);
}

bool NorvoKynmar::setRecord(bool record)
{
	// Booleans are sent as "1" and "0".
	return m_connection->store("record", record ? "1" : "0");
}

bool NorvoKynmar::setJam(bool jam)
{
	return m_connection->store("jam", jam ? "1" : "0");
}

bool NorvoKynmar::getHasRestServerEnabled()
{
	double enabled = 0.0;
	// An unknown field reads as disabled.
	return m_connection->readNumber(KynmarField::RestServer, enabled) && enabled != 0.0;
}

int NorvoKynmar::getUpdatesCompleted()
{
	double completed = 0.0;
	// Any nonzero count reads as 1, so this reports only whether updates completed.
	return m_connection->readNumber(KynmarField::UpdatesCompleted, completed) && completed != 0.0 ? 1 : 0;
}

bool NorvoKynmar::update()
{
	return m_connection->requestUpdate();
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
