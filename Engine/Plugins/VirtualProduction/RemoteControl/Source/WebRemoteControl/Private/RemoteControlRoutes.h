#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "RemoteControlRequest.h"

/** What a route of the server does; the router calls the handler of its kind. */
enum class ERemoteControlRoute : uint8
{
	None,
	ObjectCall,
	ObjectProperty,
	Info,
	Preflight,
};

/** One route: the method and the path pattern the router matches (a regular expression matched whole, as it matches). */
struct FRemoteControlRouteEntry
{
	const char* Method;
	const char* PathPattern;
	ERemoteControlRoute Route;
	/** The route reads a JSON body and refuses any other. */
	bool bTakesJsonBody;
};

/**
 * The server's routes in one table: the router is given them from it, and a request's head is matched against the same
 * table, so a client that waits for "100 Continue" learns from its head that it has no route, or that its body is not
 * JSON, and is never invited to send a body the router then refuses.
 */
namespace RemoteControlRoutes
{
	TArrayView<const FRemoteControlRouteEntry> GetAll();

	/**
	 * The route a request of this method and path reaches (HEAD reaches the GET routes, as the router has it). Path is
	 * the request's decoded path (FRemoteControlRequest::Path), the one the router is handed.
	 */
	const FRemoteControlRouteEntry* Find(const std::string& Method, const std::string& Path);

	/**
	 * Whether the router would take the body of a request with this head: false with the status and message of its
	 * refusal (404 without a route, 415 for a body a JSON route refuses).
	 */
	bool AdmitsBodyOf(const FRemoteControlRequest& Head, int32& OutStatus, FString& OutMessage);

	/** The message of a refusal for want of a route. */
	FString NoRouteMessage(const FString& Method, const FString& Path);

	/** The message of a refusal of a body that is not sent as JSON. */
	FString NotJsonMessage();

	/** Whether a Content-Type value is "application/json", with or without parameters such as "; charset=utf-8". */
	bool IsJsonContentType(const std::string& Value);
}
