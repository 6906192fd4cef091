#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "FuzzSupport.h"
#include "NorvoFollowerStatusReply.h"
#include "NorvoRemoteInput.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "UObject/UObjectGlobals.h"

// Any bytes a follower (or whatever answers at its address) sends back to a status poll. A reply is read only within
// its size and nesting limits (the engine's JSON reader has none of its own), and a status is taken only from a JSON
// object whose ReturnValue is an object.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static const bool bReflectionReady = []() {
		ProcessNewlyLoadedUObjects();
		return true;
	}();
	(void)bReflectionReady;

	// A small limit, so inputs of the fuzzer's size reach both sides of it.
	constexpr int32 MaxBytes = 1024;
	TArray<uint8> Content(Data, (int32)Size);
	FEngineStatus Status;
	Status.Ip = TEXT("untouched");
	const int32 NestingRefusals = FJsonTextParser::GetNestingLimitRefusals();
	const FNorvoFollowerStatusReply::EResult Result = FNorvoFollowerStatusReply::Parse(Content, MaxBytes, Status);
	NorvoFuzz::Check(FJsonTextParser::GetNestingLimitRefusals() == NestingRefusals, TEXT("a reply nested deeper than the engine's reader could take was read"));
	if (Content.Num() > MaxBytes || !NorvoRemoteInput::IsJsonWithinDepth(NorvoFuzz::Utf8Text(Data, Size), FNorvoFollowerStatusReply::MaxDepth))
	{
		NorvoFuzz::Check(Result == FNorvoFollowerStatusReply::EResult::Invalid, TEXT("a reply over the size or nesting limit was read"));
		return 0;
	}

	TSharedPtr<FJsonObject> Reply;
	const bool bObject = FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(NorvoFuzz::Utf8Text(Data, Size)), Reply) && Reply.IsValid();
	NorvoFuzz::Check(bObject == (Result != FNorvoFollowerStatusReply::EResult::Invalid), TEXT("a reply was refused or taken against what the JSON reader makes of it"));
	if (Result != FNorvoFollowerStatusReply::EResult::Status)
	{
		NorvoFuzz::Check(Status.Ip == TEXT("untouched"), TEXT("a reply without a status changed the status"));
		return 0;
	}
	NorvoFuzz::Check(Reply->HasTypedField<EJson::Object>(TEXT("ReturnValue")), TEXT("a status was taken from a reply without an object ReturnValue"));
	return 0;
}
