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

	/**
	 * Reads the array field ArrayName of entry objects, each through DescriptorType::Read. A missing field reads as an
	 * empty array; a field that is not an array of objects, or an entry that does not read, fails.
	 */
	template <typename DescriptorType>
	bool ReadDescriptorArray(const FJsonObject& Object, const TCHAR* ArrayName, const TCHAR* EntryKind, TArray<DescriptorType>& OutEntries, FText& OutFailReason)
	{
		OutEntries.Reset();
		if (!Object.HasField(ArrayName))
		{
			return true;
		}
		const TArray<TSharedPtr<FJsonValue>>* Entries = nullptr;
		if (!Object.TryGetArrayField(ArrayName, Entries))
		{
			OutFailReason = FText::FromString(FString::Printf(TEXT("'%s' must be an array of %s."), ArrayName, EntryKind));
			return false;
		}
		for (const TSharedPtr<FJsonValue>& Entry : *Entries)
		{
			const TSharedPtr<FJsonObject>* EntryObject = nullptr;
			if (!Entry.IsValid() || !Entry->TryGetObject(EntryObject) || !EntryObject->IsValid())
			{
				OutFailReason = FText::FromString(FString::Printf(TEXT("'%s' holds an entry that is not an object."), ArrayName));
				return false;
			}
			DescriptorType Descriptor;
			if (!Descriptor.Read(**EntryObject, OutFailReason))
			{
				return false;
			}
			OutEntries.Add(Descriptor);
		}
		return true;
	}
}
