#include "CoreMinimal.h"
#include "FuzzSupport.h"
#include "NorvoKynmarTrackingFrame.h"

// One datagram, as it arrives on the source's port. A frame that reads has a hardware id, a status the device can
// send, a timecode of the day, finite numbers and positive lens values; a datagram that is refused says why and leaves
// the frame it was given as it was.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FNorvoKynmarTrackingFrame Frame;
	Frame.HardwareId = TEXT("Before");
	Frame.Frame.FxVirtualCam = 123.0f;
	FString Error;
	const bool bRead = FNorvoKynmarTrackingFrame::Parse(Data, (int32)FMath::Min<size_t>(Size, MAX_int32), Frame, Error);
	if (!bRead)
	{
		NorvoFuzz::Check(!Error.IsEmpty(), TEXT("a refused datagram gave no reason"));
		NorvoFuzz::Check(Frame.HardwareId == TEXT("Before") && Frame.Frame.FxVirtualCam == 123.0f, TEXT("a refused datagram changed the frame"));
		return 0;
	}
	NorvoFuzz::Check(Size <= 1024, TEXT("a datagram longer than a frame was read"));
	NorvoFuzz::Check(!Frame.HardwareId.IsEmpty() && !Frame.HardwareId.Contains(TEXT(" ")), TEXT("a frame has no hardware id or one with a space"));
	NorvoFuzz::Check((uint8)Frame.Frame.TrackingStatus <= 15, TEXT("a frame's status is not one a Kynmar sends"));
	const FTimecode& Timecode = Frame.Timecode;
	NorvoFuzz::Check(Timecode.Hours >= 0 && Timecode.Hours <= 23 && Timecode.Minutes >= 0 && Timecode.Minutes <= 59 && Timecode.Seconds >= 0
		&& Timecode.Seconds <= 59 && Timecode.Frames >= 0 && Timecode.Frames <= 119, TEXT("a frame's timecode is not one of a day"));
	const FVector Location = Frame.Frame.Transform.GetLocation();
	NorvoFuzz::Check(FMath::IsFinite(Location.X) && FMath::IsFinite(Location.Y) && FMath::IsFinite(Location.Z) && !Frame.Frame.Transform.GetRotation().ContainsNaN(),
		TEXT("a frame's transform is not finite"));
	NorvoFuzz::Check(FMath::IsFinite(Frame.Frame.FxVirtualCam) && Frame.Frame.FxVirtualCam > 0.0f && FMath::IsFinite(Frame.Frame.FxDistorted)
		&& Frame.Frame.FxDistorted > 0.0f, TEXT("a frame's lens values are not positive numbers"));
	return 0;
}
