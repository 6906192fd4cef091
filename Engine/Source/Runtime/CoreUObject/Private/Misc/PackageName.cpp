/*
 * Maps long package names such as "/Game/Maps/Stage" to files on disk and back, using mount points
 * that each pair a root with a content folder. The "/Game/" and "/Engine/" roots are rebuilt from
 * the running project's paths on every lookup. Other roots sit in a process-wide list guarded by a
 * lock, which RegisterMountPoint and UnRegisterMountPoint edit; each of those two fires its mount
 * or dismount event. Every lookup walks the list GetAllMountPoints builds, where the two fixed
 * roots come before the registered ones, so the first match favours them. The rest splits object
 * paths into package and object names and recognises package extensions.
 */
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Misc/ScopeLock.h"
#include "UObject/NameTypes.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	struct FMountPoint
	{
		/** "/Plugin/". */
		FString RootPath;
		/** Full path of the content folder, ending in '/'. */
		FString ContentPath;
	};

	// Process-wide list of registered roots; every access shown reads or writes Plugins only while
	// Lock is held.
	struct FMountPoints
	{
		FCriticalSection Lock;
		TArray<FMountPoint> Plugins;

		static FMountPoints& Get()
		{
			// Created on first use and never deleted, so destructors of other statics can still
			// reach it.
			static FMountPoints* Singleton = new FMountPoints();
			return *Singleton;
		}
	};

	// Trims spaces and makes sure of one leading and one trailing slash: " Plugin " becomes
	// "/Plugin/". Doubled slashes inside are left as they are, and an empty root becomes "/".
	FString NormalizeRoot(const FString& RootPath)
	{
		FString Root = RootPath;
		Root.TrimStartAndEndInline();
		if (!Root.StartsWith(TEXT("/")))
		{
			Root = TEXT("/") + Root;
		}
		if (!Root.EndsWith(TEXT("/")))
		{
			Root += TEXT("/");
		}
		return Root;
	}

	// Makes the folder absolute, with forward slashes, ".." collapsed and a trailing slash. The
	// trailing slash makes the prefix test in TryConvertFilenameToLongPackageName match whole
	// folder names, so "…/Content/" does not match "…/ContentOld/X".
	FString NormalizeFolder(const FString& Folder)
	{
		FString Full = FPaths::ConvertRelativePathToFull(Folder);
		FPaths::NormalizeFilename(Full);
		FPaths::CollapseRelativeDirectories(Full);
		if (!Full.EndsWith(TEXT("/")))
		{
			Full += TEXT("/");
		}
		return Full;
	}

	/** The project's and the engine's roots come from the paths of the running project, so they follow it. */
	TArray<FMountPoint> GetAllMountPoints()
	{
		// The order matters: lookups take the first match, so the fixed roots win over a
		// registered root of the same name.
		TArray<FMountPoint> Result;
		Result.Add({TEXT("/Game/"), NormalizeFolder(FPaths::ProjectContentDir())});
		Result.Add({TEXT("/Engine/"), NormalizeFolder(FPaths::EngineContentDir())});
		FMountPoints& Mounts = FMountPoints::Get();
		// The lock covers only the copy; callers then walk their own copy without holding it.
		FScopeLock Guard(&Mounts.Lock);
		Result.Append(Mounts.Plugins);
		return Result;
	}

	/** The root of a long package name ("/Game/" of "/Game/Maps/Stage"), or empty. */
	FString GetRootOf(const FString& LongName)
	{
		if (!LongName.StartsWith(TEXT("/")))
		{
			return FString();
		}
		// The search starts after the leading slash: in "/Game/Maps/Stage" the next slash is at 5,
		// so Left(6) gives "/Game/". "/Game" has no second slash and gives an empty root.
		int32 Slash = LongName.Find(TEXT("/"), ESearchCase::CaseSensitive, ESearchDir::FromStart, 1);
		return Slash == INDEX_NONE ? FString() : LongName.Left(Slash + 1);
	}
}

// Registering a root that is already listed replaces its folder and returns early, with no log
// line and no event.
void FPackageName::RegisterMountPoint(const FString& RootPath, const FString& ContentPath)
{
	const FString Root = NormalizeRoot(RootPath);
	const FString Folder = NormalizeFolder(ContentPath);
	{
		FMountPoints& Mounts = FMountPoints::Get();
		FScopeLock Guard(&Mounts.Lock);
		for (FMountPoint& Mount : Mounts.Plugins)
		{
			if (Mount.RootPath.Equals(Root, ESearchCase::CaseSensitive))
			{
				Mount.ContentPath = Folder;
				return;
			}
		}
		Mounts.Plugins.Add({Root, Folder});
	}
	// The log line and the event come after the lock is released, so handlers run without it.
	UE_LOG(LogUObjectGlobals, Log, TEXT("Mounted %s on %s"), *Root, *Folder);
	OnContentPathMounted().Broadcast(Root, Folder);
}

