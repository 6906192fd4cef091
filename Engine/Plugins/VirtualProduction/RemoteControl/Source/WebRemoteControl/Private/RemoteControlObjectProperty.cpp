#include "RemoteControlObjectProperty.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StandInJsonPropertyConversion.h"
#include "UObject/UnrealType.h"

namespace
{
	bool ParseAccess(const FString& Text, ERCAccess& OutAccess)
	{
		const TPair<const TCHAR*, ERCAccess> Names[] = {
			{TEXT("NO_ACCESS"), ERCAccess::NO_ACCESS},
			{TEXT("READ_ACCESS"), ERCAccess::READ_ACCESS},
			{TEXT("WRITE_ACCESS"), ERCAccess::WRITE_ACCESS},
			{TEXT("WRITE_TRANSACTION_ACCESS"), ERCAccess::WRITE_TRANSACTION_ACCESS},
		};
		for (const TPair<const TCHAR*, ERCAccess>& Name : Names)
		{
			if (Text.Equals(Name.Key, ESearchCase::IgnoreCase))
			{
				OutAccess = Name.Value;
				return true;
			}
		}
		return false;
	}

	void AddValue(FJsonObject& Result, UObject* Object, FProperty* Property)
	{
		StandInJsonConversion::FExportOptions Options;
		Options.NameStyle = StandInJsonConversion::ENameStyle::Authored;
		TSharedPtr<FJsonValue> Value = StandInJsonConversion::PropertyToJsonValue(Property, Property->ContainerPtrToValuePtr<void>(Object), Options);
		if (Value.IsValid())
		{
			Result.SetField(Property->GetName(), Value);
		}
	}
}

bool FRemoteControlObjectProperty::Parse(const FString& Body, FRemoteControlObjectProperty& OutRequest, FRemoteControlReply& OutError)
{
	TSharedPtr<FJsonObject> Object;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Body), Object) || !Object.IsValid())
	{
		OutError = FRemoteControlReply::Error(400, TEXT("The request body is not a JSON object."));
		return false;
	}
	FString Access;
	if (!Object->TryGetStringField(TEXT("objectPath"), OutRequest.ObjectPath))
	{
		OutError = FRemoteControlReply::Error(400, TEXT("The request needs \"objectPath\" as a string."));
		return false;
	}
	if (Object->HasField(TEXT("propertyName")) && !Object->TryGetStringField(TEXT("propertyName"), OutRequest.PropertyName))
	{
		OutError = FRemoteControlReply::Error(400, TEXT("\"propertyName\" must be a string."));
		return false;
	}
	if (!Object->TryGetStringField(TEXT("access"), Access) || !ParseAccess(Access, OutRequest.Access))
	{
		OutError = FRemoteControlReply::Error(400, TEXT("The request needs \"access\": READ_ACCESS."));
		return false;
	}
	if (OutRequest.Access != ERCAccess::READ_ACCESS)
	{
		OutError = FRemoteControlReply::Error(400, FString::Printf(TEXT("This engine's Remote Control reads properties (READ_ACCESS) and does not write them (%s)."), *Access.Left(32)));
		return false;
	}
	return true;
}

FRemoteControlReply FRemoteControlObjectProperty::Run() const
{
	IRemoteControlModule& RemoteControl = IRemoteControlModule::Get();
	FRCObjectReference Reference;
	FString ErrorText;
	if (!RemoteControl.ResolveObject(Access, ObjectPath, PropertyName, Reference, &ErrorText))
	{
		FRCObjectReference ObjectOnly;
		const bool bObjectExists = !PropertyName.IsEmpty() && RemoteControl.ResolveObject(Access, ObjectPath, FString(), ObjectOnly);
		const bool bPropertyExists = bObjectExists && FindFProperty<FProperty>(ObjectOnly.Object->GetClass(), FName(*PropertyName.Left(NAME_SIZE - 1), FNAME_Find)) != nullptr;
		return FRemoteControlReply::Error(bPropertyExists ? 403 : 404, ErrorText);
	}
	UObject* Object = Reference.Object.Get();
	TSharedRef<FJsonObject> Result = MakeShared<FJsonObject>();
	if (Reference.Property)
	{
		AddValue(*Result, Object, Reference.Property);
		return FRemoteControlReply::Ok(Result);
	}
	for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
	{
		FRCObjectReference One;
		if (RemoteControl.ResolveObject(Access, ObjectPath, It->GetName(), One) && One.Property == *It)
		{
			AddValue(*Result, Object, *It);
		}
	}
	return FRemoteControlReply::Ok(Result);
}
