#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "EditorAssetLibrary.generated.h"

/**
 * The editor's assets for scripts: folders and assets under the content roots, named by long package paths
 * ("/Game/Folder", "/Game/Folder/Asset" or "/Game/Folder/Asset.Asset"). Like every editor scripting function, each
 * refuses (false, with the reason in the log) outside the editor and while a play-in-editor session runs.
 */
UCLASS()
class EDITORSCRIPTINGUTILITIES_API UEditorAssetLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/** Deletes the asset: its file, its registry entry, and the loaded object. */
	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Asset")
	static bool DeleteLoadedAsset(UObject* AssetToDelete);

	/** Deletes the asset at the path (loading it first when needed). */
	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Asset")
	static bool DeleteAsset(const FString& AssetPathToDelete);

	/**
	 * Deletes the folder with every asset in it: the loaded assets, their registry entries, and the folder on disk
	 * with everything it holds. True when the folder is gone afterwards (also when there was none); a content
	 * root itself is never deleted.
	 */
	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Asset")
	static bool DeleteDirectory(const FString& DirectoryPath);

	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Asset")
	static bool DoesDirectoryExist(const FString& DirectoryPath);

	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Asset")
	static bool DoesAssetExist(const FString& AssetPath);

	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Asset")
	static bool MakeDirectory(const FString& DirectoryPath);

	/** The object paths of the assets in the folder (and its subfolders when bRecursive). */
	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Asset")
	static TArray<FString> ListAssets(const FString& DirectoryPath, bool bRecursive = true, bool bIncludeFolder = false);

	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Asset")
	static UObject* LoadAsset(const FString& AssetPath);

	/** Saves the asset's package (only when it is dirty, unless bOnlyIfIsDirty is false). */
	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Asset")
	static bool SaveLoadedAsset(UObject* AssetToSave, bool bOnlyIfIsDirty = true);
};
