#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

class UObject;
class UClass;
class UPackage;
class UFunction;
class FObjectInstancingGraph;
class FReferenceCollector;
class UWorld;

COREUOBJECT_API DECLARE_LOG_CATEGORY_EXTERN(LogUObjectGlobals, Log, All);
COREUOBJECT_API DECLARE_LOG_CATEGORY_EXTERN(LogObj, Log, All);
COREUOBJECT_API DECLARE_LOG_CATEGORY_EXTERN(LogGarbage, Log, All);
COREUOBJECT_API DECLARE_LOG_CATEGORY_EXTERN(LogClass, Log, All);

/**
 * Search any package: the outer FindObject takes to look an object up by name anywhere. It is no object, only an
 * address no object has, so it converts to the outer pointer types as that bare address: converting a made-up
 * package pointer to an object pointer would be undefined (a derived-to-base conversion of no object at all).
 */
struct FStandInAnyPackage
{
	operator UObject*() const { return reinterpret_cast<UObject*>(~UPTRINT(0)); }
	operator UPackage*() const { return reinterpret_cast<UPackage*>(~UPTRINT(0)); }
};
#define ANY_PACKAGE (FStandInAnyPackage())

/** True while a package is being saved (objects must not be made or found meanwhile). */
extern COREUOBJECT_API bool GIsSavingPackage;

/** True once the object system has started (it starts on first use). */
COREUOBJECT_API bool UObjectInitialized();

/** The package of objects that are never saved; the default outer of NewObject. It stays in the root set. */
COREUOBJECT_API UPackage* GetTransientPackage();

/**
 * Everything the object system needs to know to construct an object; filled by NewObject and handed to each
 * constructor of the new object through FObjectInitializer::Get().
 */
class COREUOBJECT_API FObjectInitializer
{
public:
	FObjectInitializer();
	~FObjectInitializer();
	FObjectInitializer(const FObjectInitializer&) = delete;
	FObjectInitializer& operator=(const FObjectInitializer&) = delete;

	/** The object under construction. */
	UObject* GetObj() const { return Obj; }
	UClass* GetClass() const { return Class; }
	/** The object the new one copies its defaults from, if any. */
	UObject* GetArchetype() const { return ObjectArchetype; }

	/** The initializer of the construction running on this thread (for default constructors that want one). */
	static FObjectInitializer& Get();

	UObject* CreateDefaultSubobject(UObject* Outer, FName SubobjectFName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired, bool bIsTransient) const;

	template <class TReturnType>
	TReturnType* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		UClass* ReturnType = TReturnType::StaticClass();
		return static_cast<TReturnType*>(CreateDefaultSubobject(Outer, SubobjectName, ReturnType, ReturnType, true, bTransient));
	}
	template <class TReturnType, class TClassToConstructByDefault>
	TReturnType* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		return static_cast<TReturnType*>(CreateDefaultSubobject(Outer, SubobjectName, TReturnType::StaticClass(), TClassToConstructByDefault::StaticClass(), true, bTransient));
	}
	template <class TReturnType>
	TReturnType* CreateOptionalDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		UClass* ReturnType = TReturnType::StaticClass();
		return static_cast<TReturnType*>(CreateDefaultSubobject(Outer, SubobjectName, ReturnType, ReturnType, false, bTransient));
	}
	template <class TReturnType>
	TReturnType* CreateEditorOnlyDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		return CreateDefaultSubobject<TReturnType>(Outer, SubobjectName, bTransient);
	}
	/** Makes a subclass's constructor create the named subobject with another class. */
	template <class T>
	FObjectInitializer const& SetDefaultSubobjectClass(FName SubobjectName) const
	{
		return SetDefaultSubobjectClass(SubobjectName, T::StaticClass());
	}
	FObjectInitializer const& SetDefaultSubobjectClass(FName SubobjectName, UClass* Class) const;
	/** Makes a subclass skip an optional subobject its super class would create. */
	FObjectInitializer const& DoNotCreateDefaultSubobject(FName SubobjectName) const;

private:
	friend struct FObjectInitializerAccess;
	friend class UObject;

	UObject* Obj = nullptr;
	UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags Flags = RF_NoFlags;
	UObject* ObjectArchetype = nullptr;
	bool bCopyTransientsFromClassDefaults = false;
	bool bClaimed = false;
	FObjectInitializer* Previous = nullptr;
	mutable TMap<FName, UClass*> SubobjectClassOverrides;
	mutable TSet<FName> SubobjectsNotToCreate;
};

