#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "FuzzSupport.h"
#include "NorvoHeadlessEventDatagram.h"
#include "NorvoRemoteInput.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

// The event name and data of a SendSocketEvent call, both from a remote caller: the input's first line is the name,
// the rest the data. A datagram is made only of a data object, never larger than a datagram carries, and reads back
// as the envelope with the name and the data it was given. Data nested deeper than an event's may is refused before
// the JSON reader sees it: the engine's reader has no limit of its own.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Input = NorvoFuzz::Utf8Text(Data, Size);
	FString Event;
	FString EventData;
	if (!Input.Split(TEXT("\n"), &Event, &EventData))
	{
		EventData = Input;
	}

	TArray<uint8> Bytes;
	const int32 NestingRefusals = FJsonTextParser::GetNestingLimitRefusals();
	const FNorvoHeadlessEventDatagram::EResult Result = FNorvoHeadlessEventDatagram::Build(Event, EventData, Bytes);
	NorvoFuzz::Check(FJsonTextParser::GetNestingLimitRefusals() == NestingRefusals, TEXT("data nested deeper than the engine's reader could take was read"));
	if (Result == FNorvoHeadlessEventDatagram::EResult::TooLarge || Result == FNorvoHeadlessEventDatagram::EResult::TooDeep)
	{
		NorvoFuzz::Check(Bytes.Num() == 0, TEXT("a refused event left bytes"));
		NorvoFuzz::Check(Result == FNorvoHeadlessEventDatagram::EResult::TooLarge || !NorvoRemoteInput::IsJsonWithinDepth(EventData), TEXT("data within the nesting limit was refused as too deep"));
		return 0;
	}
	TSharedPtr<FJsonObject> DataObject;
	const bool bDataIsObject = FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(EventData), DataObject) && DataObject.IsValid();
	if (Result == FNorvoHeadlessEventDatagram::EResult::DataNotAnObject)
	{
		NorvoFuzz::Check(!bDataIsObject && Bytes.Num() == 0, TEXT("a data object was refused, or a refusal left bytes"));
		return 0;
	}
	NorvoFuzz::Check(bDataIsObject, TEXT("data that is no object was sent"));
	NorvoFuzz::Check(Bytes.Num() > 0 && Bytes.Num() <= FNorvoHeadlessEventDatagram::MaxBytes, TEXT("a datagram is empty or larger than a datagram carries"));

	TSharedPtr<FJsonObject> Envelope;
	NorvoFuzz::Check(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(NorvoFuzz::Utf8Text(Bytes.GetData(), Bytes.Num())), Envelope) && Envelope.IsValid(),
		TEXT("a datagram does not read back as JSON"));
	NorvoFuzz::Check(Envelope->Values.Num() == 2 && Envelope->HasTypedField<EJson::Object>(TEXT("data")), TEXT("the envelope lost its shape"));
	NorvoFuzz::Check(Envelope->GetStringField(TEXT("event")) == Event, TEXT("the event name did not come through unchanged"));
	return 0;
}
