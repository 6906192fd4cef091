#include "CoreMinimal.h"
#include "FuzzSupport.h"
#include "RemoteControlRequestFraming.h"

// The bytes a client sends the Remote Control server, read by the framing that finds where a request ends before
// anything parses it. Small limits here, so inputs reach them: whatever arrives, the framing ends within the limits
// (a request it takes is no longer than its head and body may be, one it waits on is still within them), and it
// comes to the same answer whether the bytes arrive at once or a few at a time.

namespace
{
	constexpr size_t MaxHeadBytes = 512;
	constexpr size_t MaxBodyBytes = 2048;
	constexpr size_t MaxChunkOverheadBytes = 256;
	/** The most the bytes of a body may be, chunk framing, the last chunk-size line and the trailer included. */
	constexpr size_t MaxBodyBytesRead = MaxBodyBytes + MaxChunkOverheadBytes + FRemoteControlRequestFraming::MaxChunkLineBytes + MaxHeadBytes;

	void CheckWithinLimits(const FRemoteControlRequestFraming& Framing, size_t Size)
	{
		switch (Framing.GetState())
		{
			case FRemoteControlRequestFraming::EState::Complete:
				NorvoFuzz::Check(Framing.GetRequestLength() <= Size && Framing.GetHeadLength() <= Framing.GetRequestLength(), TEXT("a request longer than what arrived"));
				NorvoFuzz::Check(Framing.GetHeadLength() <= MaxHeadBytes, TEXT("a request with a head over the limit was taken"));
				NorvoFuzz::Check(Framing.GetRequestLength() - Framing.GetHeadLength() <= MaxBodyBytesRead,
					TEXT("a request with a body over the limit was taken"));
				NorvoFuzz::Check(Framing.GetExpectLineOffset() + Framing.GetExpectLineLength() <= Framing.GetHeadLength(), TEXT("the Expect line lies outside the head"));
				break;
			case FRemoteControlRequestFraming::EState::Refused:
			{
				const int32 Status = Framing.GetRefusalStatus();
				NorvoFuzz::Check(Status == 400 || Status == 413 || Status == 431 || Status == 501, FString::Printf(TEXT("a refusal with status %d"), Status));
				NorvoFuzz::Check(!Framing.GetRefusalMessage().IsEmpty(), TEXT("a refusal says no reason"));
				break;
			}
			case FRemoteControlRequestFraming::EState::NeedMore:
				NorvoFuzz::Check(Framing.IsHeadComplete() || Size <= MaxHeadBytes, TEXT("the framing waits on a head over the limit"));
				NorvoFuzz::Check(Size - Framing.GetHeadLength() <= MaxBodyBytesRead,
					TEXT("the framing waits on a body over the limit"));
				break;
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const char* Bytes = reinterpret_cast<const char*>(Data);
	FRemoteControlRequestFraming AtOnce(MaxHeadBytes, MaxBodyBytes, MaxChunkOverheadBytes);
	AtOnce.Scan(Bytes, Size);
	CheckWithinLimits(AtOnce, Size);

	// The same bytes in pieces of a size the input's first byte chooses, as a slow connection delivers them.
	const size_t Piece = Size > 0 ? (size_t)Data[0] % 7 + 1 : 1;
	FRemoteControlRequestFraming InPieces(MaxHeadBytes, MaxBodyBytes, MaxChunkOverheadBytes);
	size_t Arrived = 0;
	while (InPieces.GetState() == FRemoteControlRequestFraming::EState::NeedMore && Arrived < Size)
	{
		Arrived = FMath::Min(Size, Arrived + Piece);
		InPieces.Scan(Bytes, Arrived);
		CheckWithinLimits(InPieces, Arrived);
	}
	NorvoFuzz::Check(InPieces.GetState() == AtOnce.GetState(), TEXT("the bytes in pieces end otherwise than at once"));
	NorvoFuzz::Check(InPieces.GetRequestLength() == AtOnce.GetRequestLength() && InPieces.GetRefusalStatus() == AtOnce.GetRefusalStatus(),
		TEXT("the bytes in pieces frame another request than at once"));
	return 0;
}
