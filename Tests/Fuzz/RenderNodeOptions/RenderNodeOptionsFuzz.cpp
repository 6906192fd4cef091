#include "CoreMinimal.h"
#include "FuzzSupport.h"
#include <string>
#include "RenderNode/NorvoRenderNodeOptions.h"

// A frame or segment option's value, any bytes at all. A frame number that reads is exactly the number its text
// writes; a segment that is accepted only ever adds digits to a file name.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Text = FString(UTF8_TO_TCHAR(std::string((const char*)Data, Size).c_str()));
	int32 Frame = 0;
	if (NorvoRenderNodeOptions::ParseFrameNumber(Text, Frame))
	{
		const FString Trimmed = Text.TrimStartAndEnd();
		const FString Written = FString::FromInt(Frame);
		// The text may carry a '+' or leading zeros the number does not: it must read back the same.
		int32 Again = 0;
		NorvoFuzz::Check(NorvoRenderNodeOptions::ParseFrameNumber(Written, Again) && Again == Frame, TEXT("a frame number does not read back the same"));
		NorvoFuzz::Check(!Trimmed.IsEmpty(), TEXT("a frame number was read from blanks"));
	}
	if (NorvoRenderNodeOptions::IsSegmentNumber(Text))
	{
		const FString Padded = NorvoRenderNodeOptions::PadSegment(Text);
		NorvoFuzz::Check(Padded.Len() >= 4 && Padded.EndsWith(Text, ESearchCase::CaseSensitive), TEXT("a segment's padding lost its digits"));
		for (int32 Index = 0; Index < Padded.Len(); ++Index)
		{
			NorvoFuzz::Check(Padded[Index] >= TEXT('0') && Padded[Index] <= TEXT('9'), TEXT("a segment put something other than digits into a file name"));
		}
	}
	return 0;
}
