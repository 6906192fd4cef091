#pragma once

// The object system's own bookkeeping: the global object array (index, serial number and internal flags of every
// living object), the name lookup tables, and the lock that guards them.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include <mutex>
#include <unordered_map>
#include <unordered_set>

/** One slot of the global object array. */
struct FUObjectItem
{
	UObject* Object = nullptr;
	/** Changes whenever the slot gets a new object; 0 while the slot is free. Weak pointers compare it. */
	int32 SerialNumber = 0;
	EInternalObjectFlags Flags = EInternalObjectFlags::None;
};

/**
 * Every living object, by index. Slots live in fixed chunks that never move, so another thread reading a weak
 * pointer never sees storage being reallocated.
 */
class FUObjectArray
{
public:
	static FUObjectArray& Get();

	int32 AllocateIndex(UObject* Object);
	void FreeIndex(int32 Index);
	/** The slot, or null for an index that was never handed out. */
	FUObjectItem* IndexToItem(int32 Index) const;
	/** Highest index handed out plus one. */
	int32 GetNumSlots() const { return NumSlots; }
	int32 GetNumObjects() const { return NumObjects; }
	/** Whether the address is a living object (any thread may ask; objects are made on several). */
	bool IsLiveObject(const UObject* Object) const;
	/** Every living object, in index order. */
	void GetAllObjects(TArray<UObject*>& OutObjects) const;

private:
	static constexpr int32 ChunkSize = 64 * 1024;
	static constexpr int32 MaxChunks = 1024;

	FUObjectItem* Chunks[MaxChunks] = {};
	int32 NumSlots = 0;
	int32 NumObjects = 0;
	int32 NextSerialNumber = 1;
	/** Slots of collected objects; the lowest is reused first (see AllocateIndex). */
	TArray<int32> FreeIndices;
	bool bFreeIndicesSorted = true;
	std::unordered_set<const UObject*> LiveObjects;
};

/** Guards the object array, the name tables and type construction; re-entrant (constructors make objects). */
std::recursive_mutex& GetObjectsLock();

/** Objects by (outer, name), by name alone and by outer, as the engine hashes them. */
class FUObjectHashTables
{
public:
	static FUObjectHashTables& Get();

	void Add(UObject* Object);
	void Remove(UObject* Object);
	/** The object named Name directly inside Outer (null outer: top-level objects such as packages). */
	UObject* FindInOuter(const UObject* Outer, FName Name) const;
	/** Every object named Name, in any outer. */
	void FindByName(FName Name, TArray<UObject*>& OutObjects) const;
	/** Every object directly inside Outer, and with bNested every object inside those too; in no particular order. */
	void FindWithOuter(const UObject* Outer, bool bNested, TArray<UObject*>& OutObjects) const;

private:
	struct FOuterNameKey
	{
		const UObject* Outer;
		uint32 NameIndex;
		bool operator==(const FOuterNameKey& Other) const { return Outer == Other.Outer && NameIndex == Other.NameIndex; }
	};
	struct FOuterNameKeyHash
	{
		size_t operator()(const FOuterNameKey& Key) const { return std::hash<const void*>()(Key.Outer) ^ ((size_t)Key.NameIndex * 0x9e3779b97f4a7c15ull); }
	};

	std::unordered_map<FOuterNameKey, UObject*, FOuterNameKeyHash> ByOuterAndName;
	std::unordered_multimap<uint32, UObject*> ByName;
	std::unordered_map<const UObject*, std::unordered_set<UObject*>> ByOuter;
};

