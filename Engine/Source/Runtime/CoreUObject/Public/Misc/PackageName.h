#pragma once

#include "CoreMinimal.h"

/**
 * Long package names ("/Game/Maps/Stage") and the files behind them. A content root ("/Game/", "/Engine/", a
 * plugin's "/<Plugin>/") is mounted on a content folder; a package is the file under that folder with the package's
 * relative path and the asset (".uasset") or map (".umap") extension.
 */
class COREUOBJECT_API FPackageName
{
public:
	/** Mounts RootPath ("/Plugin/") on ContentPath (a folder). The project's /Game/ and the engine's /Engine/ are always mounted. */
	static void RegisterMountPoint(const FString& RootPath, const FString& ContentPath);
	static void UnRegisterMountPoint(const FString& RootPath, const FString& ContentPath);
	/** Whether RootPath ("/Plugin/") is mounted. */
	static bool MountPointExists(const FString& RootPath);
	/** Every mounted root, "/Game/" and "/Engine/" first. */
	static void QueryRootContentPaths(TArray<FString>& OutRootContentPaths, bool bIncludeReadOnlyRoots = false, bool bWithoutLeadingSlashes = false, bool bWithoutTrailingSlashes = false);
	/** The content folder RootPath is mounted on (full path, ending in '/'); empty when it is not mounted. */
	static FString GetContentPathForRoot(const FString& RootPath);

	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnContentPathMountedEvent, const FString& /*AssetPath*/, const FString& /*ContentPath*/);
	static FOnContentPathMountedEvent& OnContentPathMounted();
	static FOnContentPathMountedEvent& OnContentPathDismounted();

	static const FString& GetAssetPackageExtension();
	static const FString& GetMapPackageExtension();
	/** ".utxt": a package saved as text. */
	static const FString& GetTextAssetPackageExtension();
	static bool IsPackageExtension(const TCHAR* Ext);

	/** A long package name: starts with '/', has a root and a name, and holds no '.', ':' or blanks at the ends. */
	static bool IsValidLongPackageName(const FString& InLongPackageName, bool bIncludeReadOnlyRoots = false, FText* OutReason = nullptr);
	/** The file of the package with Extension (full path); false when the package's root is not mounted. */
	static bool TryConvertLongPackageNameToFilename(const FString& InLongPackageName, FString& OutFilename, const FString& InExtension = TEXT(""));
	static FString LongPackageNameToFilename(const FString& InLongPackageName, const FString& InExtension = TEXT(""));
	/** The long package name of a file under a mounted content folder; false otherwise. */
	static bool TryConvertFilenameToLongPackageName(const FString& InFilename, FString& OutPackageName, FString* OutFailureReason = nullptr);
	static FString FilenameToLongPackageName(const FString& InFilename);
	/** A file path or a long package name, as a long package name. */
	static bool TryConvertToLongPackageName(const FString& InPathOrName, FString& OutPackageName);

	/** Whether the package's file exists (with either extension); its path in OutFilename. */
	static bool DoesPackageExist(const FString& LongPackageName, const struct FGuid* Guid = nullptr, FString* OutFilename = nullptr, bool InAllowTextFormats = true);
	/** Looks for the package's file; the same as DoesPackageExist. */
	static bool FindPackageFileWithoutExtension(const FString& InPackageFilename, FString& OutFilename);

	/** "Stage" of "/Game/Maps/Stage". */
	static FString GetShortName(const FString& LongName);
	static FName GetShortFName(const FString& LongName);
	/** "/Game/Maps" of "/Game/Maps/Stage". */
	static FString GetLongPackagePath(const FString& InLongPackageName);
	/** "Stage" of "/Game/Maps/Stage". */
	static FString GetLongPackageAssetName(const FString& InLongPackageName);
	/** "/Game/Maps/Stage" of "/Game/Maps/Stage.Stage:PersistentLevel". */
	static FString ObjectPathToPackageName(const FString& InObjectPath);
	/** "Stage" of "/Game/Maps/Stage.Stage:PersistentLevel" (the asset's name). */
	static FString ObjectPathToObjectName(const FString& InObjectPath);
	static bool IsShortPackageName(const FString& PossiblyLongName);
};
