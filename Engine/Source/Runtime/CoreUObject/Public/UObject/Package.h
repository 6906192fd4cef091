#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class FLinkerNull;
class ITargetPlatform;

/** Flags of a package. */
enum EPackageFlags : uint32
{
	PKG_None = 0x00000000,
	PKG_NewlyCreated = 0x00000001,
	PKG_ClientOptional = 0x00000002,
	PKG_ServerSideOnly = 0x00000004,
	PKG_CompiledIn = 0x00000010,
	PKG_ForDiffing = 0x00000020,
	PKG_EditorOnly = 0x00000040,
	PKG_Developer = 0x00000080,
	PKG_ContainsMapData = 0x00004000,
	PKG_Compiling = 0x00010000,
	PKG_ContainsMap = 0x00020000,
	PKG_PlayInEditor = 0x00100000,
	PKG_ContainsScript = 0x00200000,
	PKG_DisallowExport = 0x00400000,
};
STANDIN_ENUM_FLAG_OPERATORS(EPackageFlags)

/**
 * The outermost object: "/Script/<Module>" for a module's types, "/Engine/Transient" for unsaved objects, or an
 * asset package ("/Game/Maps/Stage") that the asset layer reads and writes.
 */
class COREUOBJECT_API UPackage : public UObject
{
	STANDIN_DECLARE_CLASS(UPackage, UObject)

public:
	using UObject::UObject;

	void SetDirtyFlag(bool bIsDirty);
	bool IsDirty() const { return bDirty; }
	/** Marks the package as changed since it was saved (never for the transient or script packages). */
	bool MarkPackageDirty();

	void SetPackageFlags(EPackageFlags NewFlags) { PackageFlags |= NewFlags; }
	void ClearPackageFlags(EPackageFlags NewFlags) { PackageFlags &= ~NewFlags; }
	bool HasAnyPackageFlags(EPackageFlags FlagsToCheck) const { return (PackageFlags & FlagsToCheck) != 0; }
	bool HasAllPackageFlags(EPackageFlags FlagsToCheck) const { return (PackageFlags & FlagsToCheck) == FlagsToCheck; }
	EPackageFlags GetPackageFlags() const { return PackageFlags; }

	/**
	 * Writes the package to Filename in the stand-in's text package format: Base and the package's objects with any of
	 * TopLevelFlags, with the objects of the package they reference through saved properties, nothing transient; false,
	 * with the reason given to Error, when it cannot (no saver, a transient or play-in-editor package, a file that
	 * cannot be written). The file keeps each asset's registry tags (UObject::GetAssetRegistryTags).
	 */
	static bool SavePackage(UPackage* InOuter, UObject* Base, EObjectFlags TopLevelFlags, const TCHAR* Filename, FOutputDevice* Error = nullptr, FLinkerNull* Conform = nullptr, bool bForceByteSwapping = false, bool bWarnOfLongFilename = true, uint32 SaveFlags = SAVE_None, const ITargetPlatform* TargetPlatform = nullptr, const FDateTime& FinalTimeStamp = FDateTime::MinValue(), bool bSlowTask = true);

	/** The file the package was read from or saved to (empty for one never on disk). */
	FName FileName;
	FName GetLoadedPath() const { return FileName; }
	void FullyLoad() {}
	bool IsFullyLoaded() const { return true; }

	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnPackageDirtyStateChanged, UPackage*, bool);
	/** A package's dirty flag changed (the editor's "needs saving" state). */
	static FOnPackageDirtyStateChanged PackageDirtyStateChangedEvent;
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnPackageMarkedDirty, UPackage*, bool);
	static FOnPackageMarkedDirty PackageMarkedDirtyEvent;

private:
	EPackageFlags PackageFlags = PKG_None;
	bool bDirty = false;
};
