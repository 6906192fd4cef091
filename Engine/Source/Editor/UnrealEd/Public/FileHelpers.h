#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "FileHelpers.generated.h"

class ULevel;
class UObject;
class UPackage;
class UWorld;

/** Opening and saving maps in the editor. */
class UNREALED_API FEditorFileUtils
{
public:
	/**
	 * Opens a map (a file, or a long package name such as "/Game/Maps/Stage") as the editor world: the open map is
	 * torn down (OnMapChanged TearDownWorld), the new one loaded (OnMapOpened, MapChange, OnMapChanged LoadMap).
	 * Refused during play and when the map is missing or unreadable; then the open map stays and false is returned.
	 */
	static bool LoadMap(const FString& Filename, bool LoadAsTemplate = false, const bool bShowProgress = true);
	/** Opens the project's EditorStartupMap, or keeps the blank map when none is set or it cannot be opened. */
	static void LoadDefaultMapAtStartup();
	/**
	 * Saves the level's world to DefaultFilename (moving the map to the package of that file) or to its own file:
	 * PreSaveWorld and OnMapChanged(SaveMap) before, PostSaveWorld after.
	 */
	static bool SaveLevel(ULevel* Level, const FString& DefaultFilename = TEXT(""), FString* OutSavedFilename = nullptr);
	static bool SaveCurrentLevel();
	/** The file of a package, or empty when it has none. */
	static FString GetFilename(const FName& PackageName);
	static FString GetFilename(UObject* LevelObject);

	/** How a save that might ask the user ended. */
	enum EPromptReturnCode
	{
		PR_Success,
		PR_Failure,
		PR_Declined,
		PR_Cancelled,
	};

	/**
	 * Saves the packages (with bCheckDirty, only the dirty ones) to their files: a map through SaveLevel, any other
	 * package to its existing file or the file its name gives. Nothing is asked: the editor runs unattended. PR_Failure
	 * when one could not be saved (a transient, script or play-in-editor package, one outside the content roots, a file
	 * that cannot be written), with those in OutFailedPackages.
	 */
	static EPromptReturnCode PromptForCheckoutAndSave(const TArray<UPackage*>& PackagesToSave, bool bCheckDirty, bool bPromptToSave, TArray<UPackage*>* OutFailedPackages = nullptr, bool bAlreadyCheckedOut = false, bool bCanBeDeclined = true);

	/** Saves every dirty map and/or content package; true when all saved (or none needed saving). */
	static bool SaveDirtyPackages(const bool bPromptUserToSave, const bool bSaveMapPackages, const bool bSaveContentPackages, const bool bFastSave = false, const bool bNotifyNoPackagesSaved = false, const bool bCanBeDeclined = true, bool* bOutPackagesNeededSaving = nullptr);

	/** The dirty packages holding a map, and the other dirty packages that can be saved. */
	static void GetDirtyWorldPackages(TArray<UPackage*>& OutDirtyPackages);
	static void GetDirtyContentPackages(TArray<UPackage*>& OutDirtyPackages);
};

/** Loading and saving maps and packages from scripts (through FEditorFileUtils). */
UCLASS()
class UNREALED_API UEditorLoadingAndSavingUtils : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/** Opens the map as the editor world; null when it could not be opened. */
	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Editor Loading and Saving")
	static UWorld* LoadMap(const FString& Filename);

	/** Saves the world's map to AssetPath (a long package name), or to its own package when empty. */
	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Editor Loading and Saving")
	static bool SaveMap(UWorld* World, const FString& AssetPath);

	/** Saves the packages; with bOnlyDirty only those that changed. True when every one was saved. */
	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Editor Loading and Saving")
	static bool SavePackages(const TArray<UPackage*>& PackagesToSave, bool bOnlyDirty);

	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Editor Loading and Saving")
	static bool SaveDirtyPackages(const bool bSaveMapPackages, const bool bSaveContentPackages);

	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Editor Loading and Saving")
	static bool SaveCurrentLevel();

	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Editor Loading and Saving")
	static void GetDirtyMapPackages(TArray<UPackage*>& OutDirtyPackages);

	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Editor Loading and Saving")
	static void GetDirtyContentPackages(TArray<UPackage*>& OutDirtyPackages);
};
