/*
 * Implements FPaths on Linux. Engine folders come from the folder holding this very library, and
 * project folders come from a project file path kept behind a mutex. The remaining routines split,
 * join, normalize and relativize path strings. The launch folder is fixed during static
 * initialization and the engine folder on its first use, each cached in a function-local static.
 * ConvertRelativePathToFull, which normalizes separators and then collapses ".." elements,
 * underlies IsSamePath, IsUnderDirectory, MakePathRelativeTo and MakeStandardFilename. Project
 * folders fall back to the engine folder while no project file is set.
 */
#include "Misc/Paths.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/CString.h"
#include "Misc/UnicodeText.h"
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace UE4Paths_Private
{
	// Both separators count alike, so splitting works on paths written with '/' or with
	// backslashes; the function's address also lets dladdr locate this library in
	// BinariesDirectory.
	bool IsSlashOrBackslash(TCHAR C)
	{
		return C == TEXT('/') || C == TEXT('\\');
	}

	bool IsNotSlashOrBackslash(TCHAR C)
	{
		return !IsSlashOrBackslash(C);
	}

	// Takes the path by value and appends '/' only when it is missing, so an empty path becomes
	// "/" and a path ending in a backslash still gets '/' appended.
	FString WithTrailingSlash(FString Path)
	{
		if (!Path.EndsWith(TEXT("/"), ESearchCase::CaseSensitive))
		{
			Path += TEXT("/");
		}
		return Path;
	}

	/** Absolute, collapsed folder with a trailing '/'. */
	FString MakeFolder(const FString& Path)
	{
		FString Full = Path;
		// Backslashes become '/' first because CollapseRelativeDirectories only recognizes "/..":
		// "A\B\..\" becomes "A/B/../" and then "A/". Its result is ignored, so a path climbing
		// above its start keeps its remaining "..".
		FPaths::NormalizeFilename(Full);
		FPaths::CollapseRelativeDirectories(Full);
		FPaths::RemoveDuplicateSlashes(Full);
		return WithTrailingSlash(Full);
	}

	FString CurrentWorkingDirectory()
	{
		char Buffer[PATH_MAX];
		// When getcwd fails, the root "/" is used as the launch folder.
		if (getcwd(Buffer, sizeof(Buffer)) == nullptr)
		{
			return TEXT("/");
		}
		return WithTrailingSlash(UE4UnicodeText::FromUtf8(std::string(Buffer)));
	}

	/** The working folder at the moment Core was loaded: the host changes folders later, the launch folder stays. */
	const FString& LaunchDirectory()
	{
		// Initialized once, on the first call; every later call returns that value even after the
		// process changes its working folder.
		static const FString Directory = CurrentWorkingDirectory();
		return Directory;
	}

	// Its constructor runs during this library's static initialization, so the launch folder is
	// fixed at load time rather than at its first use by other code.
	struct FLaunchDirCapture
	{
		FLaunchDirCapture() { LaunchDirectory(); }
	} GLaunchDirCapture;

	/** <Engine>/Binaries/Linux/: the folder of this very library, wherever the build staged it. */
	const FString& BinariesDirectory()
	{
		static const FString Directory = []()
		{
			Dl_info Info;
			// dladdr on a function defined here yields the file of the shared object that contains
			// it; if that fails, the launch folder is used instead.
			if (dladdr((const void*)&IsSlashOrBackslash, &Info) != 0 && Info.dli_fname != nullptr)
			{
				char Resolved[PATH_MAX];
				// realpath resolves symbolic links so the folder is where the library file really
				// lies; if it fails, the unresolved name is kept, and a relative name is made full
				// against the launch folder below.
				const char* LibraryPath = realpath(Info.dli_fname, Resolved) ? Resolved : Info.dli_fname;
				FString Folder = FPaths::GetPath(UE4UnicodeText::FromUtf8(std::string(LibraryPath)));
				return MakeFolder(FPaths::ConvertRelativePathToFull(LaunchDirectory(), Folder));
			}
			return LaunchDirectory();
		}();
		return Directory;
	}

	// Holds the project file path under its mutex; an empty path means no project is set.
	struct FProjectState
	{
		std::mutex Mutex;
		FString ProjectFilePath;
	};

	FProjectState& ProjectState()
	{
		// A function-local static is constructed on its first use, so it is ready even when called
		// from another object's static initialization.
		static FProjectState State;
		return State;
	}
}