void FPackageName::UnRegisterMountPoint(const FString& RootPath, const FString& ContentPath)
{
	const FString Root = NormalizeRoot(RootPath);
	FString Folder;
	{
		FMountPoints& Mounts = FMountPoints::Get();
		FScopeLock Guard(&Mounts.Lock);
		for (int32 Index = 0; Index < Mounts.Plugins.Num(); ++Index)
		{
			if (Mounts.Plugins[Index].RootPath.Equals(Root, ESearchCase::CaseSensitive))
			{
				Folder = Mounts.Plugins[Index].ContentPath;
				Mounts.Plugins.RemoveAt(Index);
				break;
			}
		}
	}
	// The event fires only when a listed root was removed. NormalizeFolder always leaves a
	// trailing slash, so a removed entry's folder is never empty. "/Game/" and "/Engine/" are not
	// in the list and cannot be removed.
	if (!Folder.IsEmpty())
	{
		OnContentPathDismounted().Broadcast(Root, Folder);
	}
}

bool FPackageName::MountPointExists(const FString& RootPath)
{
	// Any spelling of the root works here, such as "Game" or "/Game", because
	// GetContentPathForRoot normalizes it first.
	return !GetContentPathForRoot(RootPath).IsEmpty();
}

FString FPackageName::GetContentPathForRoot(const FString& RootPath)
{
	const FString Root = NormalizeRoot(RootPath);
	for (const FMountPoint& Mount : GetAllMountPoints())
	{
		if (Mount.RootPath.Equals(Root, ESearchCase::CaseSensitive))
		{
			return Mount.ContentPath;
		}
	}
	return FString();
}

void FPackageName::QueryRootContentPaths(TArray<FString>& OutRootContentPaths, bool bIncludeReadOnlyRoots, bool bWithoutLeadingSlashes, bool bWithoutTrailingSlashes)
{
	// The output is cleared first. With both strip flags set, "/Game/" is returned as "Game".
	OutRootContentPaths.Reset();
	for (const FMountPoint& Mount : GetAllMountPoints())
	{
		FString Root = Mount.RootPath;
		if (bWithoutLeadingSlashes)
		{
			Root.RemoveFromStart(TEXT("/"));
		}
		if (bWithoutTrailingSlashes)
		{
			Root.RemoveFromEnd(TEXT("/"));
		}
		OutRootContentPaths.Add(Root);
	}
}

FPackageName::FOnContentPathMountedEvent& FPackageName::OnContentPathMounted()
{
	// The mount and dismount events are two separate statics of the same type.
	static FOnContentPathMountedEvent Event;
	return Event;
}

FPackageName::FOnContentPathMountedEvent& FPackageName::OnContentPathDismounted()
{
	static FOnContentPathMountedEvent Event;
	return Event;
}

const FString& FPackageName::GetAssetPackageExtension()
{
	static const FString Extension(TEXT(".uasset"));
	return Extension;
}

const FString& FPackageName::GetMapPackageExtension()
{
	static const FString Extension(TEXT(".umap"));
	return Extension;
}

const FString& FPackageName::GetTextAssetPackageExtension()
{
	static const FString Extension(TEXT(".utxt"));
	return Extension;
}

// Accepts the extension with or without its dot, so "uasset" and ".uasset" both match. The
// comparison is case-sensitive. A null Ext becomes ".", which matches nothing, and ".utxt" is not
// counted.
bool FPackageName::IsPackageExtension(const TCHAR* Ext)
{
	FString Extension(Ext ? Ext : TEXT(""));
	if (!Extension.StartsWith(TEXT(".")))
	{
		Extension = TEXT(".") + Extension;
	}
	return Extension.Equals(GetAssetPackageExtension()) || Extension.Equals(GetMapPackageExtension());
}

