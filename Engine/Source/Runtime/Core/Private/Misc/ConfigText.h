#pragma once

#include "Misc/ConfigCacheIni.h"
#include "Templates/Function.h"

/** The text side of ini files: reading lines, writing sections, and rewriting parts of a file in place. */
namespace UE4ConfigText
{
	enum class ELineKind
	{
		Blank,
		Comment,
		Section,
		Key,
		Other,
	};

	struct FParsedLine
	{
		FString SectionName;
		/** '+', '-', '.', '!', or 0 for a plain "Key=Value". */
		TCHAR Command = 0;
		FString Key;
		FString Value;
		/** '@' and '*' lines of keyed struct arrays, which this cache does not interpret. */
		bool bIsArrayOfStructsCommand = false;
	};

	ELineKind ParseLine(const FString& RawLine, FParsedLine& OutLine);
	void ForEachLine(const FString& Buffer, TFunctionRef<void(const FString&)> Visitor);

	/** A value as it must be written so that reading it gives it back (quoted and escaped when needed). */
	FString QuoteValue(const FString& Value);
	FString UnquoteValue(const FString& RawValue);

	/**
	 * The key lines of a section. With bDiffAgainstLower, only keys whose values differ from LowerSection (null: the
	 * section is absent below) are written, and keys present only below are cleared.
	 */
	FString BuildSectionLines(const FConfigSection& Section, const FConfigSection* LowerSection, bool bDiffAgainstLower);
	/** The keys a section writes: those with values and those marked as arrays. */
	void GetWrittenKeys(const FConfigSection& Section, TArray<FName>& OutKeys);

	struct FSectionUpdate
	{
		FString SectionName;
		/** Keys whose existing lines in the file are replaced by Lines. */
		TArray<FName> Keys;
		FString Lines;
	};
	/** Rewrites the given keys of the given sections of an ini file in place; everything else in the file stays. */
	bool UpdateIniFile(const TCHAR* DiskFilename, const TArray<FSectionUpdate>& Updates);

	/** The layer files of a global ini, lowest first, without the saved layer. */
	TArray<FString> GetLayerFilenames(const TCHAR* BaseIniName, const TCHAR* Platform);
	/** Combines the layers of BaseIniName that lie below DiskFilename (all of them when it is none of them). */
	bool CombineLayersBelow(FConfigFile& OutFile, const TCHAR* BaseIniName, const TCHAR* Platform, const TCHAR* DiskFilename);

	/** The file's text, decoded as FFileHelper does; false when there is no such file. */
	bool LoadIniText(const FString& Filename, FString& OutText);
	/** Writes through a temporary file and a rename, so a failed write never leaves half a config behind. */
	bool SaveIniText(const FString& Filename, const FString& Text);

	/** The platform folder and file prefix of this build's config layers. */
	const TCHAR* GetIniPlatformName();
}