// Folders of the engine

FString FPaths::EngineDir()
{
	// Computed once as two levels above the binaries folder: "/opt/E/Engine/Binaries/Linux/" plus
	// "../../" collapses to "/opt/E/Engine/".
	static const FString Directory = UE4Paths_Private::MakeFolder(UE4Paths_Private::BinariesDirectory() + TEXT("../../"));
	return Directory;
}

FString FPaths::RootDir()
{
	// Recomputed on every call as the parent of EngineDir, e.g. "/opt/E/".
	return UE4Paths_Private::MakeFolder(EngineDir() + TEXT("../"));
}

FString FPaths::EngineUserDir()
{
	return EngineDir();
}

FString FPaths::EngineVersionAgnosticUserDir()
{
	return EngineDir();
}

FString FPaths::EngineContentDir()
{
	return EngineDir() + TEXT("Content/");
}

FString FPaths::EngineConfigDir()
{
	return EngineDir() + TEXT("Config/");
}

FString FPaths::EngineIntermediateDir()
{
	return EngineDir() + TEXT("Intermediate/");
}

FString FPaths::EngineSavedDir()
{
	// EngineUserDir is EngineDir, so this resolves inside the engine folder itself.
	return EngineUserDir() + TEXT("Saved/");
}

FString FPaths::EnginePluginsDir()
{
	return EngineDir() + TEXT("Plugins/");
}

FString FPaths::EngineUserLayoutDir()
{
	return EngineVersionAgnosticUserDir() + TEXT("Saved/Config/Layouts/");
}

FString FPaths::EngineSourceDir()
{
	return EngineDir() + TEXT("Source/");
}

FString FPaths::LaunchDir()
{
	// The folder captured at load, not the current working folder.
	return UE4Paths_Private::LaunchDirectory();
}

// Folders of the project

bool FPaths::IsProjectFilePathSet()
{
	UE4Paths_Private::FProjectState& State = UE4Paths_Private::ProjectState();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	return !State.ProjectFilePath.IsEmpty();
}

const FString& FPaths::GetProjectFilePath()
{
	// The returned reference must outlive the lock; each thread gets its own copy of the value it saw.
	static thread_local FString Copy;
	UE4Paths_Private::FProjectState& State = UE4Paths_Private::ProjectState();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	// Each call overwrites this thread's copy, so a reference kept from an earlier call on the
	// same thread shows the newest value.
	Copy = State.ProjectFilePath;
	return Copy;
}

void FPaths::SetProjectFilePath(const FString& NewGameProjectFilePath)
{
	FString Full;
	// An empty argument clears the path, making IsProjectFilePathSet false and ProjectDir the
	// engine folder.
	if (!NewGameProjectFilePath.IsEmpty())
	{
		// Relative paths resolve against the launch folder, outside the lock: launch "/home/u/"
		// and "G/G.uproject" give "/home/u/G/G.uproject".
		Full = ConvertRelativePathToFull(LaunchDir(), NewGameProjectFilePath);
		RemoveDuplicateSlashes(Full);
	}
	UE4Paths_Private::FProjectState& State = UE4Paths_Private::ProjectState();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	State.ProjectFilePath = Full;
}

FString FPaths::ProjectDir()
{
	// Copied by value because the reference from GetProjectFilePath is overwritten by this
	// thread's next call.
	const FString ProjectFile = GetProjectFilePath();
	if (ProjectFile.IsEmpty())
	{
		return EngineDir();
	}
	// "/home/u/G/G.uproject" gives "/home/u/G/"; a project file at "/G.uproject" gives an empty
	// GetPath and so "/".
	return UE4Paths_Private::WithTrailingSlash(GetPath(ProjectFile));
}

