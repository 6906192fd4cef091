#pragma once

#include "CoreMinimal.h"
#include "Misc/Timecode.h"
#include "CameraSettings/NorvoCameraSettingsTypes.h"

/** How a camera body's property texts read as the values of their events. */
namespace NorvoCameraSettingsValues
{
	/** True exactly for "true", in any letter case. */
	bool ToBool(const FString& Value);
	/** The leading decimal integer (blanks and a sign allowed); 0 without digits. */
	int32 ToInt(const FString& Value);
	/** The leading decimal number; 0 without one. */
	float ToFloat(const FString& Value);
	/** hh:mm:ss:ff (";" before the frames in drop-frame), as the maker's library reads it. */
	FTimecode ToTimecode(const FString& Value);
	/** "25p", "50i": the rate and whether it is progressive; empty gives 0 and not progressive. */
	FNorvoCameraSettingsProjectFrameRate ToProjectFrameRate(const FString& Value);
	/** The medium's JSON object; all zero (and logged) when the text is no JSON object. */
	FNorvoCameraSettingsMediaStatus ToMediaStatus(const FString& Value);
}
