#include "CameraSettings/NorvoCameraSettingsValues.h"

#include "Dom/JsonObject.h"
#include "NorvoRemoteInput.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include "NorvoTrackingAPI/FrameRate.h"
#include "NorvoTrackingAPI/NorvoString.h"
#include "NorvoTrackingAPI/Timecode.h"

bool NorvoCameraSettingsValues::ToBool(const FString& Value)
{
	return Value.Equals(TEXT("true"), ESearchCase::IgnoreCase);
}

int32 NorvoCameraSettingsValues::ToInt(const FString& Value)
{
	return FCString::Atoi(*Value);
}

float NorvoCameraSettingsValues::ToFloat(const FString& Value)
{
	return (float)FCString::Atod(*Value);
}

FTimecode NorvoCameraSettingsValues::ToTimecode(const FString& Value)
{
	norvo::Timecode Parsed{norvo::FrameRate()};
	Parsed.fromString(norvo::NorvoString(TCHAR_TO_ANSI(*Value)));
	return FTimecode(Parsed.getHours(), Parsed.getMinutes(), Parsed.getSeconds(), Parsed.getFrames(), Parsed.getRate().isDropFrame());
}

FNorvoCameraSettingsProjectFrameRate NorvoCameraSettingsValues::ToProjectFrameRate(const FString& Value)
{
	FNorvoCameraSettingsProjectFrameRate Rate;
	Rate.FrameRate = ToFloat(Value.LeftChop(1));
	Rate.IsProgressive = Value.EndsWith(TEXT("p"), ESearchCase::IgnoreCase);
	return Rate;
}

FNorvoCameraSettingsMediaStatus NorvoCameraSettingsValues::ToMediaStatus(const FString& Value)
{
	FNorvoCameraSettingsMediaStatus Status;
	TSharedPtr<FJsonObject> Object;
	const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Value);
	if (!NorvoRemoteInput::IsJsonWithinDepth(Value) || !FJsonSerializer::Deserialize(Reader, Object) || !Object.IsValid())
	{
		const FString Error = Reader->GetErrorMessage();
		if (!Error.IsEmpty())
		{
			UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could not parse Media Status %s"), *Error);
		}
		else
		{
			UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could not parse Media Status: %s"), *Value);
		}
		return Status;
	}
	// A number no int32 holds (the camera's text may say 1e300) reads as absent rather than being cast, which would
	// be undefined.
	auto Number = [&Object](const TCHAR* Key) { int32 Out = 0; return Object->TryGetNumberField(Key, Out) ? Out : 0; };
	auto Text = [&Object](const TCHAR* Key) { FString Out; Object->TryGetStringField(Key, Out); return Out; };
	Status.MediumType = (ENorvoCameraSettingsMediumType)(uint8)Number(TEXT("mediumType"));
	Status.ModelName = Text(TEXT("modelName"));
	Status.FirmwareVersion = Text(TEXT("firmwareVersion"));
	Status.SerialNumber = Text(TEXT("serialNumber"));
	Status.Size = Number(TEXT("mediumSize"));
	Status.MediumStatus = (ENorvoCameraSettingsMediumStatus)(uint8)Number(TEXT("mediumStatus"));
	Status.WriteProtection = Number(TEXT("writeProtection")) != 0;
	Status.ClipCount = Number(TEXT("clipCount"));
	Status.CurrentReel = Number(TEXT("currentReel"));
	Status.FreeCapacityPercent = Number(TEXT("freeCapacity"));
	return Status;
}