FString FPaths::ProjectUserDir()
{
	return ProjectDir();
}

FString FPaths::ProjectContentDir()
{
	return ProjectDir() + TEXT("Content/");
}

FString FPaths::ProjectConfigDir()
{
	return ProjectDir() + TEXT("Config/");
}

FString FPaths::SourceConfigDir()
{
	return ProjectConfigDir();
}

FString FPaths::ProjectSavedDir()
{
	return ProjectUserDir() + TEXT("Saved/");
}

FString FPaths::ProjectIntermediateDir()
{
	return ProjectUserDir() + TEXT("Intermediate/");
}

FString FPaths::ProjectPluginsDir()
{
	return ProjectDir() + TEXT("Plugins/");
}

FString FPaths::ProjectLogDir()
{
	return ProjectSavedDir() + TEXT("Logs/");
}

FString FPaths::GameSourceDir()
{
	return ProjectDir() + TEXT("Source/");
}

FString FPaths::GeneratedConfigDir()
{
	return ProjectSavedDir() + TEXT("Config/");
}

FString FPaths::ScreenShotDir()
{
	return ProjectSavedDir() + TEXT("Screenshots/Linux/");
}

FString FPaths::VideoCaptureDir()
{
	return ProjectSavedDir() + TEXT("VideoCaptures/");
}

FString FPaths::AutomationDir()
{
	return ProjectSavedDir() + TEXT("Automation/");
}

// Queries

bool FPaths::FileExists(const FString& InPath)
{
	return IFileManager::Get().FileExists(*InPath);
}

bool FPaths::DirectoryExists(const FString& InPath)
{
	return IFileManager::Get().DirectoryExists(*InPath);
}

bool FPaths::IsDrive(const FString& InPath)
{
	// Linux has no drive letters; only the root is a drive.
	return InPath == TEXT("/");
}

bool FPaths::IsRelative(const FString& InPath)
{
	// Rooted means a leading slash or backslash, a "root:/" prefix, or a letter followed by ':'
	// such as "C:x"; everything else, the empty string included, is relative.
	const bool bIsRooted = InPath.StartsWith(TEXT("/"), ESearchCase::CaseSensitive) || InPath.StartsWith(TEXT("\\"), ESearchCase::CaseSensitive) ||
		InPath.StartsWith(TEXT("root:/")) || (InPath.Len() >= 2 && FChar::IsAlpha(InPath[0]) && InPath[1] == TEXT(':'));
	return !bIsRooted;
}

bool FPaths::IsSamePath(const FString& PathA, const FString& PathB)
{
	// Both sides resolve against the process base folder and are compared case-sensitively, so
	// "/a/b/" and "/a/b" differ by their trailing slash.
	FString FullA = ConvertRelativePathToFull(PathA);
	FString FullB = ConvertRelativePathToFull(PathB);
	RemoveDuplicateSlashes(FullA);
	RemoveDuplicateSlashes(FullB);
	return FCString::Strcmp(*FullA, *FullB) == 0;
}

bool FPaths::IsUnderDirectory(const FString& InPath, const FString& InDirectory)
{
	FString Path = ConvertRelativePathToFull(InPath);
	FString Directory = ConvertRelativePathToFull(InDirectory);
	RemoveDuplicateSlashes(Path);
	RemoveDuplicateSlashes(Directory);
	// The directory's trailing slash is dropped, except on the root, so the boundary test below
	// sees the last element.
	if (Directory.EndsWith(TEXT("/"), ESearchCase::CaseSensitive) && Directory.Len() > 1)
	{
		Directory.LeftChopInline(1);
	}
	if (!Path.StartsWith(Directory, ESearchCase::CaseSensitive))
	{
		return false;
	}
	// A prefix match alone is not enough: "/a/bc" starts with "/a/b" but the next character is
	// 'c', so the result is false. "/a/b/c" and "/a/b" itself are true, and under "/" every rooted
	// path is.
	return Path.Len() == Directory.Len() || Directory == TEXT("/") || Path[Directory.Len()] == TEXT('/');
}

