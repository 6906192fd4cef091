#pragma once

#include "CoreMinimal.h"

/** What a token reply body turned out to be. */
enum class ENorvoTokenReplyKind : uint8
{
	/** A JSON object with non-empty strings "access_token" and "refresh_token" (names in any case). */
	Usable,
	/** Not a JSON object, or nested deeper than a token reply ever is. */
	NotAnObject,
	/** A JSON object, but a token field is missing or not a string. */
	MissingFields,
	/** Both fields are strings, but one is empty: no login can be made of it. */
	EmptyTokens,
};

struct FNorvoTokenReply
{
	ENorvoTokenReplyKind Kind = ENorvoTokenReplyKind::NotAnObject;
	FString AccessToken;
	FString RefreshToken;
};

/** Deepest nesting of arrays and objects a token reply may have; deeper bodies are refused unread. */
constexpr int32 NorvoTokenReplyMaxDepth = 64;

/**
 * Reads the body of a token reply: Length bytes of UTF-8 text from Body (any bytes at all, as the service sent them).
 * Runs on the authentication library's thread; touches nothing but its arguments.
 */
NORVOAUTH_API FNorvoTokenReply ParseNorvoTokenReply(const ANSICHAR* Body, int32 Length);
