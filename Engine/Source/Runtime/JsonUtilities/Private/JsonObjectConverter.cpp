#include "JsonObjectConverter.h"
#include "Internationalization/Culture.h"
#include "Internationalization/Internationalization.h"
#include "StandInJsonPropertyConversion.h"

namespace
{
	StandInJsonConversion::FExportOptions ExportOptions(int64 CheckFlags, int64 SkipFlags, const FJsonObjectConverter::CustomExportCallback* ExportCb)
	{
		StandInJsonConversion::FExportOptions Options;
		Options.CheckFlags = CheckFlags;
		Options.SkipFlags = SkipFlags;
		Options.ExportCb = ExportCb;
		return Options;
	}

	StandInJsonConversion::FImportOptions ImportOptions(int64 CheckFlags, int64 SkipFlags)
	{
		StandInJsonConversion::FImportOptions Options;
		Options.CheckFlags = CheckFlags;
		Options.SkipFlags = SkipFlags;
		return Options;
	}
}

FString FJsonObjectConverter::StandardizeCase(const FString& StringIn)
{
	FString FixedString = StringIn;
	if (FixedString.Len() > 0)
	{
		FixedString[0] = FChar::ToLower(FixedString[0]);
	}
	FixedString.ReplaceInline(TEXT("ID"), TEXT("Id"), ESearchCase::CaseSensitive);
	return FixedString;
}

bool FJsonObjectConverter::UStructToJsonObject(const UStruct* StructDefinition, const void* Struct, TSharedRef<FJsonObject> OutJsonObject, int64 CheckFlags, int64 SkipFlags, const CustomExportCallback* ExportCb)
{
	return UStructToJsonAttributes(StructDefinition, Struct, OutJsonObject->Values, CheckFlags, SkipFlags, ExportCb);
}

bool FJsonObjectConverter::UStructToJsonAttributes(const UStruct* StructDefinition, const void* Struct, TMap<FString, TSharedPtr<FJsonValue>>& OutJsonAttributes, int64 CheckFlags, int64 SkipFlags, const CustomExportCallback* ExportCb)
{
	return StandInJsonConversion::StructToJsonAttributes(StructDefinition, Struct, OutJsonAttributes, ExportOptions(CheckFlags, SkipFlags, ExportCb));
}

bool FJsonObjectConverter::UStructToJsonObjectString(const UStruct* StructDefinition, const void* Struct, FString& OutJsonString, int64 CheckFlags, int64 SkipFlags, int32 Indent, const CustomExportCallback* ExportCb, bool bPrettyPrint)
{
	if (bPrettyPrint)
	{
		return UStructToFormattedJsonObjectString<TCHAR, TPrettyJsonPrintPolicy>(StructDefinition, Struct, OutJsonString, CheckFlags, SkipFlags, Indent, ExportCb);
	}
	return UStructToFormattedJsonObjectString<TCHAR, TCondensedJsonPrintPolicy>(StructDefinition, Struct, OutJsonString, CheckFlags, SkipFlags, Indent, ExportCb);
}

TSharedPtr<FJsonValue> FJsonObjectConverter::UPropertyToJsonValue(FProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags, const CustomExportCallback* ExportCb, FProperty* OuterProperty)
{
	return StandInJsonConversion::PropertyToJsonValue(Property, Value, ExportOptions(CheckFlags, SkipFlags, ExportCb), OuterProperty);
}

bool FJsonObjectConverter::JsonObjectToUStruct(const TSharedRef<FJsonObject>& JsonObject, const UStruct* StructDefinition, void* OutStruct, int64 CheckFlags, int64 SkipFlags)
{
	return JsonAttributesToUStruct(JsonObject->Values, StructDefinition, OutStruct, CheckFlags, SkipFlags);
}

bool FJsonObjectConverter::JsonAttributesToUStruct(const TMap<FString, TSharedPtr<FJsonValue>>& JsonAttributes, const UStruct* StructDefinition, void* OutStruct, int64 CheckFlags, int64 SkipFlags)
{
	FString Error;
	if (!StandInJsonConversion::JsonAttributesToStruct(JsonAttributes, StructDefinition, OutStruct, ImportOptions(CheckFlags, SkipFlags), Error))
	{
		UE_LOG(LogJson, Warning, TEXT("JsonObjectToUStruct - Unable to parse %s.%s from JSON"), StructDefinition ? *StructDefinition->GetName() : TEXT("None"), *Error);
		return false;
	}
	return true;
}

bool FJsonObjectConverter::JsonValueToUProperty(const TSharedPtr<FJsonValue>& JsonValue, FProperty* Property, void* OutValue, int64 CheckFlags, int64 SkipFlags)
{
	FString Error;
	if (!StandInJsonConversion::JsonValueToProperty(JsonValue, Property, OutValue, ImportOptions(CheckFlags, SkipFlags), Error))
	{
		UE_LOG(LogJson, Warning, TEXT("JsonValueToUProperty - %s"), *Error);
		return false;
	}
	return true;
}

bool FJsonObjectConverter::GetTextFromObject(const TSharedRef<FJsonObject>& Obj, FText& TextOut)
{
	if (Obj->Values.Num() == 0)
	{
		return false;
	}
	FString Text;
	const FString CultureName = FInternationalization::Get().GetCurrentCulture()->GetName();
	if (Obj->TryGetStringField(CultureName, Text))
	{
		TextOut = FText::FromString(Text);
		return true;
	}
	for (const TPair<FString, TSharedPtr<FJsonValue>>& Member : Obj->Values)
	{
		if (Member.Value.IsValid() && Member.Value->TryGetString(Text))
		{
			TextOut = FText::FromString(Text);
			return true;
		}
	}
	return false;
}
