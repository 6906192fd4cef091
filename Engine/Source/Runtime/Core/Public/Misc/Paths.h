#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/UnrealTemplate.h"

/**
 * Path manipulation and the well-known folders of the running engine and project.
 *
 * Folders are returned absolute, with '/' separators and a trailing '/', as the engine returns them. The engine folder
 * is found from where the Core library itself was loaded (<Engine>/Binaries/Linux/), whichever executable loaded it;
 * the project folder from the .uproject given to SetProjectFilePath. Until a project is set, the project folders fall back to the engine folder so
 * that nothing is ever written outside the staged tree.
 */
class CORE_API FPaths
{
public:
	// Folders of the running engine

	/** The folder above the engine folder. */
	static FString RootDir();
	/** <Engine>/ : two levels above the folder holding the Core library. */
	static FString EngineDir();
	static FString EngineUserDir();
	static FString EngineVersionAgnosticUserDir();
	static FString EngineContentDir();
	static FString EngineConfigDir();
	static FString EngineIntermediateDir();
	static FString EngineSavedDir();
	static FString EnginePluginsDir();
	static FString EngineSourceDir();
	/** Where the editor keeps the window layouts the user saved, shared by every project of this engine. */
	static FString EngineUserLayoutDir();
	/** The folder the process was started from (its working folder when Core was loaded). */
	static FString LaunchDir();

	// Folders of the running project

	static FString ProjectDir();
	static FString ProjectUserDir();
	static FString ProjectContentDir();
	static FString ProjectConfigDir();
	static FString SourceConfigDir();
	static FString ProjectSavedDir();
	static FString ProjectIntermediateDir();
	static FString ProjectPluginsDir();
	static FString ProjectLogDir();
	static FString GameSourceDir();
	/** Where the run-time layer of the project's ini files lives: Saved/Config/ (the platform folder is below it). */
	static FString GeneratedConfigDir();
	static FString ScreenShotDir();
	static FString VideoCaptureDir();
	static FString AutomationDir();

	static bool IsProjectFilePathSet();
	/** Full path of the running project's .uproject, or empty when none was set. */
	static const FString& GetProjectFilePath();
	/** Points the engine at a project; a relative path is taken from LaunchDir. The host calls this first. */
	static void SetProjectFilePath(const FString& NewGameProjectFilePath);

	// Queries on the file system

	static bool FileExists(const FString& InPath);
	static bool DirectoryExists(const FString& InPath);
	static bool IsDrive(const FString& InPath);
	static bool IsRelative(const FString& InPath);
	/** Both paths made absolute and without doubled slashes, then compared with case (file names on Linux are case-sensitive). */
	static bool IsSamePath(const FString& PathA, const FString& PathB);
	/** True when InPath is InDirectory itself or lies below it. */
	static bool IsUnderDirectory(const FString& InPath, const FString& InDirectory);

	// Pieces of a path

	static FString GetExtension(const FString& InPath, bool bIncludeDot = false);
	static FString GetCleanFilename(const FString& InPath);
	static FString GetCleanFilename(FString&& InPath);
	static FString GetBaseFilename(const FString& InPath, bool bRemovePath = true);
	static FString GetPath(const FString& InPath);
	static FString GetPathLeaf(const FString& InPath);
	static FString ChangeExtension(const FString& InPath, const FString& InNewExtension);
	static FString SetExtension(const FString& InPath, const FString& InNewExtension);
	static void Split(const FString& InPath, FString& PathPart, FString& FilenamePart, FString& ExtensionPart);

	// Rewriting paths

	static void NormalizeFilename(FString& InPath);
	static void NormalizeDirectoryName(FString& InPath);
	/** Resolves "/.." and "./" in place; false (path left part-way) when a ".." would climb above the start. */
	static bool CollapseRelativeDirectories(FString& InPath);
	static void RemoveDuplicateSlashes(FString& InPath);
	static FString RemoveDuplicateSlashes(const FString& InPath);
	/**
	 * Relative paths are taken from the process's base folder (FPlatformProcess::BaseDir(), the executable's folder),
	 * as in the engine; for paths given on a command line use the two-argument form with LaunchDir().
	 */
	static FString ConvertRelativePathToFull(const FString& InPath);
	static FString ConvertRelativePathToFull(const FString& BasePath, const FString& InPath);
	/**
	 * Rewrites InPath relative to InRelativeTo. InRelativeTo names a folder only when it ends in '/': otherwise its
	 * last element is taken as a file and its folder is used, as in the engine.
	 */
	static bool MakePathRelativeTo(FString& InPath, const TCHAR* InRelativeTo);
	/**
	 * The engine's standard form: paths inside RootDir become relative to the process's base folder
	 * ("../../../Engine/..." for the host), paths outside it are left alone.
	 */
	static void MakeStandardFilename(FString& InPath);
	/** From the process's base folder up to RootDir: "../../../" for the host in <Engine>/Binaries/Linux/. */
	static FString GetRelativePathToRoot();
	static FString MakeValidFileName(const FString& InString, const TCHAR InReplacementChar = 0);
	static FString CreateTempFilename(const TCHAR* Path, const TCHAR* Prefix = TEXT(""), const TCHAR* Extension = TEXT(".tmp"));

	/**
	 * Joins path pieces with a single '/' between them: Combine("a/", "/b") is "a/b". An empty piece after the first
	 * adds a trailing '/', as in the engine.
	 */
	template <typename... PathTypes>
	FORCEINLINE static FString Combine(PathTypes&&... InPaths)
	{
		const TCHAR* Paths[] = {GetTCharPtr(Forward<PathTypes>(InPaths))...};
		FString Out;
		CombineInternal(Out, Paths, UE_ARRAY_COUNT(Paths));
		return Out;
	}

protected:
	static void CombineInternal(FString& OutPath, const TCHAR** Paths, int32 NumPaths);

private:
	FORCEINLINE static const TCHAR* GetTCharPtr(const TCHAR* Ptr) { return Ptr; }
	FORCEINLINE static const TCHAR* GetTCharPtr(const FString& Str) { return *Str; }
};
