#pragma once

#include "CoreMinimal.h"
#include <string>
#include <vector>

/** One header field of a request: its name and its value byte for byte as sent, without the blanks around the value. */
struct FRemoteControlHeaderField
{
	std::string Name;
	std::string Value;
};

/**
 * A request as the server's framing read it from the connection. It is the one reading of the request: the server's
 * checks (Host, Origin) read it, and the HTTP library is handed it rewritten (ToLibraryText), never the bytes the
 * client sent, so the library cannot read the head another way than the checks did.
 */
struct FRemoteControlRequest
{
	std::string Method;
	/** The target as sent. */
	std::string Target;
	/**
	 * The target's path (before its query) with its escapes decoded: what the routes are matched against, and what the
	 * library reads as the request's path (ToLibraryText writes it escaped again).
	 */
	std::string Path;
	std::string Version;
	/** Every header field of the head, in its order. */
	std::vector<FRemoteControlHeaderField> Fields;
	/** The body's data: the bytes Content-Length counts, or a chunked body's chunks joined. */
	std::string Body;

	/** The values of the fields named Name (ignoring case), in their order. */
	std::vector<std::string> GetValues(const char* Name) const;

	/**
	 * The request as the HTTP library reads it: its request line and fields written again from this reading, each
	 * line ending in CR LF, and the body after a Content-Length of its own. The target is Path escaped again, and the
	 * query as sent, so that the library, which decodes the path, reads Path itself whatever escapes the client used.
	 * The library decodes percent escapes in field values too, so each '%' of a value is written "%25" and the library
	 * reads the value as sent. Left out are the fields the server has done with (Content-Length and Transfer-Encoding:
	 * the body is whole; Expect: answered; Range: replies are whole, as HTTP lets a server choose) and fields without a
	 * value, which the library keeps none of.
	 */
	std::string ToLibraryText() const;

	/** The length of a field's line in ToLibraryText, its CR LF included. */
	static size_t GetLibraryLineLength(const FRemoteControlHeaderField& Field);
	/** Whether ToLibraryText passes Field on to the library. */
	static bool IsPassedToLibrary(const FRemoteControlHeaderField& Field);
};
