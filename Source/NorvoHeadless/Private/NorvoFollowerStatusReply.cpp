/*
 * Turns a follower's raw reply bytes into an FEngineStatus. Size and nesting are checked before
 * the JSON is read, then the object under ReturnValue is converted into the struct.
 */
#include "NorvoFollowerStatusReply.h"

#include "Dom/JsonObject.h"
#include "JsonObjectConverter.h"
#include "NorvoRemoteInput.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

FNorvoFollowerStatusReply::EResult FNorvoFollowerStatusReply::Parse(const TArray<uint8>& Content, int32 MaxBytes, FEngineStatus& OutStatus)
{
	// A follower is another engine of the stage, but its address is only a setting: the reply is read with limits.
	if (Content.Num() > MaxBytes)
	{
		return EResult::Invalid;
	}
	// The bytes carry no terminator, so their count is passed along with them.
	FUTF8ToTCHAR Text(reinterpret_cast<const ANSICHAR*>(Content.GetData()), Content.Num());
	const FString ReplyText(Text.Length(), Text.Get());
	TSharedPtr<FJsonObject> Reply;
	// The depth scan runs before the deserializer, which recurses once per nesting level.
	if (!NorvoRemoteInput::IsJsonWithinDepth(ReplyText, MaxDepth) || !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(ReplyText), Reply) || !Reply.IsValid())
	{
		return EResult::Invalid;
	}
	const TSharedPtr<FJsonObject>* ReturnValue = nullptr;
	if (!Reply->TryGetObjectField(TEXT("ReturnValue"), ReturnValue) || ReturnValue == nullptr || !ReturnValue->IsValid())
	{
		return EResult::NoStatus;
	}
	// Reset first, so members the reply lacks keep their defaults rather than an earlier status's
	// values. The converter's result is not checked, so a partial conversion still counts as
	// Status.
	OutStatus = FEngineStatus();
	FJsonObjectConverter::JsonObjectToUStruct(ReturnValue->ToSharedRef(), &OutStatus);
	return EResult::Status;
}
