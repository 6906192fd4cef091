#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

/** Reading helpers shared by the plugin and project descriptors. */
namespace DescriptorJson
{
	/** Parses Text as a JSON object; false with the parser's reason otherwise. */
	bool ParseObject(const FString& Text, TSharedPtr<FJsonObject>& OutObject, FText& OutFailReason);
	/** Loads a descriptor file's text. */
	bool LoadText(const FString& FileName, FString& OutText, FText& OutFailReason);
	/** Passes bSucceeded on; on failure puts the file's name in front of the reason. */
	bool NameFileOnFailure(const FString& FileName, bool bSucceeded, FText& InOutFailReason);
	/** Reads FileVersion (or the old PluginFileVersion / ProjectFileVersion) and checks it is one this engine reads. */
	bool ReadFileVersion(const FJsonObject& Object, const TCHAR* LegacyField, int32& OutFileVersion, FText& OutFailReason);
	void ReadString(const FJsonObject& Object, const TCHAR* Field, FString& OutValue);
	void ReadBool(const FJsonObject& Object, const TCHAR* Field, bool& OutValue);
	bool ReadStringArray(const FJsonObject& Object, const TCHAR* Field, TArray<FString>& OutValues, FText& OutFailReason);
}