bool FPackageName::IsValidLongPackageName(const FString& InLongPackageName, bool bIncludeReadOnlyRoots, FText* OutReason)
{
	auto Fail = [OutReason](const TCHAR* Reason)
	{
		if (OutReason)
		{
			*OutReason = FText::FromString(Reason);
		}
		return false;
	};
	// The checks run in order and the first failure sets OutReason. For example, "/Game" passes
	// the slash and character checks but fails the root check.
	if (!InLongPackageName.StartsWith(TEXT("/")))
	{
		return Fail(TEXT("A long package name starts with a '/'."));
	}
	if (InLongPackageName.EndsWith(TEXT("/")) || InLongPackageName.Contains(TEXT("//")))
	{
		return Fail(TEXT("A long package name has no empty parts."));
	}
	FString Refused;
	// Each refused character appears once in the message, in the order of
	// INVALID_LONGPACKAGE_CHARACTERS.
	for (const TCHAR* Invalid = INVALID_LONGPACKAGE_CHARACTERS; *Invalid; ++Invalid)
	{
		int32 Unused = INDEX_NONE;
		if (InLongPackageName.FindChar(*Invalid, Unused))
		{
			Refused.AppendChar(*Invalid);
		}
	}
	if (!Refused.IsEmpty())
	{
		return Fail(*FString::Printf(TEXT("A long package name cannot hold any of the characters '%s'."), *Refused));
	}
	const FString Root = GetRootOf(InLongPackageName);
	if (Root.IsEmpty() || Root.Len() == InLongPackageName.Len())
	{
		return Fail(TEXT("A long package name has a root and a name."));
	}
	// The root must be mounted. The fixed roots count, since MountPointExists looks through
	// GetAllMountPoints.
	if (!MountPointExists(Root))
	{
		return Fail(TEXT("The root of the package name is not mounted."));
	}
	return true;
}

bool FPackageName::TryConvertLongPackageNameToFilename(const FString& InLongPackageName, FString& OutFilename, const FString& InExtension)
{
	const FString Root = GetRootOf(InLongPackageName);
	if (Root.IsEmpty())
	{
		return false;
	}
	const FString Folder = GetContentPathForRoot(Root);
	if (Folder.IsEmpty())
	{
		return false;
	}
	// For example, "/Game/Maps/Stage" with folder "C:/P/Content/" gives "C:/P/Content/Maps/Stage"
	// plus InExtension. On failure OutFilename is left untouched.
	OutFilename = Folder + InLongPackageName.Mid(Root.Len()) + InExtension;
	return true;
}

bool FPackageName::TryConvertGameRelativePackagePathToLocalPath(const FString& RelativePackagePath, FString& OutLocalPath)
{
	if (RelativePackagePath.StartsWith(TEXT("/"), ESearchCase::CaseSensitive))
	{
		return TryConvertLongPackageNameToFilename(RelativePackagePath, OutLocalPath);
	}
	// A path without a leading slash is joined under the project's content folder, and this branch
	// always succeeds.
	OutLocalPath = FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir()) / RelativePackagePath;
	return true;
}

FString FPackageName::LongPackageNameToFilename(const FString& InLongPackageName, const FString& InExtension)
{
	FString Filename;
	if (!TryConvertLongPackageNameToFilename(InLongPackageName, Filename, InExtension))
	{
		UE_LOG(LogUObjectGlobals, Error, TEXT("LongPackageNameToFilename: '%s' is not under a mounted content root."), *InLongPackageName);
		return FString();
	}
	return Filename;
}

bool FPackageName::TryConvertFilenameToLongPackageName(const FString& InFilename, FString& OutPackageName, FString* OutFailureReason)
{
	FString Full = FPaths::ConvertRelativePathToFull(InFilename);
	FPaths::NormalizeFilename(Full);
	FPaths::CollapseRelativeDirectories(Full);
	const FString Extension = FPaths::GetExtension(Full, true);
	// Only a package extension is cut off, so "X.utxt" keeps its extension in the package name.
	if (IsPackageExtension(*Extension))
	{
		Full.LeftChopInline(Extension.Len());
	}
	for (const FMountPoint& Mount : GetAllMountPoints())
	{
		// Matching is a case-sensitive prefix test in mount order. For example,
		// "C:/P/Content/Maps/Stage.umap" becomes "/Game/Maps/Stage".
		if (Full.StartsWith(Mount.ContentPath, ESearchCase::CaseSensitive))
		{
			OutPackageName = Mount.RootPath + Full.Mid(Mount.ContentPath.Len());
			return true;
		}
	}
	if (OutFailureReason)
	{
		*OutFailureReason = FString::Printf(TEXT("'%s' is not under a mounted content folder."), *InFilename);
	}
	return false;
}

FString FPackageName::FilenameToLongPackageName(const FString& InFilename)
{
	FString PackageName;
	FString Reason;
	if (!TryConvertFilenameToLongPackageName(InFilename, PackageName, &Reason))
	{
		UE_LOG(LogUObjectGlobals, Error, TEXT("FilenameToLongPackageName: %s"), *Reason);
		return FString();
	}
	return PackageName;
}

