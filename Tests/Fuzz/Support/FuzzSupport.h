#pragma once

#include "CoreMinimal.h"
#include <cstddef>
#include <cstdint>
#include <string>

/** What the fuzz targets share: the input turned into what a parser reads, and stopping on a property that fails. */
namespace NorvoFuzz
{
	/** The input decoded as the engine decodes a file it loads (byte-order marks, UTF-16, else UTF-8). */
	FString FileText(const uint8_t* Data, size_t Size);

	/** The input as UTF-8 text, as a body or a datagram is decoded. */
	FString Utf8Text(const uint8_t* Data, size_t Size);

	std::string Narrow(const FString& Text);

	/**
	 * Stops the run when a property of a parser does not hold: the message goes to standard error and the process
	 * aborts, so libFuzzer keeps the input as a finding.
	 */
	[[noreturn]] void Fail(const FString& Message);

	inline void Check(bool bHolds, const FString& Message)
	{
		if (!bHolds)
		{
			Fail(Message);
		}
	}

	/** A temporary folder of the process's own, made on first use and removed when the process ends. */
	const FString& TempDirectory();
}
