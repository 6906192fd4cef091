/*
 * Keeps the server's route table and matches a method and decoded path against it in table order,
 * the first match winning. AdmitsBodyOf uses that match to judge a request from its head alone:
 * 404 without a route, 415 when a JSON route gets a first Content-Type that is not
 * "application/json". IsJsonContentType compares only the media type before any parameters,
 * ignoring case.
 */
#include "RemoteControlRoutes.h"
#include <regex>

namespace
{
	// Find returns the first entry that matches. The OPTIONS pattern covers every path under
	// /remote/, but only for OPTIONS, so it takes nothing from the other routes.
	const FRemoteControlRouteEntry Routes[] = {
		{"PUT", "/remote/object/call", ERemoteControlRoute::ObjectCall, true},
		{"PUT", "/remote/object/property", ERemoteControlRoute::ObjectProperty, true},
		{"GET", "/remote/info", ERemoteControlRoute::Info, false},
		// A browser page of an allowed origin asks first whether it may send JSON.
		{"OPTIONS", "/remote/.*", ERemoteControlRoute::Preflight, false},
	};

	FString RouteText(const std::string& Text)
	{
		// The length is clamped to the int32 range for the conversion's length argument.
		FUTF8ToTCHAR Converted(Text.data(), (int32)FMath::Min<size_t>(Text.size(), MAX_int32));
		return FString(Converted.Length(), Converted.Get());
	}
}

TArrayView<const FRemoteControlRouteEntry> RemoteControlRoutes::GetAll()
{
	return TArrayView<const FRemoteControlRouteEntry>(Routes, UE_ARRAY_COUNT(Routes));
}

const FRemoteControlRouteEntry* RemoteControlRoutes::Find(const std::string& Method, const std::string& Path)
{
	// HEAD is matched as GET, so HEAD /remote/info reaches Info.
	const std::string RouteMethod = Method == "HEAD" ? "GET" : Method;
	for (const FRemoteControlRouteEntry& Entry : Routes)
	{
		// regex_match needs the whole path to match, so "/remote/info/x" matches no route. The
		// pattern is compiled anew on each call.
		if (RouteMethod == Entry.Method && std::regex_match(Path, std::regex(Entry.PathPattern)))
		{
			return &Entry;
		}
	}
	return nullptr;
}

bool RemoteControlRoutes::AdmitsBodyOf(const FRemoteControlRequest& Head, int32& OutStatus, FString& OutMessage)
{
	const FRemoteControlRouteEntry* Entry = Find(Head.Method, Head.Path);
	if (!Entry)
	{
		OutStatus = 404;
		// Method and path are cut to 16 and 256 characters in the message.
		OutMessage = NoRouteMessage(RouteText(Head.Method).Left(16), RouteText(Head.Path).Left(256));
		return false;
	}
	if (Entry->bTakesJsonBody)
	{
		// The router reads the first Content-Type.
		const std::vector<std::string> Types = Head.GetValues("Content-Type");
		// A missing Content-Type is refused as well.
		if (Types.empty() || !IsJsonContentType(Types[0]))
		{
			OutStatus = 415;
			OutMessage = NotJsonMessage();
			return false;
		}
	}
	return true;
}

FString RemoteControlRoutes::NoRouteMessage(const FString& Method, const FString& Path)
{
	return FString::Printf(TEXT("No route %s %s: GET /remote/info lists the routes."), *Method, *Path);
}

FString RemoteControlRoutes::NotJsonMessage()
{
	return TEXT("The request body must be sent as \"Content-Type: application/json\".");
}

bool RemoteControlRoutes::IsJsonContentType(const std::string& Value)
{
	// Drops everything from the first ';', then trailing blanks and tabs: "application/json ;
	// charset=utf-8" becomes "application/json".
	std::string Type = Value.substr(0, Value.find(';'));
	while (!Type.empty() && (Type.back() == ' ' || Type.back() == '\t'))
	{
		Type.pop_back();
	}
	return RouteText(Type).Equals(TEXT("application/json"), ESearchCase::IgnoreCase);
}
