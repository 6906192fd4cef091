#include "CoreMinimal.h"
#include "FuzzSupport.h"
#include "CameraSettings/NorvoCameraSettingsValues.h"

// One property text of a camera body, as it arrives from the camera through the maker's library, read as each kind of
// value the camera settings object hands its listeners: a flag, a whole number, a number, a timecode, a project frame
// rate and the medium's status. Whatever the camera sends, the values stay within what their types hold (the
// undefined-behaviour sanitizer watches every conversion).

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Value = NorvoFuzz::Utf8Text(Data, Size);

	NorvoCameraSettingsValues::ToBool(Value);
	NorvoCameraSettingsValues::ToInt(Value);
	NorvoCameraSettingsValues::ToFloat(Value);

	const FTimecode Timecode = NorvoCameraSettingsValues::ToTimecode(Value);
	NorvoFuzz::Check(Timecode.Hours >= 0 && Timecode.Minutes >= 0 && Timecode.Seconds >= 0 && Timecode.Frames >= 0,
		FString::Printf(TEXT("'%s' read as the negative timecode %s"), *Value, *Timecode.ToString()));

	NorvoCameraSettingsValues::ToProjectFrameRate(Value);

	// Its numbers may be any JSON number: the sanitizers watch the conversions.
	NorvoCameraSettingsValues::ToMediaStatus(Value);
	return 0;
}
