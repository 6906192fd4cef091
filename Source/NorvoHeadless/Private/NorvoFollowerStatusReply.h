#pragma once

#include "CoreMinimal.h"
#include "NorvoHeadlessFunctionLibrary.h"

/** Reads a follower's Remote Control reply to a status poll: {"ReturnValue": {"Ip": ..., "Statuses": {...}}}. */
struct NORVOHEADLESS_API FNorvoFollowerStatusReply
{
	enum class EResult : uint8
	{
		/** A status was read. */
		Status,
		/** A JSON object without an object-valued "ReturnValue": the reply to a trigger, which carries no status. */
		NoStatus,
		/** Not a JSON object, or longer than MaxBytes. */
		Invalid,
	};

	/** A status reply nests three levels: the reply, its ReturnValue, the statuses. */
	static constexpr int32 MaxDepth = 8;

	/**
	 * Reads the reply's bytes (UTF-8) of at most MaxBytes, nested at most MaxDepth levels (the engine's reader has no
	 * limit of its own); members of the status that do not convert keep their defaults.
	 */
	static EResult Parse(const TArray<uint8>& Content, int32 MaxBytes, FEngineStatus& OutStatus);
};
