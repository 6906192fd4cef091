#pragma once

#include "CoreMinimal.h"
#include "RemoteControlRequest.h"
#include <string>

/**
 * Who may call the server, against DNS rebinding: a web page whose name an attacker points at the server's address
 * reaches it with that name in its Host header and its own origin in Origin.
 *
 * - A request has one Host header, a host and maybe a port, read from its bytes as sent: the host is the address the
 *   server listens on, or "localhost" when that is a loopback address (a server listening on every address takes any
 *   IPv4 address: a rebound name is never one), and the port, when there is one, is the server's.
 * - A request with an Origin (sent by browsers) is served only when AllowedOrigin lists that origin.
 */
class FRemoteControlOriginPolicy
{
public:
	FRemoteControlOriginPolicy() = default;
	/**
	 * ListenAddress and Port: the IPv4 address and the port the server listens on; AllowedOrigins: the setting's text
	 * (origins separated by commas, "*" for any).
	 */
	FRemoteControlOriginPolicy(const FString& InListenAddress, uint32 InPort, const FString& AllowedOrigins);

	/** Whether the server serves Request; when not, the status (400, 403) and the message of the refusal. */
	bool Admits(const FRemoteControlRequest& Request, int32& OutStatus, FString& OutMessage) const;

	/**
	 * The host and port a Host header's value names, read from its bytes as sent: "host" or "host:port", the host a
	 * name or an IPv4 address (letters, digits, '-' and '.'; a final '.' is dropped), the port one to five digits up
	 * to 65535 (OutPort is INDEX_NONE without one). False for any other byte ('%', a blank, a NUL, '@', a bracket) and
	 * for an empty host or port: "127.0.0.%37%37", "127.0.0.1:", "127.0.0.1:1@example".
	 */
	static bool ParseHost(const std::string& Value, FString& OutHost, int32& OutPort);
	/** Whether a request for Host and Port (as ParseHost gives them) is for this server. */
	bool IsHostAllowed(const FString& Host, int32 Port) const;
	/** Whether a browser page of this origin ("scheme://host[:port]", as sent) may call the server. */
	bool IsOriginAllowed(const std::string& Origin) const;

	/** Whether the address is a loopback address (127.0.0.0/8): only programs of this machine reach it. */
	static bool IsLoopbackAddress(const FString& Address);
	/** Whether the address is the one of every interface (0.0.0.0). */
	static bool IsAnyAddress(const FString& Address);

private:
	FString ListenAddress;
	int32 Port = 0;
	/** The allowed origins as UTF-8, as a request sends them. */
	std::vector<std::string> Origins;
	bool bAnyOrigin = false;
};