// Pieces

FString FPaths::GetCleanFilename(const FString& InPath)
{
	// Takes the text after the last separator of either kind: "a/b/" gives an empty name, and a
	// path without a separator is returned whole.
	const int32 SeparatorIndex = InPath.FindLastCharByPredicate(UE4Paths_Private::IsSlashOrBackslash);
	return SeparatorIndex == INDEX_NONE ? InPath : InPath.RightChop(SeparatorIndex + 1);
}

FString FPaths::GetCleanFilename(FString&& InPath)
{
	return GetCleanFilename(static_cast<const FString&>(InPath));
}

FString FPaths::GetExtension(const FString& InPath, bool bIncludeDot)
{
	// Searched only in the clean file name, so "a.b/c" has no extension; "x.tar.gz" gives "gz", or
	// ".gz" with bIncludeDot.
	const FString Filename = GetCleanFilename(InPath);
	int32 DotPos = INDEX_NONE;
	if (Filename.FindLastChar(TEXT('.'), DotPos))
	{
		return Filename.Mid(DotPos + (bIncludeDot ? 0 : 1));
	}
	return FString();
}

FString FPaths::GetBaseFilename(const FString& InPath, bool bRemovePath)
{
	FString Result = bRemovePath ? GetCleanFilename(InPath) : InPath;
	int32 DotPos = INDEX_NONE;
	if (Result.FindLastChar(TEXT('.'), DotPos))
	{
		// A dot in a folder name is not an extension.
		const int32 LeafPos = bRemovePath ? INDEX_NONE : Result.FindLastCharByPredicate(UE4Paths_Private::IsSlashOrBackslash);
		// With the folder kept, the dot is cut only when it lies after the last separator:
		// "a/c.txt" becomes "a/c", but "a.b/c" stays whole.
		if (LeafPos == INDEX_NONE || DotPos > LeafPos)
		{
			Result.LeftInline(DotPos);
		}
	}
	return Result;
}

FString FPaths::GetPath(const FString& InPath)
{
	const int32 SeparatorIndex = InPath.FindLastCharByPredicate(UE4Paths_Private::IsSlashOrBackslash);
	// Returns everything before the last separator, without it: "a/b/c.txt" gives "a/b", while
	// "/x" and a bare name both give an empty string.
	return SeparatorIndex == INDEX_NONE ? FString() : InPath.Left(SeparatorIndex);
}

FString FPaths::GetPathLeaf(const FString& InPath)
{
	// One trailing separator is dropped first so a folder path yields its own name: "a/b/" gives
	// "b".
	if (InPath.EndsWith(TEXT("/"), ESearchCase::CaseSensitive) || InPath.EndsWith(TEXT("\\"), ESearchCase::CaseSensitive))
	{
		return GetCleanFilename(InPath.LeftChop(1));
	}
	return GetCleanFilename(InPath);
}

namespace UE4Paths_Private
{
	/** Index of the dot that starts the file name's extension, or INDEX_NONE. */
	int32 FindExtensionDot(const FString& InPath)
	{
		int32 DotPos = INDEX_NONE;
		if (InPath.FindLastChar(TEXT('.'), DotPos))
		{
			const int32 PathEndPos = InPath.FindLastCharByPredicate(IsSlashOrBackslash);
			// A dot that comes before the last separator belongs to a folder name, as in "a.b/c",
			// so there is no extension.
			if (PathEndPos != INDEX_NONE && PathEndPos > DotPos)
			{
				return INDEX_NONE;
			}
		}
		return DotPos;
	}

	void AppendExtension(FString& Result, const FString& Extension)
	{
		// A dot is added only when the new extension lacks one, and an empty extension appends
		// nothing.
		if (Extension.Len() && Extension[0] != TEXT('.'))
		{
			Result += TEXT(".");
		}
		Result += Extension;
	}
}