bool FPackageName::TryConvertToLongPackageName(const FString& InPathOrName, FString& OutPackageName)
{
	// The input is taken as a long name when it starts with a slash, has a mounted root and no
	// package extension; any ".Object" or ":Sub" suffix is then cut off. "/Game/Maps/Stage.Stage"
	// takes this branch because ".Stage" is not a package extension. Any other input is converted
	// as a file path.
	if (InPathOrName.StartsWith(TEXT("/")) && GetRootOf(InPathOrName).Len() > 0 && MountPointExists(GetRootOf(InPathOrName)) && !IsPackageExtension(*FPaths::GetExtension(InPathOrName, true)))
	{
		OutPackageName = ObjectPathToPackageName(InPathOrName);
		return true;
	}
	return TryConvertFilenameToLongPackageName(InPathOrName, OutPackageName);
}

bool FPackageName::DoesPackageExist(const FString& LongPackageName, const FGuid* Guid, FString* OutFilename, bool InAllowTextFormats)
{
	FString Base;
	if (!TryConvertLongPackageNameToFilename(ObjectPathToPackageName(LongPackageName), Base))
	{
		return false;
	}
	// The map extension is tried before the asset extension, and the first file found is returned.
	for (const FString* Extension : {&GetMapPackageExtension(), &GetAssetPackageExtension()})
	{
		const FString Candidate = Base + *Extension;
		if (FPaths::FileExists(Candidate))
		{
			if (OutFilename)
			{
				*OutFilename = Candidate;
			}
			return true;
		}
	}
	return false;
}

bool FPackageName::FindPackageFileWithoutExtension(const FString& InPackageFilename, FString& OutFilename)
{
	for (const FString* Extension : {&GetMapPackageExtension(), &GetAssetPackageExtension()})
	{
		const FString Candidate = InPackageFilename + *Extension;
		if (FPaths::FileExists(Candidate))
		{
			OutFilename = Candidate;
			return true;
		}
	}
	return false;
}

FString FPackageName::GetShortName(const FString& LongName)
{
	FString Name = ObjectPathToPackageName(LongName);
	int32 Slash = INDEX_NONE;
	// The object suffix goes first, then everything up to the last slash: "/Game/Maps/Stage.Stage"
	// gives "Stage".
	return Name.FindLastChar(TEXT('/'), Slash) ? Name.Mid(Slash + 1) : Name;
}

FName FPackageName::GetShortFName(const FString& LongName)
{
	return FName(*GetShortName(LongName));
}

FString FPackageName::GetLongPackagePath(const FString& InLongPackageName)
{
	int32 Slash = INDEX_NONE;
	// "/Game/Maps/Stage" gives "/Game/Maps". A name without a slash comes back unchanged.
	return InLongPackageName.FindLastChar(TEXT('/'), Slash) ? InLongPackageName.Left(Slash) : InLongPackageName;
}

FString FPackageName::GetLongPackageAssetName(const FString& InLongPackageName)
{
	return GetShortName(InLongPackageName);
}

FString FPackageName::ObjectPathToPackageName(const FString& InObjectPath)
{
	int32 Dot = INDEX_NONE;
	int32 Colon = INDEX_NONE;
	InObjectPath.FindChar(TEXT('.'), Dot);
	InObjectPath.FindChar(TEXT(':'), Colon);
	// The cut falls at whichever of the first '.' or first ':' comes earlier: "/Game/A.B:C" gives
	// "/Game/A".
	int32 End = InObjectPath.Len();
	if (Dot != INDEX_NONE)
	{
		End = FMath::Min(End, Dot);
	}
	if (Colon != INDEX_NONE)
	{
		End = FMath::Min(End, Colon);
	}
	return InObjectPath.Left(End);
}

FString FPackageName::ObjectPathToObjectName(const FString& InObjectPath)
{
	int32 Dot = INDEX_NONE;
	if (!InObjectPath.FindChar(TEXT('.'), Dot))
	{
		return InObjectPath;
	}
	FString Rest = InObjectPath.Mid(Dot + 1);
	int32 Separator = INDEX_NONE;
	// A colon after the first dot takes precedence over a later dot: "A.B.C:D" leaves "B.C:D", and
	// the colon at 3 gives "B.C". "/Game/A.B.C" gives "B". Input with no dot comes back whole.
	if (Rest.FindChar(TEXT(':'), Separator) || Rest.FindChar(TEXT('.'), Separator))
	{
		Rest.LeftInline(Separator);
	}
	return Rest;
}

bool FPackageName::IsShortPackageName(const FString& PossiblyLongName)
{
	// Any name without a slash counts as short, the empty string included.
	return !PossiblyLongName.Contains(TEXT("/"));
}
