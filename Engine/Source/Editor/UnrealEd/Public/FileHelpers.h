#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "FileHelpers.generated.h"

class ULevel;
class UObject;
class UPackage;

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
};

/** Loading and saving of maps and packages, for editor scripts and tools. */
UCLASS(transient)
class UNREALED_API UEditorLoadingAndSavingUtils : public UObject
{
	GENERATED_BODY()

public:
	/**
	 * Saves each package to its file (only the dirty ones when bOnlyDirty); a package with nothing to save is skipped.
	 * True when every package that was to be saved was saved.
	 */
	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Editor Loading and Saving")
	static bool SavePackages(const TArray<UPackage*>& PackagesToSave, bool bOnlyDirty);
};