FString FPaths::ChangeExtension(const FString& InPath, const FString& InNewExtension)
{
	const int32 DotPos = UE4Paths_Private::FindExtensionDot(InPath);
	// Without an extension the path is returned unchanged; an empty new extension strips the old
	// one, so "a.txt" becomes "a".
	if (DotPos == INDEX_NONE)
	{
		return InPath;
	}
	FString Result = InPath.Left(DotPos);
	UE4Paths_Private::AppendExtension(Result, InNewExtension);
	return Result;
}

FString FPaths::SetExtension(const FString& InPath, const FString& InNewExtension)
{
	const int32 DotPos = UE4Paths_Private::FindExtensionDot(InPath);
	// Unlike ChangeExtension, this appends even when there was no extension: "a" with "txt" gives
	// "a.txt".
	FString Result = DotPos == INDEX_NONE ? InPath : InPath.Left(DotPos);
	UE4Paths_Private::AppendExtension(Result, InNewExtension);
	return Result;
}

void FPaths::Split(const FString& InPath, FString& PathPart, FString& FilenamePart, FString& ExtensionPart)
{
	PathPart = GetPath(InPath);
	FilenamePart = GetBaseFilename(InPath);
	ExtensionPart = GetExtension(InPath);
}

// Rewriting

void FPaths::NormalizeFilename(FString& InPath)
{
	InPath.ReplaceInline(TEXT("\\"), TEXT("/"), ESearchCase::CaseSensitive);
}

void FPaths::NormalizeDirectoryName(FString& InPath)
{
	InPath.ReplaceInline(TEXT("\\"), TEXT("/"), ESearchCase::CaseSensitive);
	// A trailing slash is kept on "C:/" and on a path ending in "//"; "a/b/" becomes "a/b".
	if (InPath.EndsWith(TEXT("/"), ESearchCase::CaseSensitive) && !InPath.EndsWith(TEXT("//"), ESearchCase::CaseSensitive) &&
		!InPath.EndsWith(TEXT(":/"), ESearchCase::CaseSensitive))
	{
		InPath.LeftChopInline(1);
	}
}

bool FPaths::CollapseRelativeDirectories(FString& InPath)
{
	const TCHAR ParentDir[] = TEXT("/..");
	const int32 ParentDirLength = UE_ARRAY_COUNT(ParentDir) - 1;

	for (;;)
	{
		if (InPath.IsEmpty())
		{
			break;
		}

		// Nothing is left to climb out of.
		if (InPath.StartsWith(TEXT(".."), ESearchCase::CaseSensitive) || InPath.StartsWith(ParentDir, ESearchCase::CaseSensitive))
		{
			return false;
		}

		// Index points at the '/' that starts the first "/.." left in the path.
		const int32 Index = InPath.Find(ParentDir, ESearchCase::CaseSensitive);
		if (Index == INDEX_NONE)
		{
			break;
		}

		// Walk back to the separator before the element that ".." cancels, skipping "/./" elements on the way.
		int32 PreviousSeparatorIndex = Index;
		for (;;)
		{
			int32 Found = INDEX_NONE;
			// Searches back from two characters before the current separator. For "a/b/./..", the
			// search first stops before ".", sees "./" and walks on to the separator before "b",
			// so "/b/./.." is removed and "a" remains.
			for (int32 Cursor = PreviousSeparatorIndex - 2; Cursor >= 0; --Cursor)
			{
				if (InPath[Cursor] == TEXT('/'))
				{
					Found = Cursor;
					break;
				}
			}
			// No earlier separator means the cancelled element starts the string: "a/.." and
			// "/a/.." both collapse to an empty string.
			PreviousSeparatorIndex = Found < 0 ? 0 : Found;

			if (PreviousSeparatorIndex == 0)
			{
				break;
			}
			if ((Index - PreviousSeparatorIndex) > 1 && (InPath[PreviousSeparatorIndex + 1] != TEXT('.') || InPath[PreviousSeparatorIndex + 2] != TEXT('/')))
			{
				break;
			}
		}

		// Climbing over a drive letter is not allowed.
		const int32 Colon = InPath.Find(TEXT(":"), ESearchCase::CaseSensitive, ESearchDir::FromStart, PreviousSeparatorIndex);
		// A colon between the cut point and the ".." means climbing over a drive, so "C:/.."
		// returns false and is left as it was.
		if (Colon >= 0 && Colon < Index)
		{
			return false;
		}

		// Removes from the earlier separator through the "..", keeping whatever followed, without
		// shrinking the allocation.
		InPath.RemoveAt(PreviousSeparatorIndex, Index - PreviousSeparatorIndex + ParentDirLength, false);
	}

	// Once every ".." is gone, each "./" is deleted, so "./a/./b" becomes "a/b".
	InPath.ReplaceInline(TEXT("./"), TEXT(""), ESearchCase::CaseSensitive);
	return true;
}

