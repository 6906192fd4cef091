#pragma once

#include "CoreMinimal.h"

/**
 * The text form of a package file (".uasset", ".umap"): nested object blocks with one property per line, in the
 * engine's text export style. Property values are written as the property's text form (ImportText/ExportText).
 *
 *   Begin Package Version=1
 *   	Begin Object Class=/Script/Engine.World Name=Stage
 *   		Begin Object Class=/Script/Engine.Level Name=PersistentLevel
 *   			Begin Object Class=/Script/Engine.Actor Name=Marker
 *   				Tags=("Stage","Marker")
 *   			End Object
 *   		End Object
 *   	End Object
 *   End Package
 *
 * Top-level objects are the package's assets (the asset registry lists them, their class, and as tags their property
 * lines and the values of their "Begin AssetRegistryTags" block); nested objects live inside the object that encloses
 * them, at most 128 levels deep. Names and tag values in double quotes use backslash escapes (\", \\, \n, \r, \t). Lines starting with ';'
 * or "//" are comments.
 *
 *   	Begin Object Class=/Script/LevelSequence.LevelSequence Name=Take
 *   		Begin AssetRegistryTags
 *   			TakeMetaData_Slate="Scene 1"
 *   		End AssetRegistryTags
 *   	End Object
 */
STANDIN_TEST_HOOK struct ASSETREGISTRY_API FPackageTextObject
{
	/** The class's path, "/Script/Engine.World". */
	FString ClassPath;
	FString Name;
	/** Line of the "Begin Object", for error reports. */
	int32 Line = 0;
	/** Property name and value text, in file order. */
	TArray<TPair<FString, FString>> Properties;
	/**
	 * A top-level object's asset-registry tags (UObject::GetAssetRegistryTags when it was saved), name and value,
	 * written in a "Begin AssetRegistryTags" block with each value quoted.
	 */
	TArray<TPair<FString, FString>> AssetRegistryTags;
	TArray<FPackageTextObject> Children;

	/** "World" of "/Script/Engine.World". */
	FString GetClassName() const;
	/** The value text of a property line, or null. */
	const FString* FindProperty(const FString& PropertyName) const;
};

STANDIN_TEST_HOOK struct ASSETREGISTRY_API FPackageTextFormat
{
	static constexpr int32 Version = 1;

	/** Reads the text; false with a reason (naming the line) when it is not a package of this format. */
	static bool Parse(const FString& Text, TArray<FPackageTextObject>& OutObjects, FString& OutError);
	static bool ParseFile(const FString& Filename, TArray<FPackageTextObject>& OutObjects, FString& OutError);
	static FString Write(const TArray<FPackageTextObject>& Objects);
	/** Writes the file through a temporary file, so a failed write leaves the old file whole. */
	static bool WriteFile(const FString& Filename, const TArray<FPackageTextObject>& Objects, FString& OutError);
};
