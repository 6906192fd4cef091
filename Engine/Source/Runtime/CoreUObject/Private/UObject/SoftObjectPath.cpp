/*
 * Stores a soft reference to an object as an asset path name plus a sub path string, and resolves
 * it only on request. SetPath normalizes input through CleanObjectPath and splits it, and ToString
 * joins the two parts back. ResolveObject finds an object that is already loaded, and TryLoad
 * falls back to StaticLoadObject. FSoftObjectPtr pairs such a path with a weak pointer cache: Get
 * refills the cache from the path, and LoadSynchronous loads when finding fails.
 */
#include "UObject/SoftObjectPath.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/Class.h"
#include "PropertyText.h"
#include "UObjectInternal.h"

FSoftObjectPath::FSoftObjectPath(const UObject* InObject)
{
	// A null object leaves the path as default-constructed.
	if (InObject)
	{
		SetPath(InObject->GetPathName());
	}
}

FString FSoftObjectPath::ToString() const
{
	if (AssetPathName.IsNone())
	{
		return FString();
	}
	// Example: asset path /Game/A.A with sub path Comp gives "/Game/A.A:Comp".
	return SubPathString.IsEmpty() ? AssetPathName.ToString() : AssetPathName.ToString() + TEXT(":") + SubPathString;
}

FString FSoftObjectPath::GetLongPackageName() const
{
	const FString Path = GetAssetPathString();
	int32 Dot = INDEX_NONE;
	// Example: "/Game/Maps/Level.Level" gives "/Game/Maps/Level"; a path with no '.' is returned
	// whole.
	return Path.FindChar(TEXT('.'), Dot) ? Path.Left(Dot) : Path;
}

FString FSoftObjectPath::GetAssetName() const
{
	const FString Path = GetAssetPathString();
	int32 Dot = INDEX_NONE;
	// Example: "/Game/Maps/Level.Level" gives "Level"; a path with no '.' gives an empty string.
	return Path.FindChar(TEXT('.'), Dot) ? Path.Mid(Dot + 1) : FString();
}

void FSoftObjectPath::SetPath(const FString& InPath)
{
	const FString Path = UObjectInternal::CleanObjectPath(InPath);
	// Empty input and the literal None both give a null path, which ToString turns back into an
	// empty string.
	if (Path.IsEmpty() || Path == TEXT("None"))
	{
		Reset();
		return;
	}
	// "Package.Asset:Sub.Object" keeps everything after the first ':' as the sub path.
	int32 Colon = INDEX_NONE;
	if (Path.FindChar(TEXT(':'), Colon))
	{
		// Example: "/Game/A.A:Comp.Sub" gives the asset "/Game/A.A" and the sub path "Comp.Sub".
		AssetPathName = FName(*Path.Left(Colon));
		SubPathString = Path.Mid(Colon + 1);
		return;
	}
	// A path with two dots ("Package.Asset.Sub") names a subobject too.
	const int32 FirstDot = Path.Find(TEXT("."), ESearchCase::CaseSensitive);
	const int32 SecondDot = FirstDot == INDEX_NONE ? INDEX_NONE : Path.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromStart, FirstDot + 1);
	if (SecondDot != INDEX_NONE)
	{
		// Example: "/Game/A.A.Comp" gives the asset "/Game/A.A" and the sub path "Comp".
		AssetPathName = FName(*Path.Left(SecondDot));
		SubPathString = Path.Mid(SecondDot + 1);
		return;
	}
	AssetPathName = FName(*Path);
	SubPathString.Empty();
}

UObject* FSoftObjectPath::ResolveObject() const
{
	// Only finds objects already in memory; the joined path is resolved from the top level.
	return IsNull() ? nullptr : StaticFindObject(nullptr, nullptr, *ToString());
}

UObject* FSoftObjectPath::TryLoad() const
{
	if (IsNull())
	{
		return nullptr;
	}
	if (UObject* Found = ResolveObject())
	{
		return Found;
	}
	// LOAD_NoWarn makes a failed load return null without StaticLoadObject's warning.
	return StaticLoadObject(nullptr, nullptr, *ToString(), nullptr, LOAD_NoWarn);
}

bool FSoftObjectPath::ExportTextItem(FString& ValueStr, FSoftObjectPath const& DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	if (IsNull())
	{
		ValueStr += TEXT("None");
	}
	else if (PortFlags & PPF_Delimited)
	{
		PropertyText::AppendQuoted(ValueStr, ToString());
	}
	else
	{
		ValueStr += ToString();
	}
	return true;
}

bool FSoftObjectPath::ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText)
{
	FString Text;
	const TCHAR* End = PropertyText::ReadString(Buffer, (PortFlags & PPF_Delimited) != 0, Text);
	// On failure Buffer is left where it was; on success it moves past the value read.
	if (!End)
	{
		return false;
	}
	SetPath(Text);
	Buffer = End;
	return true;
}

FSoftClassPath::FSoftClassPath(const UClass* InClass)
	: FSoftObjectPath((const UObject*)InClass)
{
}

UClass* FSoftClassPath::ResolveClass() const
{
	return Cast<UClass>(ResolveObject());
}

UClass* FSoftClassPath::TryLoadClassInternal(UClass* BaseClass) const
{
	if (IsNull())
	{
		return nullptr;
	}
	// StaticLoadClass finds a loaded class before loading, and returns null when the class is not
	// a child of BaseClass.
	UClass* Class = StaticLoadClass(BaseClass, nullptr, *ToString(), nullptr, LOAD_NoWarn);
	return Class;
}

// Soft pointers

FSoftObjectPtr& FSoftObjectPtr::operator=(const UObject* Object)
{
	// Both path and cache are replaced; a null Object gives a null path and an empty cache.
	ObjectPath = FSoftObjectPath(Object);
	WeakPtr = Object;
	return *this;
}

UObject* FSoftObjectPtr::Get() const
{
	if (UObject* Cached = WeakPtr.Get())
	{
		return Cached;
	}
	if (ObjectPath.IsNull())
	{
		return nullptr;
	}
	// On a cache miss only loaded objects are searched. The result, null included, is stored back
	// into the weak pointer.
	UObject* Found = ObjectPath.ResolveObject();
	WeakPtr = Found;
	return Found;
}

UObject* FSoftObjectPtr::LoadSynchronous() const
{
	if (UObject* Loaded = Get())
	{
		return Loaded;
	}
	// Loading happens only when Get found nothing, and the loaded object refills the cache.
	UObject* Loaded = ObjectPath.TryLoad();
	WeakPtr = Loaded;
	return Loaded;
}