void FPaths::RemoveDuplicateSlashes(FString& InPath)
{
	// Repeated because one replacement pass leaves pairs behind: "a///b" becomes "a//b" and then
	// "a/b".
	while (InPath.Contains(TEXT("//"), ESearchCase::CaseSensitive))
	{
		InPath.ReplaceInline(TEXT("//"), TEXT("/"), ESearchCase::CaseSensitive);
	}
}

FString FPaths::RemoveDuplicateSlashes(const FString& InPath)
{
	FString Result = InPath;
	RemoveDuplicateSlashes(Result);
	return Result;
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
	// Relative paths resolve against the process base folder, not the working or launch folder.
	return ConvertRelativePathToFull(FString(FPlatformProcess::BaseDir()), InPath);
}

FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& InPath)
{
	FString FullyPathed;
	if (IsRelative(InPath))
	{
		FullyPathed = BasePath;
		FullyPathed /= InPath;
	}
	else
	{
		FullyPathed = InPath;
	}
	NormalizeFilename(FullyPathed);
	// The collapse result is ignored, so leading ".." elements survive; a fully collapsed path
	// such as "/a/.." ends up empty and becomes "/" below.
	CollapseRelativeDirectories(FullyPathed);
	if (FullyPathed.IsEmpty())
	{
		FullyPathed = TEXT("/");
	}
	return FullyPathed;
}

bool FPaths::MakePathRelativeTo(FString& InPath, const TCHAR* InRelativeTo)
{
	FString Target = ConvertRelativePathToFull(InPath);
	// The base is treated as a file: GetPath drops its last element, so a folder must end in '/'
	// to count whole.
	FString Source = GetPath(ConvertRelativePathToFull(FString(InRelativeTo)));

	TArray<FString> TargetArray;
	Target.ParseIntoArray(TargetArray, TEXT("/"), true);
	TArray<FString> SourceArray;
	Source.ParseIntoArray(SourceArray, TEXT("/"), true);

	// Elements compare ignoring case, as in the engine.
	int32 Common = 0;
	while (Common < TargetArray.Num() && Common < SourceArray.Num() && TargetArray[Common] == SourceArray[Common])
	{
		++Common;
	}

	FString Result;
	// "/a/b/c.txt" relative to "/a/d/" shares one element, so one "../" followed by "b/c.txt"
	// gives "../b/c.txt".
	for (int32 Index = Common; Index < SourceArray.Num(); ++Index)
	{
		Result += TEXT("../");
	}
	for (int32 Index = Common; Index < TargetArray.Num(); ++Index)
	{
		Result += TargetArray[Index];
		if (Index + 1 < TargetArray.Num())
		{
			Result += TEXT("/");
		}
	}
	InPath = Result;
	// Always reports success; empty elements were culled, so the result carries no trailing slash.
	return true;
}

