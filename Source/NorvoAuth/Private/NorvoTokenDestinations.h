#pragma once

#include "CoreMinimal.h"

/**
 * Where the stored tokens may be sent: to the render manager the project's settings name (ManagerAddress), and to the
 * hosts they list for the token (TrustedTokenHosts, for verification and the lens service). A caller that reaches
 * Remote Control names any URL it likes; the token is never sent anywhere else.
 *
 * The settings are the runtime module's, which this module does not link: they are read from the settings object by
 * reflection.
 */
namespace NorvoTokenDestinations
{
	/** The host (lower case, without a trailing dot) and port of an http or https URL; false for anything else, or a URL with a user part. */
	bool ParseHttpUrl(const FString& Url, FString& OutHost, int32& OutPort);

	/**
	 * Whether Url names the configured render manager (its host and port) or a host of TrustedTokenHosts (an entry
	 * "host" takes any port, "host:port" or a URL that one port).
	 */
	bool IsTrusted(const FString& Url);
}
