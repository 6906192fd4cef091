#pragma once

#include "CoreMinimal.h"
#include "JsonObjectConverter.h"

/**
 * The property conversions under FJsonObjectConverter, shared with the stand-in's Remote Control server, which writes
 * member names as they are authored and takes parameters only in the JSON kind their type calls for.
 */
namespace StandInJsonConversion
{
	/** How struct members are named in JSON. */
	STANDIN_TEST_HOOK enum class ENameStyle : uint8
	{
		/** As FJsonObjectConverter writes them ("ip" for Ip). */
		Standardized,
		/** As authored ("Ip"). */
		Authored,
	};

	STANDIN_TEST_HOOK struct FExportOptions
	{
		int64 CheckFlags = 0;
		int64 SkipFlags = 0;
		const FJsonObjectConverter::CustomExportCallback* ExportCb = nullptr;
		ENameStyle NameStyle = ENameStyle::Standardized;
	};

	STANDIN_TEST_HOOK struct FImportOptions
	{
		int64 CheckFlags = 0;
		int64 SkipFlags = 0;
		/** Only the JSON kind the type calls for: no numbers from strings, no strings from numbers, no text forms of structs. */
		bool bStrict = false;
	};

	STANDIN_TEST_HOOK JSONUTILITIES_API TSharedPtr<FJsonValue> PropertyToJsonValue(FProperty* Property, const void* Value, const FExportOptions& Options, FProperty* OuterProperty = nullptr);
	STANDIN_TEST_HOOK JSONUTILITIES_API bool StructToJsonAttributes(const UStruct* StructDefinition, const void* Struct, TMap<FString, TSharedPtr<FJsonValue>>& OutJsonAttributes, const FExportOptions& Options);

	/** False with the reason in OutError (naming the property) when the value cannot be taken; the value may then be half set. */
	STANDIN_TEST_HOOK JSONUTILITIES_API bool JsonValueToProperty(const TSharedPtr<FJsonValue>& JsonValue, FProperty* Property, void* OutValue, const FImportOptions& Options, FString& OutError);
	STANDIN_TEST_HOOK JSONUTILITIES_API bool JsonAttributesToStruct(const TMap<FString, TSharedPtr<FJsonValue>>& JsonAttributes, const UStruct* StructDefinition, void* OutStruct, const FImportOptions& Options, FString& OutError);
}