/** Reaches the private parts of objects and initializers for the object system's own code. */
struct FObjectInitializerAccess
{
	static void Setup(FObjectInitializer& Initializer, UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
	{
		Initializer.Class = Class;
		Initializer.Outer = Outer;
		Initializer.Name = Name;
		Initializer.Flags = Flags;
	}
	static void SetTemplate(FObjectInitializer& Initializer, UObject* Template, bool bCopyTransients)
	{
		Initializer.ObjectArchetype = Template;
		Initializer.bCopyTransientsFromClassDefaults = bCopyTransients;
	}
	static void SetOuter(UObject* Object, UObject* Outer) { Object->OuterPrivate = Outer; }
	static void SetClass(UObject* Object, UClass* Class) { Object->ClassPrivate = Class; }
	static void SetName(UObject* Object, FName Name) { Object->NamePrivate = Name; }
	static UObject*& ClassDefaultObject(const UClass* Class) { return Class->ClassDefaultObject; }
	static void SetPrefix(UClass* Class, TCHAR Prefix) { Class->PrefixCPP = Prefix; }
	static TMap<FName, UFunction*>& FuncMap(UClass* Class) { return Class->FuncMap; }
};

/** Parts of the object system other files of the module reach. */
namespace UObjectInternal
{
	/**
	 * Makes the class default objects an ended engine let go of again where they are due now: those of loaded modules
	 * and of classes compiled into the program. Lookups call it, since a process of the engine always has them.
	 */
	void MakeForgottenClassDefaultObjects();

	/** Starts the object system on first use (transient package, root types). */
	void EnsureStarted();
	/** The object's slot. */
	FUObjectItem* GetItem(const UObject* Object);
	/** Constructs a type object (class, struct, enum, function, package) directly, before its class may be complete. */
	template <class T>
	T* ConstructTypeObject(UClass* MetaClass, UObject* Outer, FName Name, EObjectFlags Flags);
	/** A path as written by hand or by export: quotes and a "Class'Path'" wrapper removed. */
	FString CleanObjectPath(const FString& InPath);
	/** Resolves a path ("/Script/Module.Class:Function") to an object. */
	UObject* ResolvePath(const FString& Path, UObject* RelativeTo);
	/** The display form of a name: "bEnableFoo" gives "Enable Foo". */
	FString NameToDisplayString(const FString& InDisplayName, bool bIsBool);
	/** The tool tip of a UField or FField: its ShortTooltip when asked for, its ToolTip, else its display name. */
	template <class FieldType>
	FText ToolTipFromMetaData(const FieldType& Field, bool bShortTooltip);
	/** Whether the object is a type object that the collector always keeps. */
	bool IsNativeType(const UObject* Object);
	/** Runs the class's constructor for the initializer; returns the new object. */
	UObject* RunConstructor(FObjectInitializer& Initializer, ClassConstructorType Constructor);
	/** Sets the outer and rehashes (type bootstrapping sets the outer after construction). */
	void SetOuterAndRehash(UObject* Object, UObject* NewOuter);
	/** Pushes a construction for a type object made without its class's constructor. */
	FObjectInitializer* BeginTypeConstruction(UClass* MetaClass, UObject* Outer, FName Name, EObjectFlags Flags);
	void EndTypeConstruction(FObjectInitializer* Initializer);
	/** Whether this thread is inside an object's construction (collection must wait until it is done). */
	bool IsConstructingObject();
	/** Copies the class's config properties from Source to Dest. */
	void CopyConfigProperties(UClass* Class, UObject* Dest, const UObject* Source);
	/** Copies every property that is not transient from Source to Dest. */
	void CopyPropertiesForTemplate(UClass* Class, UObject* Dest, const UObject* Source, bool bCopyTransients);
}

template <class FieldType>
FText UObjectInternal::ToolTipFromMetaData(const FieldType& Field, bool bShortTooltip)
{
	if (bShortTooltip)
	{
		if (const FString* Short = Field.FindMetaData(TEXT("ShortTooltip")))
		{
			return FText::FromString(*Short);
		}
	}
	if (const FString* ToolTip = Field.FindMetaData(TEXT("ToolTip")))
	{
		return FText::FromString(*ToolTip);
	}
	return Field.GetDisplayNameText();
}

template <class T>
T* UObjectInternal::ConstructTypeObject(UClass* MetaClass, UObject* Outer, FName Name, EObjectFlags Flags)
{
	FObjectInitializer* Initializer = BeginTypeConstruction(MetaClass, Outer, Name, Flags);
	T* Result = new T();
	EndTypeConstruction(Initializer);
	return Result;
}
