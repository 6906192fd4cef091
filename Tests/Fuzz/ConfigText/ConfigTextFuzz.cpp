#include "CoreMinimal.h"
#include "FuzzSupport.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/ConfigText.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include <cstring>

// An ini file as the config system reads it: the settings it gives, their typed reads, and two properties of writing
// them back. What the writer makes reads back as the same settings, and rewriting the file's sections in place (as
// saving a settings object does) leaves the file giving the same settings.

namespace
{
	/** The values of every key of every section, keys in any order; a key's values keep their order. */
	bool SameSettings(const FConfigFile& A, const FConfigFile& B, FString& OutDifference)
	{
		auto Covers = [&OutDifference](const FConfigFile& From, const FConfigFile& To)
		{
			for (const TPair<FString, FConfigSection>& Section : From)
			{
				const FConfigSection* Other = To.Find(Section.Key);
				TArray<FName> Keys;
				Section.Value.GetKeys(Keys);
				for (const FName& Key : Keys)
				{
					TArray<FConfigValue> Values;
					TArray<FConfigValue> OtherValues;
					Section.Value.MultiFind(Key, Values);
					if (Other)
					{
						Other->MultiFind(Key, OtherValues);
					}
					if (Values != OtherValues)
					{
						OutDifference = FString::Printf(TEXT("[%s] %s: %d value(s) against %d"), *Section.Key, *Key.ToString(), Values.Num(), OtherValues.Num());
						return false;
					}
				}
			}
			return true;
		};
		return Covers(A, B) && Covers(B, A);
	}

	void ReadEveryKey(const FConfigFile& File)
	{
		for (const TPair<FString, FConfigSection>& Section : File)
		{
			TArray<FName> Keys;
			Section.Value.GetKeys(Keys);
			for (const FName& Key : Keys)
			{
				const FString KeyText = Key.ToString();
				FString String;
				int32 Int = 0;
				int64 Int64 = 0;
				float Float = 0.0f;
				double Double = 0.0;
				bool bBool = false;
				TArray<FString> Array;
				File.GetString(*Section.Key, *KeyText, String);
				File.GetInt(*Section.Key, *KeyText, Int);
				File.GetInt64(*Section.Key, *KeyText, Int64);
				File.GetFloat(*Section.Key, *KeyText, Float);
				File.GetDouble(*Section.Key, *KeyText, Double);
				File.GetBool(*Section.Key, *KeyText, bBool);
				File.GetArray(*Section.Key, *KeyText, Array);
			}
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Text = NorvoFuzz::FileText(Data, Size);

	FConfigFile File;
	File.CombineFromBuffer(Text);
	ReadEveryKey(File);

	FString Difference;
	FString Written;
	File.WriteToString(Written, TEXT("Fuzz.ini"));
	FConfigFile Reread;
	Reread.CombineFromBuffer(Written);
	NorvoFuzz::Check(SameSettings(File, Reread, Difference), TEXT("written settings read back differently: ") + Difference);

	// Saving rewrites the sections' keys in place in the file on disk; the rest of the file stays.
	const FString Path = NorvoFuzz::TempDirectory() / TEXT("Fuzz.ini");
	NorvoFuzz::Check(FFileHelper::SaveArrayToFile(TArray<uint8>(Data, (int32)Size), *Path), TEXT("cannot write ") + Path);
	const bool bUtf16 = Size >= 2 && ((Data[0] == 0xFF && Data[1] == 0xFE) || (Data[0] == 0xFE && Data[1] == 0xFF));
	if (!bUtf16 && std::memchr(Data, 0, Size) != nullptr)
	{
		// A file holding a NUL byte (and not marked as UTF-16) is no text file: it is not read at all.
		FConfigFile OnDisk;
		OnDisk.Combine(Path);
		NorvoFuzz::Check(OnDisk.Num() == 0, TEXT("a config file that is not text was read"));
		return 0;
	}
	File.UpdateSections(*Path);
	FConfigFile Updated;
	Updated.Combine(Path);
	NorvoFuzz::Check(SameSettings(File, Updated, Difference), TEXT("the file rewritten in place reads differently: ") + Difference);
	return 0;
}
