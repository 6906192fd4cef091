#pragma once

#include "CoreMinimal.h"

/**
 * Paths that callers name for the files and folders the plugin makes for them. Remote Control reaches those functions,
 * so such a path is outside input, and the engine reads a path more than once on its way to the disk: the plugin's
 * FPaths::ConvertRelativePathToFull, then the platform file layer's own, each collapsing "./" and "/.." (and "/..x",
 * which it takes for a way up too). A path is therefore read here once, into the full path that is checked and that
 * alone reaches the file layer, and only when every part of it is a plain name, so that no later reading can differ.
 */
namespace NorvoCallerPaths
{
	/** What a caller's path names, and where a relative one is taken from. */
	enum class EPathUse : uint8
	{
		/** A file below the base folder, named by a relative path. */
		FileBelowBase,
		/** A file anywhere: a full path, or a relative one taken from the base folder. */
		FileAnywhere,
		/** A folder anywhere, as FileAnywhere; it may end in one separator. */
		FolderAnywhere,
	};

	/** How a platform reads a path: where a full path starts, and which names it takes. */
	enum class EPathRules : uint8
	{
		/** Full from "/" only. */
		Unix,
		/** Full from a drive ("C:/"), from a network share ("//server/share/"), or from "/" on the current drive. */
		Windows,
	};

	/** The rules of the platform the engine runs on. */
	constexpr EPathRules HostRules = PLATFORM_WINDOWS ? EPathRules::Windows : EPathRules::Unix;

	/**
	 * How long a path and each of its names may be, and how deep it may go, in the units the platform counts: UTF-8
	 * bytes under Unix rules, UTF-16 units under Windows rules.
	 */
	struct FPathLimits
	{
		/** A whole path's units, its terminating NUL included (as PATH_MAX and MAX_PATH count). */
		int32 MaxPathUnits;
		/** One name's units. */
		int32 MaxNameUnits;
		/** The names below the path's root (a drive, a share or "/"), the file's own included. */
		int32 MaxDepth;
	};

	/**
	 * The limits of the platform the engine runs on: on Linux PATH_MAX (4096 bytes) and NAME_MAX (255 bytes), on
	 * Windows the engine's own FPlatformMisc::GetMaxPathLength and 255 units a name; and at most MaxDepthOfAnyPlatform
	 * names deep.
	 */
	NORVOVIRTUALPRODUCTION_API FPathLimits GetHostLimits();

	/**
	 * How deep a caller's path may go on any platform: the deepest path Windows holds at its classic length (MAX_PATH,
	 * 260 units with the NUL: "C:" and 128 names of one letter, each after a separator). Every engine of a stage reaches
	 * such a folder, and each walk of it by path (the engine's file layer, its start-up scans of the project's folders)
	 * stays short, where the cost of a walk by path grows with the square of the depth.
	 */
	constexpr int32 MaxDepthOfAnyPlatform = 128;

	/** Text's length in Rules' units: the bytes of its UTF-8 form (Unix), its UTF-16 units (Windows). */
	NORVOVIRTUALPRODUCTION_API int32 CountUnits(const FString& Text, EPathRules Rules);

	/**
	 * Reads Path once, as the engine's file layer reads it ("\" is a separator; a relative path is taken from BaseDir,
	 * itself a full path). OutFullPath is what the caller checks and writes; false with the reason in OutRefusal when Path
	 * is empty or holds a NUL or another control character, when the full path is longer or deeper than the platform holds
	 * (GetHostLimits) or one of the caller's names longer, when a part is empty, starts with ".." (but for ".." itself) or
	 * ends in a dot or a blank (Windows drops those, so "Stage.umap." names the map), holds a ":" (a drive on Windows only
	 * as the first part of a full path; elsewhere a file's stream) or a character Windows keeps out of names, or is a
	 * Windows short name ("STAGE~1.UMA"), when it is a full path and Use takes a relative one, and when the file layer
	 * would read the result as another path. A file below the base is named by plain names alone. A file or folder
	 * anywhere may go through "." and "..": they are resolved here, once, so the path handed on holds neither.
	 */
	NORVOVIRTUALPRODUCTION_API bool Resolve(const FString& Path, const FString& BaseDir, EPathUse Use, FString& OutFullPath, FString& OutRefusal);

	/**
	 * Resolve's reading of Path under the given platform's rules and limits, without asking the file layer (which is
	 * this platform's). Each name is looked at once, so the reading takes as long as the path is long, whatever it holds.
	 */
	NORVOVIRTUALPRODUCTION_API bool ReadPath(const FString& Path, const FString& BaseDir, EPathUse Use, EPathRules Rules, const FPathLimits& Limits, FString& OutFullPath,
		FString& OutRefusal);

	/**
	 * Whether Name (one part of a path) is named like a file the engine writes and reads back: a package or its export
	 * and bulk data (.uexp, .ubulk), a config file, a descriptor, a module list (.modules), a save slot or a save's
	 * temporary file. A folder of such a name would stand where the engine writes that file, and every later save of
	 * it would fail; a file of such a name written for a caller would be read by the engine as its own.
	 */
	NORVOVIRTUALPRODUCTION_API bool IsNamedLikeEngineFile(const FString& Name);

	/**
	 * Whether a write of File (a full path) may make the folders it is missing: none of them may be named like a file
	 * the engine writes. False with the reason in OutRefusal.
	 */
	NORVOVIRTUALPRODUCTION_API bool MayMakeFoldersFor(const FString& File, FString& OutRefusal);

	/** Whether a write may make a folder Name; false with the reason in OutRefusal. */
	NORVOVIRTUALPRODUCTION_API bool MayMakeFolder(const FString& Name, FString& OutRefusal);
}
