#include "NorvoCallerPaths.h"

#include "HAL/PlatformFile.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "NorvoRemoteInput.h"
#include "NorvoWholeFile.h"

namespace
{
	bool IsControlCharacter(TCHAR Char)
	{
		return Char < 0x20 || Char == 0x7F || Char == 0x85 || Char == 0x2028 || Char == 0x2029;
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

#if PLATFORM_WINDOWS
	bool IsDrive(const FString& Part)
	{
		return Part.Len() == 2 && FChar::IsAlpha(Part[0]) && Part[1] == TEXT(':');
	}
#endif

	/** Why Part (one part of a path) is not a plain name; empty when it is one. */
	FString WhyNotAPlainName(const FString& Part)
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
		if (IsShortName(Part))
		{
			return FString::Printf(TEXT("its part \"%s\" is a Windows short name (\"~1\"), which may name another file"), *Shown);
		}
		return FString();
	}
}

bool NorvoCallerPaths::Resolve(const FString& Path, const FString& BaseDir, EPathUse Use, FString& OutFullPath, FString& OutRefusal)
{
	OutFullPath.Reset();
	if (Path.IsEmpty())
	{
		OutRefusal = TEXT("the path is empty");
		return false;
	}
	for (int32 Index = 0; Index < Path.Len(); ++Index)
	{
		if (IsControlCharacter(Path[Index]))
		{
			OutRefusal = TEXT("it holds a control character (a line break, a tab, ...)");
			return false;
		}
	}

	// The engine's file layer takes "\" for a separator on every platform.
	FString Normalized = Path;
	FPaths::NormalizeFilename(Normalized);
	if (Use == EPathUse::FolderAnywhere && Normalized.Len() > 1 && Normalized.EndsWith(TEXT("/")))
	{
		Normalized.LeftChopInline(1);
	}
	const bool bFullPath = !FPaths::IsRelative(Normalized);
	if (bFullPath && Use == EPathUse::FileBelowBase)
	{
		OutRefusal = FString::Printf(TEXT("it is a full path, and the name is taken below %s"), *BaseDir);
		return false;
	}
	TArray<FString> Parts;
	Normalized.ParseIntoArray(Parts, TEXT("/"), false);
	int32 FirstName = 0;
	if (Normalized.StartsWith(TEXT("/")))
	{
		// The root.
		FirstName = 1;
	}
	else if (bFullPath)
	{
#if PLATFORM_WINDOWS
		if (!IsDrive(Parts[0]))
		{
			OutRefusal = FString::Printf(TEXT("it starts with \"%s\", which is no drive"), *NorvoRemoteInput::ForLog(Parts[0]));
			return false;
		}
		FirstName = 1;
#else
		// Here a path is full only from the root: the file layer would take "C:/x" from the process's working folder.
		OutRefusal = FString::Printf(TEXT("it starts with a drive (\"%s\"), which paths on this platform do not have: a full path starts with \"/\""),
			*NorvoRemoteInput::ForLog(Parts[0]));
		return false;
#endif
	}
	if (FirstName >= Parts.Num())
	{
		OutRefusal = TEXT("it names nothing below the root");
		return false;
	}
	for (int32 Index = FirstName; Index < Parts.Num(); ++Index)
	{
		const FString Why = WhyNotAPlainName(Parts[Index]);
		if (!Why.IsEmpty())
		{
			OutRefusal = Why;
			return false;
		}
	}

	OutFullPath = FPaths::ConvertRelativePathToFull(BaseDir, Normalized);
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

bool NorvoCallerPaths::StaysInside(const FString& FullPath, const FString& Folder, FString& OutRefusal)
{
	FString Prefix = Folder;
	if (!Prefix.EndsWith(TEXT("/")))
	{
		Prefix += TEXT("/");
	}
	if (FullPath.Len() <= Prefix.Len() || !FullPath.StartsWith(Prefix, ESearchCase::CaseSensitive))
	{
		OutRefusal = FString::Printf(TEXT("it does not lie below %s"), *Folder);
		return false;
	}
	// A link leads wherever it points, and the file layer follows it: below the folder, every part must be what it says.
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	for (int32 Index = Prefix.Len(); Index <= FullPath.Len(); ++Index)
	{
		if (Index < FullPath.Len() && FullPath[Index] != TEXT('/'))
		{
			continue;
		}
		const FString Part = FullPath.Left(Index);
		const ESymlinkResult Link = PlatformFile.IsSymlink(*Part);
		if (Link == ESymlinkResult::Symlink)
		{
			OutRefusal = FString::Printf(TEXT("%s is a link, which may lead out of %s"), *NorvoRemoteInput::ForLog(Part, 256), *Folder);
			return false;
		}
		if (Link == ESymlinkResult::Unimplemented)
		{
			OutRefusal = FString::Printf(TEXT("this platform cannot tell whether %s is a link, which may lead out of %s"), *NorvoRemoteInput::ForLog(Part, 256), *Folder);
			return false;
		}
		if (!PlatformFile.DirectoryExists(*Part))
		{
			// What does not exist is no link, and nothing below it exists.
			break;
		}
	}
	return true;
}

bool NorvoCallerPaths::IsNamedLikeEngineFile(const FString& Name)
{
	const FString EngineFileExtensions[] = {FPackageName::GetAssetPackageExtension(), FPackageName::GetMapPackageExtension(), TEXT(".ini"), TEXT(".sav"), TEXT(".tmp"),
		TEXT(".uproject"), TEXT(".uplugin")};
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

bool NorvoCallerPaths::MayMakeFoldersFor(const FString& File, FString& OutRefusal)
{
	const NorvoWholeFile::FMissingFolders Missing = NorvoWholeFile::FindMissingFolders(File);
	for (const FString& Name : Missing.Names)
	{
		if (IsNamedLikeEngineFile(Name))
		{
			OutRefusal = FString::Printf(TEXT("it would make a folder \"%s\", named like a file of the engine's (a package, config file, descriptor, save slot or temporary file), "
				"which the engine could then no longer write"), *NorvoRemoteInput::ForLog(Name));
			return false;
		}
	}
	return true;
}
