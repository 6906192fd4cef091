/*
 * Writes each input to the manifest file name in the fuzz temporary folder and reads it with
 * FModuleManifest::TryRead. On success it writes the parsed manifest back as text of a fixed
 * layout, built by Quoted and Written, and reads that file again. The build id and every module
 * must then match, compared case-sensitively.
 */
#include "CoreMinimal.h"
#include "FuzzSupport.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManifest.h"
#include <string>

// A module manifest's file as the module manager reads it. What reads writes back, in the form the build writes, as the
// same manifest; what does not read leaves the manifest it was read into as it was.

namespace
{
	std::string Quoted(const FString& Text)
	{
		std::string Out = "\"";
		for (const char Character : std::string(TCHAR_TO_UTF8(*Text)))
		{
			const unsigned char Byte = static_cast<unsigned char>(Character);
			if (Character == '"' || Character == '\\')
			{
				Out += '\\';
				Out += Character;
			}
			else if (Byte < 0x20)
			{
				char Escape[8];
				snprintf(Escape, sizeof(Escape), "\\u%04x", Byte);
				Out += Escape;
			}
			else
			{
				Out += Character;
			}
		}
		return Out + "\"";
	}

	std::string Written(const FModuleManifest& Manifest)
	{
		// Modules follow in the map's iteration order, and only the first is written without a
		// leading comma.
		std::string Text = "{\n\t\"BuildId\": " + Quoted(Manifest.BuildId) + ",\n\t\"Modules\": {";
		bool bFirst = true;
		for (const TPair<FString, FString>& Module : Manifest.ModuleNameToFileName)
		{
			Text += std::string(bFirst ? "\n" : ",\n") + "\t\t" + Quoted(Module.Key) + ": " + Quoted(Module.Value);
			bFirst = false;
		}
		return Text + "\n\t}\n}\n";
	}

	// Writes the bytes exactly as given, with no conversion, so invalid UTF-8 in the input reaches
	// the reader.
	bool WriteFile(const FString& FileName, const std::string& Bytes)
	{
		TArray<uint8> Array;
		Array.Append(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int32>(Bytes.size()));
		return FFileHelper::SaveArrayToFile(Array, *FileName);
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString FileName = FModuleManifest::GetFileName(NorvoFuzz::TempDirectory(), false);
	NorvoFuzz::Check(WriteFile(FileName, std::string(reinterpret_cast<const char*>(Data), Size)), TEXT("the input could not be written"));

	FModuleManifest Manifest;
	// The sentinel build id shows whether a failed read wrote into the manifest.
	Manifest.BuildId = TEXT("untouched");
	if (!FModuleManifest::TryRead(FileName, Manifest))
	{
		NorvoFuzz::Check(Manifest.BuildId == TEXT("untouched") && Manifest.ModuleNameToFileName.Num() == 0,
			TEXT("a manifest that does not read must leave the one read into as it was"));
		return 0;
	}

	NorvoFuzz::Check(WriteFile(FileName, Written(Manifest)), TEXT("the manifest could not be written back"));
	FModuleManifest Again;
	NorvoFuzz::Check(FModuleManifest::TryRead(FileName, Again), TEXT("a manifest written back must read"));
	// Compared case-sensitively because FString's == ignores case.
	NorvoFuzz::Check(Again.BuildId.Equals(Manifest.BuildId, ESearchCase::CaseSensitive), TEXT("the build id must read back the same"));
	NorvoFuzz::Check(Again.ModuleNameToFileName.Num() == Manifest.ModuleNameToFileName.Num(), TEXT("every module must read back"));
	for (const TPair<FString, FString>& Module : Manifest.ModuleNameToFileName)
	{
		// Each module must be found again by name, with a file name equal in case.
		const FString* File = Again.ModuleNameToFileName.Find(Module.Key);
		NorvoFuzz::Check(File && File->Equals(Module.Value, ESearchCase::CaseSensitive), FString::Printf(TEXT("module '%s' must read back the same"), *Module.Key));
	}
	return 0;
}
