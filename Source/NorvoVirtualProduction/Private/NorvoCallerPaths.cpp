#include "NorvoCallerPaths.h"

#include "HAL/PlatformFile.h"
#include "HAL/PlatformFileManager.h"
#include "HAL/PlatformMisc.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "NorvoFileNameText.h"
#include "NorvoRemoteInput.h"
#include "NorvoWholeFile.h"

#if !PLATFORM_WINDOWS
#include <limits.h>
#endif

namespace
{
	bool IsControlCharacter(TCHAR Char)
	{
		return Char < 0x20 || Char == 0x7F || Char == 0x85 || Char == 0x2028 || Char == 0x2029;
	}

	const TCHAR* UnitsName(NorvoCallerPaths::EPathRules Rules)
	{
		return Rules == NorvoCallerPaths::EPathRules::Windows ? TEXT("characters (UTF-16 units)") : TEXT("bytes");
	}

	/** A Windows short name: "~" and digits before the extension or at the end ("STAGE~1.UMA" may name "Stage.umap"). */
	bool IsShortName(const FString& Part)
	{
		for (int32 Tilde = Part.Find(TEXT("~")); Tilde != INDEX_NONE; Tilde = Part.Find(TEXT("~"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Tilde + 1))
		{
			int32 End = Tilde + 1;
			while (End < Part.Len() && FChar::IsDigit(Part[End]))
			{
				++End;
			}
			if (End > Tilde + 1 && (End == Part.Len() || Part[End] == TEXT('.')))
			{
				return true;
			}
		}
		return false;
	}

	bool IsDrive(const FString& Part)
	{
		return Part.Len() == 2 && FChar::IsAlpha(Part[0]) && Part[1] == TEXT(':');
	}

	/** Why Part (one part of a path) is not a plain name under Rules; empty when it is one. */
	FString WhyNotAPlainName(const FString& Part, NorvoCallerPaths::EPathRules Rules)
	{
		const FString Shown = NorvoRemoteInput::ForLog(Part);
		if (Part.IsEmpty())
		{
			return TEXT("it has an empty part (a doubled separator, or one at the end)");
		}
		if (Part == TEXT("."))
		{
			return TEXT("it has a part \".\"");
		}
		if (Part.StartsWith(TEXT("..")))
		{
			return FString::Printf(TEXT("its part \"%s\" starts with \"..\", which the engine takes for a way up"), *Shown);
		}
		if (Part.EndsWith(TEXT(".")) || Part.EndsWith(TEXT(" ")))
		{
			return FString::Printf(TEXT("its part \"%s\" ends in a dot or a blank, which the engine reads away (\"./\") or Windows drops"), *Shown);
		}
		if (Part.Contains(TEXT(":")))
		{
			return FString::Printf(TEXT("its part \"%s\" holds a \":\", which names a drive or another file's stream on Windows"), *Shown);
		}
		if (Rules == NorvoCallerPaths::EPathRules::Windows)
		{
			// "?" and "*" are wildcards there, and "\\?\" names a device rather than a file.
			for (const TCHAR Char : {TEXT('<'), TEXT('>'), TEXT('"'), TEXT('|'), TEXT('?'), TEXT('*')})
			{
				if (Part.Contains(FString::Chr(Char)))
				{
					return FString::Printf(TEXT("its part \"%s\" holds \"%s\", which Windows keeps out of names"), *Shown, *FString::Chr(Char));
				}
			}
		}
		if (IsShortName(Part))
		{
			return FString::Printf(TEXT("its part \"%s\" is a Windows short name (\"~1\"), which may name another file"), *Shown);
		}
		return FString();
	}

	/** A path split into where it starts and its parts below that. */
	struct FSplitPath
	{
		/** "" for the root, "C:" for a drive, "//server/share" for a network share; unset for a relative path. */
		TOptional<FString> Root;
		TArray<FString> Parts;
	};

	/** Splits a path whose separators are "/" as Rules read it; false with the reason when it starts with no root they know. */
	bool SplitPath(const FString& Path, NorvoCallerPaths::EPathRules Rules, FSplitPath& OutSplit, FString& OutRefusal)
	{
		TArray<FString> Parts;
		Path.ParseIntoArray(Parts, TEXT("/"), false);
		int32 FirstName = 0;
		const bool bWindows = Rules == NorvoCallerPaths::EPathRules::Windows;
		if (bWindows && Path.StartsWith(TEXT("//")))
		{
			// A network share: "//server/share" is where the path starts, as a drive would be.
			if (Parts.Num() < 4)
			{
				OutRefusal = TEXT("it names a network share without a server and a share");
				return false;
			}
			for (int32 Index = 2; Index < 4; ++Index)
			{
				const FString Why = WhyNotAPlainName(Parts[Index], Rules);
				if (!Why.IsEmpty())
				{
					OutRefusal = TEXT("as a network path, ") + Why;
					return false;
				}
			}
			OutSplit.Root = TEXT("//") + Parts[2] + TEXT("/") + Parts[3];
			FirstName = 4;
		}
		else if (Path.StartsWith(TEXT("/")))
		{
			OutSplit.Root = FString();
			FirstName = 1;
		}
		else if (Parts.Num() > 0 && Parts[0].Contains(TEXT(":")))
		{
			if (!bWindows)
			{
				// Here a path is full only from the root: the file layer would take "C:/x" from the process's working folder.
				OutRefusal = FString::Printf(TEXT("it starts with a drive (\"%s\"), which paths on this platform do not have: a full path starts with \"/\""),
					*NorvoRemoteInput::ForLog(Parts[0]));
				return false;
			}
			if (!IsDrive(Parts[0]))
			{
				OutRefusal = FString::Printf(TEXT("it starts with \"%s\", which is no drive"), *NorvoRemoteInput::ForLog(Parts[0]));
				return false;
			}
			OutSplit.Root = Parts[0];
			FirstName = 1;
		}
		for (int32 Index = FirstName; Index < Parts.Num(); ++Index)
		{
			OutSplit.Parts.Add(MoveTemp(Parts[Index]));
		}
		return true;
	}

	FString JoinPath(const FString& Root, const TArray<FString>& Parts)
	{
		int32 Length = Root.Len();
		for (const FString& Part : Parts)
		{
			Length += 1 + Part.Len();
		}
		FString Joined;
		Joined.Reserve(Length);
		Joined += Root;
		for (const FString& Part : Parts)
		{
			Joined += TEXT("/");
			Joined += Part;
		}
		return Joined;
	}

	/** The names in Path as given, its empty parts left out: "/" and "\\" both separate. */
	int32 CountNamesAsGiven(const FString& Path)
	{
		int32 Names = 0;
		bool bInName = false;
		for (int32 Index = 0; Index < Path.Len(); ++Index)
		{
			const TCHAR Char = Path[Index];
			const bool bSeparator = Char == TEXT('/') || Char == TEXT('\\');
			Names += !bSeparator && !bInName ? 1 : 0;
			bInName = !bSeparator;
		}
		return Names;
	}

	/**
	 * Why Path, as given, is longer or has more names than any path the platform takes: the system itself refuses a
	 * path longer than its limit before it resolves a "..", so such a path names nothing that could be written, and it
	 * is refused before it is split, at the cost of reading it once. Empty when it may be read on.
	 */
	FString WhyTooLongAsGiven(const FString& Path, NorvoCallerPaths::EPathRules Rules, const NorvoCallerPaths::FPathLimits& Limits)
	{
		// Every character is one unit or more, so a path this long is too long without counting its units.
		if (Path.Len() >= Limits.MaxPathUnits)
		{
			return FString::Printf(TEXT("it is %d characters long as given, and the system takes a path of at most %d %s"), Path.Len(), Limits.MaxPathUnits - 1,
				UnitsName(Rules));
		}
		const int32 Units = NorvoCallerPaths::CountUnits(Path, Rules);
		if (Units >= Limits.MaxPathUnits)
		{
			return FString::Printf(TEXT("it is %d %s long as given, and the system takes a path of at most %d"), Units, UnitsName(Rules), Limits.MaxPathUnits - 1);
		}
		// A drive, or a network share's server and share, stand before the names a path's depth counts.
		const int32 RootNames = 2;
		const int32 Names = CountNamesAsGiven(Path);
		if (Names > Limits.MaxDepth + RootNames)
		{
			return FString::Printf(TEXT("it has %d names as given, and a path goes at most %d deep"), Names, Limits.MaxDepth);
		}
		return FString();
	}

	/** Why the full path FullPath (Depth names below its root) does not fit Limits; empty when it does. */
	FString WhyItDoesNotFit(const FString& FullPath, int32 Depth, NorvoCallerPaths::EPathRules Rules, const NorvoCallerPaths::FPathLimits& Limits)
	{
		if (Depth > Limits.MaxDepth)
		{
			return FString::Printf(TEXT("it would be %d folders and names deep, and a path goes at most %d deep"), Depth, Limits.MaxDepth);
		}
		const int32 Units = NorvoCallerPaths::CountUnits(FullPath, Rules);
		if (Units >= Limits.MaxPathUnits)
		{
			return FString::Printf(TEXT("its full path would be %d %s long, and the system takes a path of at most %d"), Units, UnitsName(Rules),
				Limits.MaxPathUnits - 1);
		}
		return FString();
	}
}

NorvoCallerPaths::FPathLimits NorvoCallerPaths::GetHostLimits()
{
#if PLATFORM_WINDOWS
	// The engine's own limit (MAX_PATH, or more where the system takes long paths); a name is 255 units on every
	// file system Windows writes to.
	return {FPlatformMisc::GetMaxPathLength(), 255, MaxDepthOfAnyPlatform};
#else
	return {PATH_MAX, NAME_MAX, MaxDepthOfAnyPlatform};
#endif
}

int32 NorvoCallerPaths::CountUnits(const FString& Text, EPathRules Rules)
{
	if (Rules == EPathRules::Windows)
	{
		return Text.Len();
	}
	// As the file layer encodes a path for the system.
	return NorvoFileNameText::CountUtf8Bytes(Text);
}

bool NorvoCallerPaths::ReadPath(const FString& Path, const FString& BaseDir, EPathUse Use, EPathRules Rules, const FPathLimits& Limits, FString& OutFullPath,
	FString& OutRefusal)
{
	OutFullPath.Reset();
	if (Path.IsEmpty())
	{
		OutRefusal = TEXT("the path is empty");
		return false;
	}
	// Read whole once before anything is split or made of it, so a path costs what its length does, whatever its shape.
	const FString TooLong = WhyTooLongAsGiven(Path, Rules, Limits);
	if (!TooLong.IsEmpty())
	{
		OutRefusal = TooLong;
		return false;
	}
	for (int32 Index = 0; Index < Path.Len(); ++Index)
	{
		if (Path[Index] == 0)
		{
			// The system reads a path up to its first NUL: what it wrote would be another file than the one checked.
			OutRefusal = TEXT("it holds a NUL character, where the system would end the path");
			return false;
		}
		if (IsControlCharacter(Path[Index]))
		{
			OutRefusal = TEXT("it holds a control character (a line break, a tab, ...)");
			return false;
		}
	}

	// The engine's file layer takes "\" for a separator on every platform.
	FString Normalized = Path.Replace(TEXT("\\"), TEXT("/"));
	if (Use == EPathUse::FolderAnywhere && Normalized.Len() > 1 && Normalized.EndsWith(TEXT("/")))
	{
		Normalized.LeftChopInline(1);
	}
	// A drive, a share or the root: a full path on some platform, and no name below the base on any.
	const bool bLooksFull = Normalized.StartsWith(TEXT("/")) || (Normalized.Len() >= 2 && Normalized[1] == TEXT(':'));
	if (bLooksFull && Use == EPathUse::FileBelowBase)
	{
		OutRefusal = FString::Printf(TEXT("it is a full path, and the name is taken below %s"), *BaseDir);
		return false;
	}
	FSplitPath Split;
	if (!SplitPath(Normalized, Rules, Split, OutRefusal))
	{
		return false;
	}

	// Where a relative path starts: the base folder, itself a full path of the platform's.
	FString NormalizedBase = BaseDir.Replace(TEXT("\\"), TEXT("/"));
	while (NormalizedBase.Len() > 1 && NormalizedBase.EndsWith(TEXT("/")))
	{
		NormalizedBase.LeftChopInline(1);
	}
	FSplitPath Base;
	FString BaseRefusal;
	if (!Split.Root.IsSet() && (!SplitPath(NormalizedBase, Rules, Base, BaseRefusal) || !Base.Root.IsSet()))
	{
		OutRefusal = FString::Printf(TEXT("the folder it is taken from (%s) is no full path"), *BaseDir);
		return false;
	}
	const FString Root = Split.Root.IsSet() ? Split.Root.GetValue() : Base.Root.GetValue();
	TArray<FString> Resolved = Split.Root.IsSet() ? TArray<FString>() : Base.Parts;
	const int32 BaseParts = Resolved.Num();

	// A file below the base is named by plain names alone; a path anywhere is resolved here, once: "." stays, ".."
	// goes up one, and what the file layer gets is the result, which holds neither.
	const bool bMayGoUp = Use != EPathUse::FileBelowBase;
	for (const FString& Part : Split.Parts)
	{
		if (bMayGoUp && Part == TEXT("."))
		{
			continue;
		}
		if (bMayGoUp && Part == TEXT(".."))
		{
			if (Resolved.Num() == 0)
			{
				OutRefusal = TEXT("its \"..\" goes up past the start of the path");
				return false;
			}
			Resolved.Pop();
			continue;
		}
		const FString Why = WhyNotAPlainName(Part, Rules);
		if (!Why.IsEmpty())
		{
			OutRefusal = Why;
			return false;
		}
		const int32 NameUnits = CountUnits(Part, Rules);
		if (NameUnits > Limits.MaxNameUnits)
		{
			OutRefusal = FString::Printf(TEXT("its part \"%s\" is %d %s long, and the system takes a name of at most %d"), *NorvoRemoteInput::ForLog(Part, 64),
				NameUnits, UnitsName(Rules), Limits.MaxNameUnits);
			return false;
		}
		Resolved.Add(Part);
	}
	if (Resolved.Num() == 0 || (Use == EPathUse::FileBelowBase && Resolved.Num() == BaseParts))
	{
		OutRefusal = TEXT("it names nothing below the root");
		return false;
	}
	const FString FullPath = JoinPath(Root, Resolved);
	const FString WhyNot = WhyItDoesNotFit(FullPath, Resolved.Num(), Rules, Limits);
	if (!WhyNot.IsEmpty())
	{
		OutRefusal = WhyNot;
		return false;
	}
	OutFullPath = FullPath;
	return true;
}

bool NorvoCallerPaths::Resolve(const FString& Path, const FString& BaseDir, EPathUse Use, FString& OutFullPath, FString& OutRefusal)
{
	if (!ReadPath(Path, BaseDir, Use, HostRules, GetHostLimits(), OutFullPath, OutRefusal))
	{
		return false;
	}
	// The file layer resolves every path it is given once more: what it acts on must be this very path.
	const FString AsTheFileLayerReadsIt = FPlatformFileManager::Get().GetPlatformFile().ConvertToAbsolutePathForExternalAppForWrite(*OutFullPath);
	if (AsTheFileLayerReadsIt != OutFullPath)
	{
		OutRefusal = FString::Printf(TEXT("the engine's file layer would read it as %s, not as %s"), *NorvoRemoteInput::ForLog(AsTheFileLayerReadsIt, 256),
			*NorvoRemoteInput::ForLog(OutFullPath, 256));
		OutFullPath.Reset();
		return false;
	}
	return true;
}

bool NorvoCallerPaths::IsNamedLikeEngineFile(const FString& Name)
{
	const FString EngineFileExtensions[] = {FPackageName::GetAssetPackageExtension(), FPackageName::GetMapPackageExtension(), TEXT(".ini"), TEXT(".sav"), TEXT(".tmp"),
		TEXT(".uproject"), TEXT(".uplugin"), TEXT(".uexp"), TEXT(".ubulk"), TEXT(".modules")};
	const FString Extension = FPaths::GetExtension(Name, true);
	for (const FString& EngineFileExtension : EngineFileExtensions)
	{
		if (Extension.Equals(EngineFileExtension, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}

bool NorvoCallerPaths::MayMakeFolder(const FString& Name, FString& OutRefusal)
{
	if (IsNamedLikeEngineFile(Name))
	{
		OutRefusal = FString::Printf(TEXT("it would make a folder \"%s\", named like a file of the engine's (a package, config file, descriptor, module list, save slot or "
			"temporary file), which the engine could then no longer write"), *NorvoRemoteInput::ForLog(Name));
		return false;
	}
	return true;
}

bool NorvoCallerPaths::MayMakeFoldersFor(const FString& File, FString& OutRefusal)
{
	const NorvoWholeFile::FMissingFolders Missing = NorvoWholeFile::FindMissingFolders(File);
	for (const FString& Name : Missing.Names)
	{
		if (!MayMakeFolder(Name, OutRefusal))
		{
			return false;
		}
	}
	return true;
}
