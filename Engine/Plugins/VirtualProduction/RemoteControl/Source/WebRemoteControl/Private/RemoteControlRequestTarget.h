#pragma once

#include "CoreMinimal.h"
#include <string>

/**
 * The one reading of a request's target. Its path (what comes before the query) is decoded once, here: the routes are
 * matched against that path, and the HTTP library is handed the same path written again, so that the library's own
 * decoding gives back exactly the bytes the routes were matched against, however the client spelled them.
 */
namespace RemoteControlRequestTarget
{
	/**
	 * The path of Target with every escape "%XX" decoded (either case of hex digit). False, with the reason, for a
	 * target that readers take differently: a '%' that starts no escape of two hex digits ("%G1", "%u0041", a last
	 * '%'), which one reader keeps as it is and another decodes; an escaped control character, which the target may not
	 * hold as it is either; or no path before the query, where the library would take the query for the path.
	 */
	bool DecodePath(const std::string& Target, std::string& OutPath, FString& OutReason);

	/**
	 * Path written for the library's request line: every byte it would read other than as itself ('%', '?', '#', a
	 * blank, a control character, a byte past ASCII) escaped, every other byte as it is. Never longer than the target the
	 * path was decoded from, so the request line the library reads is no longer than the one the framing measured.
	 */
	std::string EncodePath(const std::string& Path);
}