/** Parameters of StaticConstructObject_Internal. */
struct FStaticConstructObjectParameters
{
	const UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags SetFlags = RF_NoFlags;
	EInternalObjectFlags InternalSetFlags = EInternalObjectFlags::None;
	bool bCopyTransientsFromClassDefaults = false;
	bool bAssumeTemplateIsArchetype = false;
	UObject* Template = nullptr;
	FObjectInstancingGraph* InstanceGraph = nullptr;
	UPackage* ExternalPackage = nullptr;

	FStaticConstructObjectParameters(const UClass* InClass)
		: Class(InClass)
	{
	}
};

/**
 * Makes an object: allocates it, runs its class's constructor, copies config values from the class default object
 * (or all values from Template), loads a class default object's configuration, then calls PostInitProperties.
 * Returns null (and logs why) for an abstract class, a missing class or a name taken by an object of another class.
 */
COREUOBJECT_API UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params);

/** "Base_N" that no object inside Outer has yet; Base defaults to the class name. */
COREUOBJECT_API FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName = NAME_None);

template <class T>
T* NewObject(UObject* Outer, const UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr, bool bCopyTransientsFromClassDefaults = false, FObjectInstancingGraph* InInstanceGraph = nullptr, UPackage* InExternalPackage = nullptr);

template <class T>
T* NewObject(UObject* Outer = (UObject*)GetTransientPackage())
{
	return NewObject<T>(Outer, T::StaticClass());
}

template <class T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr, bool bCopyTransientsFromClassDefaults = false, FObjectInstancingGraph* InInstanceGraph = nullptr)
{
	return NewObject<T>(Outer, T::StaticClass(), Name, Flags, Template, bCopyTransientsFromClassDefaults, InInstanceGraph);
}

/** Checks, before a NewObject with an explicit class, that the class is a T; logs and returns false otherwise. */
COREUOBJECT_API bool CheckNewObjectClass(const UClass* Class, const UClass* Expected);

template <class T>
T* NewObject(UObject* Outer, const UClass* Class, FName Name, EObjectFlags Flags, UObject* Template, bool bCopyTransientsFromClassDefaults, FObjectInstancingGraph* InInstanceGraph, UPackage* InExternalPackage)
{
	if (!CheckNewObjectClass(Class, T::StaticClass()))
	{
		return nullptr;
	}
	FStaticConstructObjectParameters Params(Class);
	Params.Outer = Outer;
	Params.Name = Name;
	Params.SetFlags = Flags;
	Params.Template = Template;
	Params.bCopyTransientsFromClassDefaults = bCopyTransientsFromClassDefaults;
	Params.InstanceGraph = InInstanceGraph;
	Params.ExternalPackage = InExternalPackage;
	return static_cast<T*>(StaticConstructObject_Internal(Params));
}

/** The class default object of T (made on first request, with its configuration loaded). */
template <class T>
const T* GetDefault()
{
	return (const T*)T::StaticClass()->GetDefaultObject();
}

/** The class default object of Class (which must be a T, else null is returned and the mismatch logged). */
COREUOBJECT_API UObject* GetDefaultObjectOfClassChecked(UClass* Class, UClass* Expected);

template <class T>
const T* GetDefault(UClass* Class)
{
	return (const T*)GetDefaultObjectOfClassChecked(Class, T::StaticClass());
}

template <class T>
T* GetMutableDefault()
{
	return (T*)T::StaticClass()->GetDefaultObject();
}

template <class T>
T* GetMutableDefault(UClass* Class)
{
	return (T*)GetDefaultObjectOfClassChecked(Class, T::StaticClass());
}

// Finding and loading

/**
 * Finds a living object. With an outer: the object of that name directly inside it. With ANY_PACKAGE: an object of
 * that name whose outer is a package. With a null outer, Name is a path ("/Script/Module.Class",
 * "/Game/Map.Map:PersistentLevel.Actor"). ExactClass asks for the class itself rather than a subclass.
 */
COREUOBJECT_API UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass = false);
COREUOBJECT_API UObject* StaticFindObjectChecked(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass = false);
COREUOBJECT_API UObject* StaticFindObjectSafe(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass = false);
COREUOBJECT_API UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool ExactClass = false, bool AnyPackage = false, EObjectFlags ExclusiveFlags = RF_NoFlags, EInternalObjectFlags ExclusiveInternalFlags = EInternalObjectFlags::None);

template <class T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool ExactClass = false)
{
	return (T*)StaticFindObject(T::StaticClass(), Outer, Name, ExactClass);
}

template <class T>
T* FindObjectChecked(UObject* Outer, const TCHAR* Name, bool ExactClass = false)
{
	return (T*)StaticFindObjectChecked(T::StaticClass(), Outer, Name, ExactClass);
}

