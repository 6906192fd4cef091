#include "NorvoHeadlessEventDatagram.h"

#include "Dom/JsonObject.h"
#include "NorvoRemoteInput.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

FNorvoHeadlessEventDatagram::EResult FNorvoHeadlessEventDatagram::Build(const FString& Event, const FString& Data, TArray<uint8>& OutBytes)
{
	OutBytes.Reset();
	// Each character is a byte at least, and the reader recurses a level at a time: both are checked first.
	if (Data.Len() > MaxBytes || Event.Len() > MaxBytes)
	{
		return EResult::TooLarge;
	}
	if (!NorvoRemoteInput::IsJsonWithinDepth(Data))
	{
		return EResult::TooDeep;
	}
	TSharedPtr<FJsonObject> DataObject;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Data), DataObject) || !DataObject.IsValid())
	{
		return EResult::DataNotAnObject;
	}

	TSharedRef<FJsonObject> Envelope = MakeShared<FJsonObject>();
	Envelope->SetStringField(TEXT("event"), Event);
	Envelope->SetObjectField(TEXT("data"), DataObject);
	FString Text;
	TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text);
	FJsonSerializer::Serialize(Envelope, Writer);

	// UTF-8, so names and texts beyond Latin-1 reach the controller as they were written.
	FTCHARToUTF8 Utf8(*Text, Text.Len());
	if (Utf8.Length() > MaxBytes)
	{
		return EResult::TooLarge;
	}
	OutBytes.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
	return EResult::Built;
}
