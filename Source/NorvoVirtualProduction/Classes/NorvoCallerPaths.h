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

	/**
	 * Reads Path once, as the engine's file layer reads it ("\" is a separator; a relative path is taken from BaseDir,
	 * itself a full path). OutFullPath is what the caller checks and writes; false with the reason in OutRefusal when
	 * Path is empty or holds a control character, when a part is empty, ".", "..", starts with ".." or ends in a dot or
	 * a blank (Windows drops those, so "Stage.umap." names the map), holds a ":" (a drive on this platform only as
	 * the first part of a full path; elsewhere a file's stream on Windows) or is a Windows short name ("STAGE~1.UMA"),
	 * when it is a full path and Use takes a relative one, and when the file layer would read the result as another path.
	 */
	NORVOVIRTUALPRODUCTION_API bool Resolve(const FString& Path, const FString& BaseDir, EPathUse Use, FString& OutFullPath, FString& OutRefusal);

	/**
	 * Whether FullPath (as Resolve gives it) stays inside Folder (a full path) once links are followed: it must lie
	 * below Folder, and nothing on its way below Folder may be a link, which could lead anywhere. False with the
	 * reason in OutRefusal; also when the platform cannot tell a link.
	 */
	NORVOVIRTUALPRODUCTION_API bool StaysInside(const FString& FullPath, const FString& Folder, FString& OutRefusal);

	/**
	 * Whether Name (one part of a path) is named like a file the engine writes and reads back: a package, a config
	 * file, a descriptor, a save slot or a save's temporary file. A folder of such a name would stand where the engine
	 * writes that file, and every later save of it would fail.
	 */
	NORVOVIRTUALPRODUCTION_API bool IsNamedLikeEngineFile(const FString& Name);

	/**
	 * Whether a write of File (a full path) may make the folders it is missing: none of them may be named like a file
	 * the engine writes. False with the reason in OutRefusal.
	 */
	NORVOVIRTUALPRODUCTION_API bool MayMakeFoldersFor(const FString& File, FString& OutRefusal);
}