template <class T>
T* FindObjectSafe(UObject* Outer, const TCHAR* Name, bool ExactClass = false)
{
	return (T*)StaticFindObjectSafe(T::StaticClass(), Outer, Name, ExactClass);
}

template <class T>
T* FindObjectFast(UObject* Outer, FName Name, bool ExactClass = false, bool AnyPackage = false, EObjectFlags ExclusiveFlags = RF_NoFlags)
{
	return (T*)StaticFindObjectFast(T::StaticClass(), Outer, Name, ExactClass, AnyPackage, ExclusiveFlags);
}

/**
 * Finds an object by path, or asks the package loader (see SetPackageLoader) to load it. Logs a warning and returns
 * null when neither has it (no warning with LOAD_NoWarn or LOAD_Quiet).
 */
COREUOBJECT_API UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None, class UPackageMap* Sandbox = nullptr, bool bAllowObjectReconciliation = true, const class FLinkerInstancingContext* InstancingContext = nullptr);
COREUOBJECT_API UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None, class UPackageMap* Sandbox = nullptr);

template <class T>
T* LoadObject(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None, class UPackageMap* Sandbox = nullptr)
{
	return (T*)StaticLoadObject(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox);
}

template <class T>
UClass* LoadClass(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None, class UPackageMap* Sandbox = nullptr)
{
	return StaticLoadClass(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox);
}

/**
 * Where objects that are not in memory come from: the asset layer registers a loader that reads a package and
 * returns the object at ObjectPath (or null). Until one is registered, loading finds only objects in memory.
 */
typedef TFunction<UObject*(UClass* Class, const FString& ObjectPath, uint32 LoadFlags)> FPackageLoaderFunction;
COREUOBJECT_API void SetPackageLoader(FPackageLoaderFunction Loader);

/**
 * How packages reach their files: the asset layer registers a saver that writes Package (Base being its asset, or
 * null, and TopLevelFlags the flags of the package's other objects that are saved with what they reference) to
 * Filename and returns false with the reason when it could not. UPackage::SavePackage goes through it.
 */
typedef TFunction<bool(UPackage* Package, UObject* Base, EObjectFlags TopLevelFlags, const FString& Filename, uint32 SaveFlags, FString& OutError)> FPackageSaverFunction;
STANDIN_TEST_HOOK COREUOBJECT_API void SetPackageSaver(FPackageSaverFunction Saver);

/** Makes (or finds) the top-level package of the given name, e.g. "/Game/Maps/Stage". */
COREUOBJECT_API UPackage* CreatePackage(const TCHAR* PackageName);
COREUOBJECT_API UPackage* CreatePackage(UObject* InOuter, const TCHAR* PackageName);
COREUOBJECT_API UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName);
COREUOBJECT_API UPackage* LoadPackage(UPackage* InOuter, const TCHAR* InLongPackageName, uint32 LoadFlags, class FArchive* InReaderOverride = nullptr, const class FLinkerInstancingContext* InstancingContext = nullptr);

/** Copies an object with its reflected properties; subobjects inside it are copied too and references remapped. */
COREUOBJECT_API UObject* StaticDuplicateObject(UObject const* SourceObject, UObject* DestOuter, const FName DestName = NAME_None, EObjectFlags FlagMask = RF_AllFlags, UClass* DestClass = nullptr);

template <class T>
T* DuplicateObject(T const* SourceObject, UObject* Outer, const FName Name = NAME_None)
{
	if (SourceObject == nullptr)
	{
		return nullptr;
	}
	if (Outer == nullptr || Outer == (UObject*)ANY_PACKAGE)
	{
		Outer = (UObject*)GetTransientPackage();
	}
	return (T*)StaticDuplicateObject((const UObject*)SourceObject, Outer, Name);
}

// Iterating objects

COREUOBJECT_API void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses = true, EObjectFlags ExcludeFlags = RF_ClassDefaultObject, EInternalObjectFlags ExclusionInternalFlags = EInternalObjectFlags::None);
COREUOBJECT_API void ForEachObjectOfClass(const UClass* ClassToLookFor, TFunctionRef<void(UObject*)> Operation, bool bIncludeDerivedClasses = true, EObjectFlags ExcludeFlags = RF_ClassDefaultObject, EInternalObjectFlags ExclusionInternalFlags = EInternalObjectFlags::None);
COREUOBJECT_API void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects = true, EObjectFlags ExclusionFlags = RF_NoFlags, EInternalObjectFlags ExclusionInternalFlags = EInternalObjectFlags::None);
COREUOBJECT_API void ForEachObjectWithOuter(const UObject* Outer, TFunctionRef<void(UObject*)> Operation, bool bIncludeNestedObjects = true, EObjectFlags ExclusionFlags = RF_NoFlags, EInternalObjectFlags ExclusionInternalFlags = EInternalObjectFlags::None);
/** Every class derived from ClassToLookFor (only direct children unless bRecursive). */
COREUOBJECT_API void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive = true);

