#include "CoreMinimal.h"
#include "FuzzSupport.h"
#include "NorvoTokenReply.h"

// A token reply body, any bytes at all, as the service (or whatever answers in its place) sends it. Only a reply with
// both tokens is usable, and a usable reply always carries both.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FNorvoTokenReply Reply = ParseNorvoTokenReply((const ANSICHAR*)Data, (int32)Size);
	if (Reply.Kind == ENorvoTokenReplyKind::Usable)
	{
		NorvoFuzz::Check(!Reply.AccessToken.IsEmpty() && !Reply.RefreshToken.IsEmpty(), TEXT("a usable token reply lacks a token"));
	}
	else
	{
		NorvoFuzz::Check(Reply.AccessToken.IsEmpty() || Reply.RefreshToken.IsEmpty() || Reply.Kind == ENorvoTokenReplyKind::EmptyTokens,
			TEXT("a refused token reply still carries both tokens"));
	}
	return 0;
}
