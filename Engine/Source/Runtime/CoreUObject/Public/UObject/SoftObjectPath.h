#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

class UObject;
class UClass;

/**
 * The path of an object that may or may not be loaded: "/Game/Maps/Stage.Stage" (package and asset), with an
 * optional sub path ("PersistentLevel.Actor") for objects inside an asset.
 */
struct COREUOBJECT_API FSoftObjectPath
{
	FSoftObjectPath() = default;
	FSoftObjectPath(const FSoftObjectPath&) = default;
	FSoftObjectPath& operator=(const FSoftObjectPath&) = default;
	FSoftObjectPath(const FString& Path) { SetPath(Path); }
	FSoftObjectPath(const TCHAR* Path) { SetPath(FString(Path)); }
	FSoftObjectPath(FName InAssetPathName, FString InSubPathString)
		: AssetPathName(InAssetPathName)
		, SubPathString(MoveTemp(InSubPathString))
	{
	}
	FSoftObjectPath(std::nullptr_t) {}
	FSoftObjectPath(const UObject* InObject);

	/** "AssetPath" or "AssetPath:SubPath"; empty when null. */
	FString ToString() const;
	void ToString(FString& OutString) const { OutString = ToString(); }
	FName GetAssetPathName() const { return AssetPathName; }
	void SetAssetPathName(FName InAssetPathName) { AssetPathName = InAssetPathName; }
	FString GetAssetPathString() const { return AssetPathName.IsNone() ? FString() : AssetPathName.ToString(); }
	const FString& GetSubPathString() const { return SubPathString; }
	void SetSubPathString(const FString& InSubPathString) { SubPathString = InSubPathString; }
	/** "/Game/Maps/Stage" of "/Game/Maps/Stage.Stage". */
	FString GetLongPackageName() const;
	/** "Stage" of "/Game/Maps/Stage.Stage". */
	FString GetAssetName() const;

	/** Sets from "Package.Asset", "Package.Asset:Sub", "Class'Package.Asset'" or a quoted path; "None" clears. */
	void SetPath(const FString& Path);
	void SetPath(FName Path) { SetPath(Path.ToString()); }

	/** The object if it is in memory. */
	UObject* ResolveObject() const;
	/** The object, loading it if needed (through the package loader). */
	UObject* TryLoad() const;
	void Reset()
	{
		AssetPathName = FName();
		SubPathString.Empty();
	}

	bool IsValid() const { return !AssetPathName.IsNone(); }
	bool IsNull() const { return AssetPathName.IsNone(); }
	bool IsAsset() const { return !AssetPathName.IsNone() && SubPathString.IsEmpty(); }
	bool IsSubobject() const { return !AssetPathName.IsNone() && !SubPathString.IsEmpty(); }

	bool operator==(const FSoftObjectPath& Other) const { return AssetPathName == Other.AssetPathName && SubPathString == Other.SubPathString; }
	bool operator!=(const FSoftObjectPath& Other) const { return !(*this == Other); }

	bool ExportTextItem(FString& ValueStr, FSoftObjectPath const& DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const;
	bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText);

	static FSoftObjectPath GetOrCreateIDForObject(const UObject* Object) { return FSoftObjectPath(Object); }

	friend uint32 GetTypeHash(const FSoftObjectPath& This) { return HashCombine(GetTypeHash(This.AssetPathName), GetTypeHash(This.SubPathString)); }

private:
	FName AssetPathName;
	FString SubPathString;
};

/** The path of a class that may or may not be loaded. */
struct COREUOBJECT_API FSoftClassPath : public FSoftObjectPath
{
	FSoftClassPath() = default;
	FSoftClassPath(const FString& PathString)
		: FSoftObjectPath(PathString)
	{
	}
	FSoftClassPath(const TCHAR* PathString)
		: FSoftObjectPath(PathString)
	{
	}
	FSoftClassPath(const UClass* InClass);
	FSoftClassPath(std::nullptr_t) {}

	template <typename T>
	UClass* TryLoadClass() const
	{
		return TryLoadClassInternal(T::StaticClass());
	}
	UClass* ResolveClass() const;
	static FSoftClassPath GetOrCreateIDForClass(const UClass* InClass) { return FSoftClassPath(InClass); }

private:
	UClass* TryLoadClassInternal(UClass* BaseClass) const;
};

typedef FSoftObjectPath FStringAssetReference;
typedef FSoftClassPath FStringClassReference;

template <>
struct TStructOpsTypeTraits<FSoftObjectPath> : public TStructOpsTypeTraitsBase2<FSoftObjectPath>
{
	enum
	{
		WithZeroConstructor = true,
		WithIdenticalViaEquality = true,
		WithExportTextItem = true,
		WithImportTextItem = true,
		WithGetTypeHash = true,
	};
};

template <>
struct TStructOpsTypeTraits<FSoftClassPath> : public TStructOpsTypeTraits<FSoftObjectPath>
{
};
