#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

class UPackage;
class UWorld;

/**
 * Packages on disk, in the text format of AssetRegistry/PackageTextFormat.h: the object system's package loader
 * (LoadObject, LoadClass, LoadPackage reach it), saving, and maps. The engine reads and writes its binary package
 * format through the linker; the stand-in keeps packages readable instead.
 *
 * Loading makes every object of the file (a class that cannot be found skips its block, with an error), then reads
 * their property lines through reflection (an unknown property or an unreadable value is a warning), then calls
 * PostLoad on each, innermost first: a loaded Blueprint makes its generated class then, a loaded level lists its actors.
 */
STANDIN_TEST_HOOK struct ENGINE_API FStandInPackages
{
	/** Registers the loader and the saver with the object system; the Engine module does this when it starts. */
	static void RegisterPackageLoader();
	static void UnregisterPackageLoader();

	/** Reads the package's file into a new package; null, with the reason in the log, when there is no file or it is unreadable. */
	static UPackage* LoadPackageFile(const FString& LongPackageName, uint32 LoadFlags = 0);
	/** Reads a package file outside the content folders (a render's queue manifest) into a new package of that name. */
	static UPackage* LoadPackageFromFile(const FString& LongPackageName, const FString& Filename, uint32 LoadFlags = 0);
	/**
	 * Writes the package to Filename, or to its own file when Filename is empty, as the engine's save does: Base (the
	 * asset, or a map's world) and the package's objects with any of TopLevelFlags, and the objects of the package they
	 * reach through saved properties, each inside the objects that hold it; never a transient object (see
	 * PackageExports.h). A saved reference to an object the file would not find again is written as None. Each
	 * top-level object keeps its asset-registry tags; then the registry scans the file. With SAVE_KeepDirty the
	 * package stays dirty. UPackage::SavePackage comes here once the loader is registered.
	 */
	static bool SavePackage(UPackage* Package, UObject* Base, EObjectFlags TopLevelFlags, const FString& Filename = FString(), FString* OutError = nullptr, uint32 SaveFlags = 0);

	/**
	 * The property lines of Object, as packages and save games hold them: each property that is saved (not transient)
	 * and differs from the object's archetype, written against it (a struct names the members that differ), as
	 * "Name=Value", or "Name(2)=Value" for one element of a fixed-size property. A value the line would not carry
	 * whole is written quoted.
	 */
	static void ExportProperties(UObject* Object, TArray<TPair<FString, FString>>& OutLines);
	/**
	 * Reads property lines into Object. A line that names no saved property, or whose value cannot be read, leaves
	 * the value as it was; for each the result holds a sentence saying so, which begins with Subject.
	 */
	static TArray<FString> ImportProperties(UObject* Object, const TArray<TPair<FString, FString>>& Lines, const FString& Subject);

	/**
	 * Loads a map (a long package name or a map file) as a world of WorldType, ready to run (InitWorld). A loaded
	 * package of that name whose world was destroyed is moved aside first, so a map can be opened again.
	 */
	static UWorld* LoadMap(const FString& MapName, EWorldType::Type WorldType, FString& OutError);
};
