#pragma once

#include "CoreMinimal.h"

/**
 * The "OutputComplete" events of a render: the paths of the files written, in as many events as it takes for each
 * whole event to fit one UDP datagram. Each event's data is {"path":[...],"part":N,"parts":M}: a controller that reads
 * one event's "path" reads every file of that event, and one that counts parts knows when it has them all.
 */
namespace NorvoRenderNodeOutputList
{
	/** The most a UDP datagram over IPv4 carries. */
	constexpr int32 MaxDatagramBytes = 65507;

	/**
	 * The data texts of the events of EventName listing Paths in order, each event at most MaxBytes in the condensed
	 * UTF-8 form the headless module sends. No paths give one event with an empty list.
	 */
	NORVOVIRTUALPRODUCTIONEDITOR_API TArray<FString> BuildEventData(const FString& EventName, const TArray<FString>& Paths, int32 MaxBytes = MaxDatagramBytes);
}
