#pragma once

#include "CoreMinimal.h"
#include "LiveLinkNorvoTypes.h"

/**
 * One tracking frame as a Kynmar sends it over UDP, a line of text:
 *   KYNMAR-TRACKING 1 <hardware id> <status> <hh:mm:ss:ff> <x> <y> <z> <pitch> <yaw> <roll> <has lens 0|1> <FxVirtualCam> <FxDistorted>
 * Location in centimetres, rotation in degrees; the timecode counts frames at the device's frame rate.
 */
struct NORVOTRACKING_API FNorvoKynmarTrackingFrame
{
	FString HardwareId;
	FTimecode Timecode;
	FLiveLinkNorvoFrameData Frame;

	/** Reads one datagram; false with the reason in OutError when it is not a whole, valid frame (OutFrame unchanged). */
	static bool Parse(const uint8* Data, int32 Size, FNorvoKynmarTrackingFrame& OutFrame, FString& OutError);
};
