#include "DescriptorJson.h"
#include "Misc/FileHelper.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace DescriptorJson
{
	// Descriptors written by engines of this generation carry FileVersion 3; older ones are still readable.
	constexpr int32 LatestFileVersion = 3;

	bool ParseObject(const FString& Text, TSharedPtr<FJsonObject>& OutObject, FText& OutFailReason)
	{
		const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Text);
		if (!FJsonSerializer::Deserialize(Reader, OutObject) || !OutObject.IsValid())
		{
			OutFailReason = FText::FromString(FString::Printf(TEXT("Failed to read file. %s"), *Reader->GetErrorMessage()));
			return false;
		}
		return true;
	}

	bool LoadText(const FString& FileName, FString& OutText, FText& OutFailReason)
	{
		if (!FFileHelper::LoadFileToString(OutText, *FileName))
		{
			OutFailReason = FText::FromString(FString::Printf(TEXT("Failed to open descriptor file '%s'"), *FileName));
			return false;
		}
		return true;
	}

	bool NameFileOnFailure(const FString& FileName, bool bSucceeded, FText& InOutFailReason)
	{
		if (!bSucceeded)
		{
			InOutFailReason = FText::FromString(FString::Printf(TEXT("%s: %s"), *FileName, *InOutFailReason.ToString()));
		}
		return bSucceeded;
	}

	bool ReadFileVersion(const FJsonObject& Object, const TCHAR* LegacyField, int32& OutFileVersion, FText& OutFailReason)
	{
		if (!Object.TryGetNumberField(TEXT("FileVersion"), OutFileVersion) && !Object.TryGetNumberField(LegacyField, OutFileVersion))
		{
			OutFailReason = FText::FromString(TEXT("File does not have a valid 'FileVersion' number."));
			return false;
		}
		if (OutFileVersion < 1 || OutFileVersion > LatestFileVersion)
		{
			OutFailReason = FText::FromString(FString::Printf(TEXT("File has FileVersion %d; this engine reads versions 1 to %d."), OutFileVersion, LatestFileVersion));
			return false;
		}
		return true;
	}

	void ReadString(const FJsonObject& Object, const TCHAR* Field, FString& OutValue)
	{
		Object.TryGetStringField(Field, OutValue);
	}

	void ReadBool(const FJsonObject& Object, const TCHAR* Field, bool& OutValue)
	{
		Object.TryGetBoolField(Field, OutValue);
	}

	bool ReadStringArray(const FJsonObject& Object, const TCHAR* Field, TArray<FString>& OutValues, FText& OutFailReason)
	{
		if (!Object.HasField(Field))
		{
			return true;
		}
		if (!Object.TryGetStringArrayField(Field, OutValues))
		{
			OutFailReason = FText::FromString(FString::Printf(TEXT("'%s' must be an array of strings."), Field));
			return false;
		}
		return true;
	}
}