// Types compiled into modules

/**
 * Makes the classes, structs and enums of every module loaded so far (the generated code lists them when its
 * library loads), then their class default objects, whose configuration is read then. The module manager calls
 * this after it loaded a module; lookups by name and class iteration make the types (not the defaults) on demand.
 */
COREUOBJECT_API void ProcessNewlyLoadedUObjects(FName Package = NAME_None, bool bCanProcessNewlyLoadedObjects = true);
/** Makes the types of every loaded module (without their default objects). */
COREUOBJECT_API void UClassRegisterAllCompiledInClasses();

// Garbage collection

/**
 * Mark and sweep: keeps what the root set, class default objects, types, rooted packages, FGCObject referencers and
 * objects with KeepFlags reach through reflected object properties, AddReferencedObjects and outers; everything else
 * gets BeginDestroy and FinishDestroy and is deleted, and weak pointers to it lapse. Objects marked pending kill are
 * not kept by references. Game thread only. While an FGCScopeGuard is held on another thread, this waits for it;
 * when this thread holds one, the collection is skipped (logged).
 */
COREUOBJECT_API void CollectGarbage(EObjectFlags KeepFlags = RF_NoFlags, bool bPerformFullPurge = true);
/**
 * The stand-in's own: a process of the engine runs one engine, a test process several one after another. When one
 * has ended, every class lets go of its default object (the next collection sweeps it, unless something still holds
 * it) and makes a new one when its module loads again, as a new process would: what one engine's run changed in a
 * class default object, or read into it from its project's config, never reaches the next. The names made up for new
 * objects of each class count from 0 again too.
 */
STANDIN_TEST_HOOK COREUOBJECT_API void StandInForgetClassDefaultObjects();
/** Collects unless a guard is held anywhere; returns whether it collected. */
COREUOBJECT_API bool TryCollectGarbage(EObjectFlags KeepFlags = RF_NoFlags, bool bPerformFullPurge = true);
COREUOBJECT_API bool IsGarbageCollecting();
COREUOBJECT_API bool IsGarbageCollectionLocked();
/** How many collections have run; tests and tools read it. */
STANDIN_TEST_HOOK COREUOBJECT_API int32 GetGarbageCollectionCount();
/** Number of living objects. */
STANDIN_TEST_HOOK COREUOBJECT_API int32 GetNumObjects();

/** Keeps one object alive while in scope (an FGCObject that reports it). */
template <class T>
class TGCObjectScopeGuard;

// Calling functions by name

/**
 * Calls Function on Object with parameters given as text (keyed by parameter name, read with ImportText; missing
 * ones take the function's default values, or the type's default). On success, OutReturnValue holds the return
 * value and OutParams the out parameters as text. Returns false with OutError filled for an unknown parameter, a
 * value that cannot be read, or a missing object.
 */
STANDIN_TEST_HOOK COREUOBJECT_API bool CallFunctionWithTextParameters(UObject* Object, UFunction* Function, const TMap<FString, FString>& Parameters, FString* OutReturnValue = nullptr, TMap<FString, FString>* OutParams = nullptr, FString* OutError = nullptr);

/** Engine-wide hooks of the object system. */
struct COREUOBJECT_API FCoreUObjectDelegates
{
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnObjectPropertyChanged, UObject*, struct FPropertyChangedEvent&);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnPreObjectPropertyChanged, UObject*);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnObjectModified, UObject*);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnAssetLoaded, UObject*);
	DECLARE_MULTICAST_DELEGATE_OneParam(FPreLoadMapDelegate, const FString& /*MapName*/);
	DECLARE_MULTICAST_DELEGATE_OneParam(FPostLoadMapDelegate, UWorld* /*LoadedWorld*/);

	/** After a property changed through the editor's paths (PostEditChangeProperty). */
	static FOnObjectPropertyChanged OnObjectPropertyChanged;
	static FOnPreObjectPropertyChanged OnPreObjectPropertyChanged;
	/** When Modify is called on an object. */
	static FOnObjectModified OnObjectModified;
	static FOnAssetLoaded OnAssetLoaded;
	/** Before a map is loaded by travel (UEngine::LoadMap). */
	static FPreLoadMapDelegate PreLoadMap;
	/** After a map loaded by travel has begun play; the world is null when the load failed. */
	static FPostLoadMapDelegate PostLoadMapWithWorld;

	static FSimpleMulticastDelegate& GetPreGarbageCollectDelegate();
	static FSimpleMulticastDelegate& GetPostGarbageCollect();
};