void FPaths::MakeStandardFilename(FString& InPath)
{
	if (InPath.IsEmpty())
	{
		return;
	}
	FString WithSlashes = InPath;
	NormalizeFilename(WithSlashes);
	const FString RootDirectory = RootDir();
	// Paths outside the engine's tree have no relative form.
	if (!IsRelative(WithSlashes) && !WithSlashes.StartsWith(RootDirectory, ESearchCase::CaseSensitive))
	{
		return;
	}
	FString Standardized = ConvertRelativePathToFull(WithSlashes);
	RemoveDuplicateSlashes(Standardized);
	// Checked again because a relative input may resolve outside the root, in which case the full
	// absolute path is stored. With root "/opt/E/" and base folder
	// "/opt/E/Engine/Binaries/Linux/", "/opt/E/G/x" becomes "../../../G/x".
	if (Standardized.StartsWith(RootDirectory, ESearchCase::CaseSensitive))
	{
		Standardized = GetRelativePathToRoot() + Standardized.RightChop(RootDirectory.Len());
	}
	InPath = Standardized;
}

FString FPaths::GetRelativePathToRoot()
{
	FString Relative = RootDir();
	MakePathRelativeTo(Relative, FPlatformProcess::BaseDir());
	// MakePathRelativeTo leaves no trailing slash, so one is added for direct concatenation.
	return UE4Paths_Private::WithTrailingSlash(Relative);
}

FString FPaths::MakeValidFileName(const FString& InString, const TCHAR InReplacementChar)
{
	static const TCHAR InvalidCharacters[] = TEXT("\"\\/:*?<>|");
	FString Result;
	Result.Reserve(InString.Len());
	for (int32 Index = 0; Index < InString.Len(); ++Index)
	{
		const TCHAR Character = InString[Index];
		// Each listed character is replaced, or dropped when InReplacementChar is 0: "a:b" gives
		// "a_b" with '_' and "ab" with 0.
		if (FCString::Strchr(InvalidCharacters, Character) == nullptr)
		{
			Result.AppendChar(Character);
		}
		else if (InReplacementChar != 0)
		{
			Result.AppendChar(InReplacementChar);
		}
	}
	return Result;
}

FString FPaths::CreateTempFilename(const TCHAR* Path, const TCHAR* Prefix, const TCHAR* Extension)
{
	static std::mutex CounterMutex;
	static uint32 Counter = 0;
	for (;;)
	{
		uint32 Unique;
		{
			std::lock_guard<std::mutex> Lock(CounterMutex);
			// The counter is bumped under its mutex so threads in one process never draw the same
			// number.
			Unique = ++Counter;
		}
		// The name is the prefix, then the process id and the counter as eight hex digits each,
		// then the extension: prefix "f.", id 0x1F, count 1 and ".tmp" give
		// "f.0000001F00000001.tmp".
		const FString Name = FString::Printf(TEXT("%s%08X%08X%s"), Prefix ? Prefix : TEXT(""), (uint32)getpid(), Unique, Extension ? Extension : TEXT(""));
		const FString Candidate = Combine(Path ? Path : TEXT(""), *Name);
		// A name already taken on disk is skipped and the next counter value is tried.
		if (!FileExists(Candidate))
		{
			return Candidate;
		}
	}
}

void FPaths::CombineInternal(FString& OutPath, const TCHAR** Paths, int32 NumPaths)
{
	// Needs at least one piece; null pieces count as empty strings.
	check(Paths != nullptr && NumPaths > 0);
	OutPath = Paths[0] ? Paths[0] : TEXT("");
	for (int32 Index = 1; Index < NumPaths; ++Index)
	{
		const TCHAR* Piece = Paths[Index] ? Paths[Index] : TEXT("");
		const bool bEndsWithSeparator = OutPath.Len() > 0 && UE4Paths_Private::IsSlashOrBackslash(OutPath[OutPath.Len() - 1]);
		// After a trailing separator, the next piece's leading separators are dropped; '/' is
		// inserted when neither side has one. So ("a/", "/b", "c") gives "a/b/c" and ("a", "")
		// gives "a/". An empty first piece adds no slash: ("", "b") gives "b".
		if (bEndsWithSeparator)
		{
			while (UE4Paths_Private::IsSlashOrBackslash(*Piece))
			{
				++Piece;
			}
		}
		else if (OutPath.Len() > 0 && !UE4Paths_Private::IsSlashOrBackslash(*Piece))
		{
			OutPath += TEXT("/");
		}
		OutPath += Piece;
	}
}
