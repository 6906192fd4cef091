#pragma once

#include "CoreMinimal.h"

class ULevel;
class UObject;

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
