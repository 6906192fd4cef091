/*
 * Implements the global object functions: starting the object system and its transient package,
 * constructing objects, finding them by name or path, loading and saving through registered loader
 * and saver functions, packages, deep duplication and iteration. StaticConstructObject_Internal
 * and StaticFindObject call EnsureStarted first. Lookups go through FUObjectHashTables and
 * FUObjectArray under GetObjectsLock. Paths are normalized by CleanObjectPath before use.
 * StaticLoadObject and LoadPackage always try a find before calling the loader.
 */
#include "UObject/UObjectGlobals.h"
#include "UObject/Class.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "UObjectInternal.h"
#include <algorithm>

DEFINE_LOG_CATEGORY(LogUObjectGlobals);
DEFINE_LOG_CATEGORY(LogObj);
DEFINE_LOG_CATEGORY(LogGarbage);
DEFINE_LOG_CATEGORY(LogClass);

// While set, StaticFindObjectSafe returns null instead of searching.
bool GIsSavingPackage = false;

FCoreUObjectDelegates::FOnObjectPropertyChanged FCoreUObjectDelegates::OnObjectPropertyChanged;
FCoreUObjectDelegates::FOnPreObjectPropertyChanged FCoreUObjectDelegates::OnPreObjectPropertyChanged;
FCoreUObjectDelegates::FOnObjectModified FCoreUObjectDelegates::OnObjectModified;
FCoreUObjectDelegates::FOnAssetLoaded FCoreUObjectDelegates::OnAssetLoaded;
FCoreUObjectDelegates::FPreLoadMapDelegate FCoreUObjectDelegates::PreLoadMap;
FCoreUObjectDelegates::FPostLoadMapDelegate FCoreUObjectDelegates::PostLoadMapWithWorld;

FSimpleMulticastDelegate& FCoreUObjectDelegates::GetPreGarbageCollectDelegate()
{
	// Made on first call and never deleted, so it can still be reached late in process exit.
	static FSimpleMulticastDelegate* Delegate = new FSimpleMulticastDelegate();
	return *Delegate;
}

FSimpleMulticastDelegate& FCoreUObjectDelegates::GetPostGarbageCollect()
{
	static FSimpleMulticastDelegate* Delegate = new FSimpleMulticastDelegate();
	return *Delegate;
}

namespace
{
	// Set once by EnsureStarted and never cleared.
	bool GObjectSystemStarted = false;
	UPackage* GTransientPackage = nullptr;

	FPackageLoaderFunction& GetPackageLoader()
	{
		// Empty until SetPackageLoader is called; every caller here tests it before calling it.
		static FPackageLoaderFunction* Loader = new FPackageLoaderFunction();
		return *Loader;
	}

	FPackageSaverFunction& GetPackageSaver()
	{
		static FPackageSaverFunction* Saver = new FPackageSaverFunction();
		return *Saver;
	}

	bool MatchesClass(const UObject* Object, const UClass* Class, bool bExactClass)
	{
		// A null Class matches any object; otherwise bExactClass chooses between the exact class
		// and IsA.
		if (Class == nullptr)
		{
			return true;
		}
		return bExactClass ? Object->GetClass() == Class : Object->IsA(Class);
	}
}

FString UObjectInternal::CleanObjectPath(const FString& InPath)
{
	// Strips whitespace, then outer double quotes, then a Class'...' wrapper, then double quotes
	// again. Example: " Texture2D'/Game/T.T' " gives /Game/T.T. A string that starts with a single
	// quote keeps it, because Quote must be above 0.
	FString Path = InPath.TrimStartAndEnd();
	if (Path.Len() >= 2 && Path[0] == TEXT('"') && Path[Path.Len() - 1] == TEXT('"'))
	{
		Path = Path.Mid(1, Path.Len() - 2);
	}
	int32 Quote = INDEX_NONE;
	if (Path.FindChar(TEXT('\''), Quote) && Quote > 0 && Path[Path.Len() - 1] == TEXT('\''))
	{
		Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
	}
	if (Path.Len() >= 2 && Path[0] == TEXT('"') && Path[Path.Len() - 1] == TEXT('"'))
	{
		Path = Path.Mid(1, Path.Len() - 2);
	}
	return Path;
}

bool UObjectInitialized()
{
	return GObjectSystemStarted;
}

void UObjectInternal::EnsureStarted()
{
	if (GObjectSystemStarted)
	{
		return;
	}
	// Checked again under the lock so two threads cannot both start the system.
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	if (GObjectSystemStarted)
	{
		return;
	}
	// Set before the classes and package are made, so the CreatePackage call below, which calls
	// EnsureStarted itself, returns at once instead of recursing.
	GObjectSystemStarted = true;
	UObject::StaticClass();
	UClass::StaticClass();
	UPackage::StaticClass();
	GTransientPackage = CreatePackage(TEXT("/Engine/Transient"));
	GTransientPackage->SetFlags(RF_Transient);
	// Rooted so the transient package is never collected.
	GTransientPackage->AddToRoot();
}

UPackage* GetTransientPackage()
{
	UObjectInternal::EnsureStarted();
	return GTransientPackage;
}

// Construction

bool CheckNewObjectClass(const UClass* Class, const UClass* Expected)
{
	// A null class fails; otherwise the class must be Expected or derive from it.
	if (Class == nullptr)
	{
		UE_LOG(LogUObjectGlobals, Error, TEXT("NewObject with a null class (expected a %s)"), *GetNameSafe(Expected));
		return false;
	}
	if (!Class->IsChildOf(Expected))
	{
		UE_LOG(LogUObjectGlobals, Error, TEXT("NewObject: class %s is not a %s"), *Class->GetName(), *GetNameSafe(Expected));
		return false;
	}
	return true;
}

UObject* UObjectInternal::RunConstructor(FObjectInitializer& Initializer, ClassConstructorType Constructor)
{
	// The result is whatever object the constructor set on the initializer, possibly null, which
	// the caller reports.
	Constructor(Initializer);
	return Initializer.GetObj();
}

UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params)
{
	UObjectInternal::EnsureStarted();
	UClass* Class = const_cast<UClass*>(Params.Class);
	if (Class == nullptr)
	{
		UE_LOG(LogUObjectGlobals, Error, TEXT("Cannot make an object without a class"));
		return nullptr;
	}
	const bool bIsCDO = (Params.SetFlags & RF_ClassDefaultObject) != 0;
	// Only non-CDO construction is refused for abstract classes, so class default objects of
	// abstract classes can still be made.
	if (Class->HasAnyClassFlags(CLASS_Abstract) && !bIsCDO)
	{
		UE_LOG(LogUObjectGlobals, Error, TEXT("Cannot make an object of class %s: the class is abstract"), *Class->GetName());
		return nullptr;
	}
	if (Class->ClassConstructor == nullptr)
	{
		UE_LOG(LogUObjectGlobals, Error, TEXT("Cannot make an object of class %s: the class has no constructor the object system can call"), *Class->GetName());
		return nullptr;
	}
	UObject* Outer = Params.Outer;
	// ANY_PACKAGE is a wildcard for lookups, not an outer an object can live in.
	if (Outer == (UObject*)ANY_PACKAGE)
	{
		UE_LOG(LogUObjectGlobals, Error, TEXT("Cannot make an object of class %s inside ANY_PACKAGE"), *Class->GetName());
		return nullptr;
	}
	// Only packages may have no outer; anything else given none goes into the transient package.
	if (Outer == nullptr && !Class->IsChildOf(UPackage::StaticClass()))
	{
		Outer = GetTransientPackage();
	}

	// Objects made off the game thread must not be collected half-built.
	TUniquePtr<FGCScopeGuard> GCGuard;
	if (!IsInGameThread())
	{
		GCGuard = MakeUnique<FGCScopeGuard>();
	}

	// New objects copy config values from the class default object, so make it first.
	UObject* ClassDefaults = (!bIsCDO && Class->HasAnyClassFlags(CLASS_Config)) ? Class->GetDefaultObject(true) : nullptr;

	// Held from the name check through the constructor, so no other thread can take the same name
	// in between. It is released before the copies, LoadConfig and PostInitProperties.
	std::unique_lock<std::recursive_mutex> Lock(GetObjectsLock());
	FName Name = Params.Name;
	if (Name.IsNone())
	{
		// Example: an unnamed object of class Door whose ClassUnique counter is at 0, in an outer
		// that already holds Door_0, gets Door_1.
		Name = MakeUniqueObjectName(Outer, Class);
	}
	else if (UObject* Existing = FUObjectHashTables::Get().FindInOuter(Outer, Name))
	{
		if (Existing->GetClass() != Class)
		{
			UE_LOG(LogUObjectGlobals, Error, TEXT("Cannot make %s %s.%s: an object of class %s already has that name"), *Class->GetName(), *GetPathNameSafe(Outer), *Name.ToString(), *Existing->GetClass()->GetName());
			return nullptr;
		}
		// Replacing an object of the same class: the old one moves aside and goes with the next collection.
		UE_LOG(LogUObjectGlobals, Log, TEXT("Replacing %s with a new object of the same name"), *Existing->GetPathName());
		// The old object gets a unique name such as Door_Replaced_N and no redirector, which frees
		// Name in Outer before the new object registers.
		Existing->Rename(*MakeUniqueObjectName(Outer, Class, FName(*(Name.ToString() + TEXT("_Replaced")))).ToString(), nullptr, REN_DontCreateRedirectors);
		// A rooted object is only renamed and stays alive.
		if (!Existing->IsRooted())
		{
			Existing->MarkPendingKill();
		}
	}

	FObjectInitializer Initializer;
	// Only flag bits inside RF_AllFlags reach the initializer.
	FObjectInitializerAccess::Setup(Initializer, Class, Outer, Name, (EObjectFlags)(Params.SetFlags & RF_AllFlags));
	FObjectInitializerAccess::SetTemplate(Initializer, Params.Template, Params.bCopyTransientsFromClassDefaults);
	UObject* Object = UObjectInternal::RunConstructor(Initializer, Class->ClassConstructor);
	Lock.unlock();
	if (Object == nullptr)
	{
		UE_LOG(LogUObjectGlobals, Error, TEXT("The constructor of %s made no object"), *Class->GetName());
		return nullptr;
	}
	if (Params.InternalSetFlags != EInternalObjectFlags::None)
	{
		Object->SetInternalFlags(Params.InternalSetFlags);
	}

	// A template takes precedence: config values from the class defaults are copied only when
	// there is no template.
	if (Params.Template)
	{
		UObjectInternal::CopyPropertiesForTemplate(Class, Object, Params.Template, Params.bCopyTransientsFromClassDefaults);
	}
	else if (ClassDefaults && ClassDefaults != Object && Class->HasAnyClassFlags(CLASS_Config))
	{
		UObjectInternal::CopyConfigProperties(Class, Object, ClassDefaults);
	}
	// A config class's default object reads its config here, and later instances copy those values
	// from it.
	if (bIsCDO && Class->HasAnyClassFlags(CLASS_Config))
	{
		Object->LoadConfig();
	}
	// Runs last, after flags, template or config values are all in place.
	Object->PostInitProperties();
	return Object;
}

UObject* GetDefaultObjectOfClassChecked(UClass* Class, UClass* Expected)
{
	// A null class or one outside Expected returns null with an error instead of a default object.
	if (Class == nullptr || !Class->IsChildOf(Expected))
	{
		UE_LOG(LogUObjectGlobals, Error, TEXT("GetDefault: class %s is not a %s"), *GetNameSafe(Class), *GetNameSafe(Expected));
		return nullptr;
	}
	return Class->GetDefaultObject();
}

FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	const FString Base = BaseName.IsNone() ? (Class ? Class->GetName() : FString(TEXT("Object"))) : BaseName.ToString();
	UClass* MutableClass = const_cast<UClass*>(Class);
	int32 LocalCounter = 0;
	for (;;)
	{
		// The class's ClassUnique counter is shared by all outers, so numbers used elsewhere are
		// skipped. Without a class a local counter from 0 is used. Example: base Door with the
		// counter at 3 tries Door_3, then Door_4 if that is taken.
		const int32 Number = MutableClass ? MutableClass->ClassUnique++ : LocalCounter++;
		const FName Candidate(*FString::Printf(TEXT("%s_%d"), *Base, Number));
		if (FUObjectHashTables::Get().FindInOuter(Outer, Candidate) == nullptr)
		{
			return Candidate;
		}
	}
}

// Finding

UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool ExactClass, bool AnyPackage, EObjectFlags ExclusiveFlags, EInternalObjectFlags ExclusiveInternalFlags)
{
	// None never names a findable object.
	if (InName.IsNone())
	{
		return nullptr;
	}
	// Unreachable objects are always excluded, whatever the caller asks.
	const EInternalObjectFlags Excluded = ExclusiveInternalFlags | EInternalObjectFlags::Unreachable;
	auto Accept = [&](UObject* Object) {
		return Object && MatchesClass(Object, Class, ExactClass) && !Object->HasAnyFlags(ExclusiveFlags) && !Object->HasAnyInternalFlags(Excluded);
	};
	if (AnyPackage || InOuter == (UObject*)ANY_PACKAGE)
	{
		TArray<UObject*> Candidates;
		FUObjectHashTables::Get().FindByName(InName, Candidates);
		// Sorted by unique ID so the same candidate wins each time. The first accepted one whose
		// outer is null or a package is returned, so only top-level objects and objects directly
		// inside packages match.
		Candidates.Sort([](const UObject& A, const UObject& B) { return A.GetUniqueID() < B.GetUniqueID(); });
		for (UObject* Candidate : Candidates)
		{
			UObject* CandidateOuter = Candidate->GetOuter();
			if (Accept(Candidate) && (CandidateOuter == nullptr || CandidateOuter->IsA(UPackage::StaticClass())))
			{
				return Candidate;
			}
		}
		return nullptr;
	}
	// With a real outer, only the direct child with this name is checked.
	UObject* Found = FUObjectHashTables::Get().FindInOuter(InOuter, InName);
	return Accept(Found) ? Found : nullptr;
}

UObject* UObjectInternal::ResolvePath(const FString& InPath, UObject* RelativeTo)
{
	FString Path = CleanObjectPath(InPath);
	if (Path.IsEmpty() || Path == TEXT("None"))
	{
		return nullptr;
	}
	// Split "Package.Object:Sub.Sub" into its names; the package name itself holds no '.' or ':'.
	TArray<FString> Parts;
	FString Current;
	for (int32 Index = 0; Index < Path.Len(); ++Index)
	{
		const TCHAR Char = Path[Index];
		if (Char == TEXT('.') || Char == TEXT(':'))
		{
			Parts.Add(Current);
			Current.Empty();
		}
		else
		{
			Current.AppendChar(Char);
		}
	}
	Parts.Add(Current);
	UObject* Object = RelativeTo;
	for (const FString& Part : Parts)
	{
		if (Part.IsEmpty())
		{
			// An empty part, as in "A..B" or a trailing '.', fails the whole path.
			return nullptr;
		}
		Object = FUObjectHashTables::Get().FindInOuter(Object, FName(*Part));
		// A missing or unreachable object anywhere along the path fails the lookup.
		if (Object == nullptr || Object->IsUnreachable())
		{
			return nullptr;
		}
	}
	return Object;
}

UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass)
{
	if (Name == nullptr || *Name == 0)
	{
		return nullptr;
	}
	UObjectInternal::EnsureStarted();
	// These run before every lookup so the tables are filled before they are read.
	UClassRegisterAllCompiledInClasses();
	UObjectInternal::MakeForgottenClassDefaultObjects();
	const FString Path = UObjectInternal::CleanObjectPath(FString(Name));
	if (Path.IsEmpty() || Path == TEXT("None"))
	{
		return nullptr;
	}
	// Example: "/Game/A" and "Pkg.Door" count as paths, while "Door" is a plain name.
	const bool bIsPath = Path.Contains(TEXT(".")) || Path.Contains(TEXT(":")) || Path.StartsWith(TEXT("/"));
	UObject* Found = nullptr;
	if (InOuter == (UObject*)ANY_PACKAGE)
	{
		// ANY_PACKAGE with a plain name searches every package by name; a path is resolved from
		// the top level.
		Found = bIsPath ? UObjectInternal::ResolvePath(Path, nullptr) : StaticFindObjectFast(Class, nullptr, FName(*Path), ExactClass, true);
	}
	else if (bIsPath || InOuter == nullptr)
	{
		// A null outer treats even a plain name as a path from the top level, so "Door" then finds
		// only a top-level object named Door.
		Found = UObjectInternal::ResolvePath(Path, InOuter);
	}
	else
	{
		Found = StaticFindObjectFast(Class, InOuter, FName(*Path), ExactClass);
	}
	// The class filter is applied again because ResolvePath ignores the class.
	return Found && MatchesClass(Found, Class, ExactClass) ? Found : nullptr;
}

UObject* StaticFindObjectChecked(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass)
{
	UObject* Result = StaticFindObject(Class, InOuter, Name, ExactClass);
	// Asserts when nothing is found, so callers never receive null.
	checkf(Result != nullptr, TEXT("Failed to find object '%s %s'"), *GetNameSafe(Class), Name);
	return Result;
}

UObject* StaticFindObjectSafe(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass)
{
	if (GIsSavingPackage || IsGarbageCollecting())
	{
		// Returns null during saving or garbage collection instead of searching.
		return nullptr;
	}
	return StaticFindObject(Class, InOuter, Name, ExactClass);
}

// Loading

void SetPackageLoader(FPackageLoaderFunction Loader)
{
	GetPackageLoader() = MoveTemp(Loader);
}

void SetPackageSaver(FPackageSaverFunction Saver)
{
	GetPackageSaver() = MoveTemp(Saver);
}

bool UPackage::SavePackage(UPackage* InOuter, UObject* Base, EObjectFlags TopLevelFlags, const TCHAR* Filename, FOutputDevice* Error, FLinkerNull* Conform, bool bForceByteSwapping, bool bWarnOfLongFilename, uint32 SaveFlags, const ITargetPlatform* TargetPlatform, const FDateTime& FinalTimeStamp, bool bSlowTask)
{
	FString Reason;
	// Checks in order: a package is given, Base lies inside it, a saver is registered, and then
	// the saver itself, which fills Reason when it fails.
	if (InOuter == nullptr)
	{
		Reason = TEXT("no package");
	}
	else if (Base != nullptr && Base->GetOutermost() != InOuter)
	{
		Reason = FString::Printf(TEXT("%s is not in the package %s"), *Base->GetPathName(), *InOuter->GetName());
	}
	else if (!GetPackageSaver())
	{
		Reason = TEXT("no package saver is registered");
	}
	else if (GetPackageSaver()(InOuter, Base, TopLevelFlags, Filename ? FString(Filename) : FString(), SaveFlags, Reason))
	{
		return true;
	}
	// SAVE_NoError silences the message but not the false result.
	if (Error && !(SaveFlags & SAVE_NoError))
	{
		Error->Logf(ELogVerbosity::Warning, TEXT("Can't save %s: %s"), Filename ? Filename : TEXT(""), *Reason);
	}
	return false;
}

UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* InName, const TCHAR* Filename, uint32 LoadFlags, UPackageMap* Sandbox, bool bAllowObjectReconciliation, const FLinkerInstancingContext* InstancingContext)
{
	const FString Name = UObjectInternal::CleanObjectPath(FString(InName ? InName : TEXT("")));
	if (Name.IsEmpty() || Name == TEXT("None"))
	{
		return nullptr;
	}
	// A find comes first, so the loader runs only for objects not already in memory.
	UObject* Result = StaticFindObject(Class, InOuter, *Name);
	if (Result == nullptr && GetPackageLoader())
	{
		// Example: outer /Game/A with name B gives /Game/A.B; with no outer or ANY_PACKAGE the
		// name is passed as is.
		const FString FullPath = (InOuter && InOuter != (UObject*)ANY_PACKAGE) ? InOuter->GetPathName() + TEXT(".") + Name : Name;
		Result = GetPackageLoader()(Class, FullPath, LoadFlags);
		// A loaded object of the wrong class is discarded with a warning.
		if (Result && Class && !Result->IsA(Class))
		{
			UE_LOG(LogUObjectGlobals, Warning, TEXT("Loaded %s but it is not a %s"), *Result->GetFullName(), *Class->GetName());
			Result = nullptr;
		}
	}
	// LOAD_NoWarn or LOAD_Quiet silences the failure warning.
	if (Result == nullptr && !(LoadFlags & (LOAD_NoWarn | LOAD_Quiet)))
	{
		UE_LOG(LogUObjectGlobals, Warning, TEXT("Failed to find object '%s %s'"), Class ? *Class->GetName() : TEXT("Object"), *Name);
	}
	return Result;
}

UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags, UPackageMap* Sandbox)
{
	// Loading with the UClass class filter means a non-null result is a class; it is then rejected
	// if it is not a child of BaseClass.
	UClass* Class = (UClass*)StaticLoadObject(UClass::StaticClass(), InOuter, Name, Filename, LoadFlags, Sandbox);
	if (Class && BaseClass && !Class->IsChildOf(BaseClass))
	{
		UE_LOG(LogUObjectGlobals, Error, TEXT("LoadClass: %s is not a child class of %s"), *Class->GetPathName(), *BaseClass->GetName());
		return nullptr;
	}
	return Class;
}

// Packages

UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName)
{
	if (PackageName == nullptr || *PackageName == 0)
	{
		return nullptr;
	}
	// The name is looked up whole, not split at dots, among objects whose outer is InOuter;
	// ANY_PACKAGE means the top level.
	UObject* Found = FUObjectHashTables::Get().FindInOuter(InOuter == (UObject*)ANY_PACKAGE ? nullptr : InOuter, FName(PackageName));
	return Found && Found->IsA(UPackage::StaticClass()) && !Found->IsUnreachable() ? (UPackage*)Found : nullptr;
}

UPackage* CreatePackage(UObject* InOuter, const TCHAR* PackageName)
{
	if (PackageName == nullptr || *PackageName == 0)
	{
		UE_LOG(LogUObjectGlobals, Error, TEXT("CreatePackage needs a name"));
		return nullptr;
	}
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	// Starting the object system, or making the package class, may make this very package (the object system's
	// own), so look for it only after both.
	UObjectInternal::EnsureStarted();
	UClass* PackageClass = UPackage::StaticClass();
	// An existing package with this name is returned instead of making a second one.
	if (UPackage* Existing = FindPackage(InOuter, PackageName))
	{
		return Existing;
	}
	FStaticConstructObjectParameters Params(PackageClass);
	Params.Outer = InOuter;
	Params.Name = FName(PackageName);
	Params.SetFlags = RF_Public;
	return (UPackage*)StaticConstructObject_Internal(Params);
}

UPackage* CreatePackage(const TCHAR* PackageName)
{
	return CreatePackage(nullptr, PackageName);
}

UPackage* LoadPackage(UPackage* InOuter, const TCHAR* InLongPackageName, uint32 LoadFlags, FArchive* InReaderOverride, const FLinkerInstancingContext* InstancingContext)
{
	if (UPackage* Existing = FindPackage(InOuter, InLongPackageName))
	{
		return Existing;
	}
	if (GetPackageLoader())
	{
		UObject* Loaded = GetPackageLoader()(UPackage::StaticClass(), FString(InLongPackageName), LoadFlags);
		// A loader result that is not a package gives that object's outermost package instead.
		if (UPackage* Package = Cast<UPackage>(Loaded))
		{
			return Package;
		}
		if (Loaded)
		{
			return Loaded->GetOutermost();
		}
	}
	if (!(LoadFlags & (LOAD_NoWarn | LOAD_Quiet)))
	{
		UE_LOG(LogUObjectGlobals, Warning, TEXT("Failed to load package '%s'"), InLongPackageName);
	}
	return nullptr;
}

UPackage::FOnPackageDirtyStateChanged UPackage::PackageDirtyStateChangedEvent;
UPackage::FOnPackageMarkedDirty UPackage::PackageMarkedDirtyEvent;

void UPackage::SetDirtyFlag(bool bIsDirty)
{
	// The event fires only when the flag actually changes.
	if (bDirty != bIsDirty)
	{
		bDirty = bIsDirty;
		PackageDirtyStateChangedEvent.Broadcast(this, bIsDirty);
	}
}

bool UPackage::MarkPackageDirty()
{
	// The transient package, packages flagged transient and /Script/ packages are never marked
	// dirty.
	if (this == GetTransientPackage() || HasAnyFlags(RF_Transient) || GetName().StartsWith(TEXT("/Script/")))
	{
		return false;
	}
	const bool bWasDirty = bDirty;
	SetDirtyFlag(true);
	// Fires on each successful call, with whether the package was already dirty, while
	// SetDirtyFlag's event fires only on a change.
	PackageMarkedDirtyEvent.Broadcast(this, bWasDirty);
	return true;
}

// Duplication

namespace
{
	/** Rewrites references from source objects to their copies. */
	class FDuplicateReferenceFixer : public FReferenceCollector
	{
	public:
		explicit FDuplicateReferenceFixer(const TMap<UObject*, UObject*>& InMap)
			: Map(InMap)
		{
		}
		void HandleObjectReference(UObject*& InObject, const UObject* InReferencingObject, const FProperty* InReferencingProperty) override
		{
			// References to a source object in Map are switched to its copy; null and all other
			// references are left as they are.
			if (UObject* const* Replacement = InObject ? Map.Find(InObject) : nullptr)
			{
				InObject = *Replacement;
			}
		}

	private:
		// Held by reference, so the map must outlive the fixer.
		const TMap<UObject*, UObject*>& Map;
	};

	void GatherSubobjects(UObject* Source, TArray<UObject*>& OutSubobjects)
	{
		TArray<UObject*> Direct;
		GetObjectsWithOuter(Source, Direct, false);
		for (UObject* Child : Direct)
		{
			// Depth-first, with each object listed before its contents. Pending-kill and
			// unreachable objects are skipped together with everything inside them.
			if (!Child->IsPendingKillOrUnreachable())
			{
				OutSubobjects.Add(Child);
				GatherSubobjects(Child, OutSubobjects);
			}
		}
	}
}

UObject* StaticDuplicateObject(UObject const* SourceObject, UObject* DestOuter, const FName DestName, EObjectFlags FlagMask, UClass* DestClass)
{
	if (SourceObject == nullptr)
	{
		return nullptr;
	}
	UObject* Source = const_cast<UObject*>(SourceObject);
	UClass* Class = DestClass ? DestClass : Source->GetClass();
	// Default-object, archetype, root-set and destruction flags are never passed on to the copy.
	const EObjectFlags CopiedFlags = (EObjectFlags)(Source->GetFlags() & FlagMask & ~(RF_ClassDefaultObject | RF_ArchetypeObject | RF_MarkAsRootSet | RF_BeginDestroyed | RF_FinishDestroyed));

	FStaticConstructObjectParameters Params(Class);
	Params.Outer = DestOuter;
	Params.Name = DestName;
	Params.SetFlags = CopiedFlags;
	UObject* Duplicate = StaticConstructObject_Internal(Params);
	if (Duplicate == nullptr)
	{
		return nullptr;
	}

	// Subobjects of the source are copied too; those the constructor made already are reused by name.
	TMap<UObject*, UObject*> Copies;
	Copies.Add(Source, Duplicate);
	TArray<UObject*> Subobjects;
	GatherSubobjects(Source, Subobjects);
	for (UObject* Subobject : Subobjects)
	{
		// GatherSubobjects lists outers before their contents, so a missing outer copy means that
		// copy failed, and the subobject is skipped.
		UObject* CopyOuter = Copies.FindRef(Subobject->GetOuter());
		if (CopyOuter == nullptr)
		{
			continue;
		}
		// Reuses a subobject the constructor already made under the same name, if it has the same
		// class.
		UObject* Copy = StaticFindObjectFast(nullptr, CopyOuter, Subobject->GetFName());
		if (Copy == nullptr || Copy->GetClass() != Subobject->GetClass())
		{
			FStaticConstructObjectParameters SubParams(Subobject->GetClass());
			SubParams.Outer = CopyOuter;
			SubParams.Name = Subobject->GetFName();
			SubParams.SetFlags = (EObjectFlags)(Subobject->GetFlags() & FlagMask & ~(RF_ClassDefaultObject | RF_ArchetypeObject | RF_BeginDestroyed | RF_FinishDestroyed));
			Copy = StaticConstructObject_Internal(SubParams);
		}
		if (Copy)
		{
			Copies.Add(Subobject, Copy);
		}
	}
	FDuplicateReferenceFixer Fixer(Copies);
	for (const TPair<UObject*, UObject*>& Pair : Copies)
	{
		// The loop walks the source class's properties, so values are copied only when the copy's
		// class is that class or derives from it; transient and duplicate-transient properties are
		// skipped.
		if (Pair.Value->GetClass() == Pair.Key->GetClass() || Pair.Value->IsA(Pair.Key->GetClass()))
		{
			for (TFieldIterator<FProperty> It(Pair.Key->GetClass()); It; ++It)
			{
				if (!It->HasAnyPropertyFlags(CPF_Transient | CPF_DuplicateTransient))
				{
					It->CopyCompleteValue_InContainer(Pair.Value, Pair.Key);
				}
			}
		}
		// Runs on every copy, so references to anything inside the source now point into the
		// duplicate, while references to outside objects stay shared.
		Fixer.AddPropertyReferences(Pair.Value->GetClass(), Pair.Value, Pair.Value);
	}
	for (const TPair<UObject*, UObject*>& Pair : Copies)
	{
		// Runs only after every copy is filled and repointed.
		Pair.Value->PostDuplicate(false);
	}
	return Duplicate;
}

void UObjectInternal::CopyConfigProperties(UClass* Class, UObject* Dest, const UObject* Source)
{
	for (TFieldIterator<FProperty> It(Class); It; ++It)
	{
		// Only config properties are copied.
		if (It->HasAnyPropertyFlags(CPF_Config))
		{
			It->CopyCompleteValue_InContainer(Dest, Source);
		}
	}
}

void UObjectInternal::CopyPropertiesForTemplate(UClass* Class, UObject* Dest, const UObject* Source, bool bCopyTransients)
{
	// The classes must lie on one line of inheritance. The properties of the more basic class are
	// copied, so a Derived object built from a Base template copies Base's properties.
	if (!Source->GetClass()->IsChildOf(Class) && !Class->IsChildOf(Source->GetClass()))
	{
		UE_LOG(LogUObjectGlobals, Warning, TEXT("Template %s is not related to class %s; its values are not copied"), *Source->GetFullName(), *Class->GetName());
		return;
	}
	const UClass* Shared = Source->GetClass()->IsChildOf(Class) ? Class : Source->GetClass();
	for (TFieldIterator<FProperty> It(Shared); It; ++It)
	{
		if (bCopyTransients || !It->HasAnyPropertyFlags(CPF_Transient))
		{
			It->CopyCompleteValue_InContainer(Dest, Source);
		}
	}
}

// Iterating

void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses, EObjectFlags ExcludeFlags, EInternalObjectFlags ExclusionInternalFlags)
{
	ForEachObjectOfClass(ClassToLookFor, [&Results](UObject* Object) { Results.Add(Object); }, bIncludeDerivedClasses, ExcludeFlags, ExclusionInternalFlags);
}

void ForEachObjectOfClass(const UClass* ClassToLookFor, TFunctionRef<void(UObject*)> Operation, bool bIncludeDerivedClasses, EObjectFlags ExcludeFlags, EInternalObjectFlags ExclusionInternalFlags)
{
	UClassRegisterAllCompiledInClasses();
	TArray<UObject*> Objects;
	// Works on a snapshot of all objects. The IsLiveObject test then skips any object removed from
	// the registry before its turn, including by Operation.
	FUObjectArray::Get().GetAllObjects(Objects);
	// Unreachable and pending-kill objects are always excluded.
	const EInternalObjectFlags Excluded = ExclusionInternalFlags | EInternalObjectFlags::Unreachable | EInternalObjectFlags::PendingKill;
	for (UObject* Object : Objects)
	{
		if (!FUObjectArray::Get().IsLiveObject(Object) || Object->HasAnyFlags(ExcludeFlags) || Object->HasAnyInternalFlags(Excluded))
		{
			continue;
		}
		if (ClassToLookFor == nullptr || (bIncludeDerivedClasses ? Object->IsA(ClassToLookFor) : Object->GetClass() == ClassToLookFor))
		{
			Operation(Object);
		}
	}
}

void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects, EObjectFlags ExclusionFlags, EInternalObjectFlags ExclusionInternalFlags)
{
	ForEachObjectWithOuter(Outer, [&Results](UObject* Object) { Results.Add(Object); }, bIncludeNestedObjects, ExclusionFlags, ExclusionInternalFlags);
}

void ForEachObjectWithOuter(const UObject* Outer, TFunctionRef<void(UObject*)> Operation, bool bIncludeNestedObjects, EObjectFlags ExclusionFlags, EInternalObjectFlags ExclusionInternalFlags)
{
	TArray<UObject*> Objects;
	if (Outer)
	{
		// Through the outer hash, as the engine finds them, at a cost of the objects inside Outer alone; in the object
		// array's order, as a walk of every object would find them.
		FUObjectHashTables::Get().FindWithOuter(Outer, bIncludeNestedObjects, Objects);
		Objects.Sort([](const UObject& A, const UObject& B) { return A.GetUniqueID() < B.GetUniqueID(); });
	}
	else
	{
		// With a null Outer every object is walked; without nesting, the test below then keeps
		// only objects with no outer.
		FUObjectArray::Get().GetAllObjects(Objects);
	}
	// Unlike ForEachObjectOfClass, pending-kill objects are excluded only if the caller's flags
	// say so.
	const EInternalObjectFlags Excluded = ExclusionInternalFlags | EInternalObjectFlags::Unreachable;
	for (UObject* Object : Objects)
	{
		if (!FUObjectArray::Get().IsLiveObject(Object) || Object->HasAnyFlags(ExclusionFlags) || Object->HasAnyInternalFlags(Excluded))
		{
			continue;
		}
		// Checked again per object, with Outer itself excluded in the nested case.
		if (bIncludeNestedObjects ? (Object != Outer && Object->IsIn(Outer)) : Object->GetOuter() == Outer)
		{
			Operation(Object);
		}
	}
}

void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive)
{
	UClassRegisterAllCompiledInClasses();
	TArray<UObject*> Classes;
	GetObjectsOfClass(UClass::StaticClass(), Classes, true, RF_NoFlags);
	for (UObject* Object : Classes)
	{
		UClass* Class = (UClass*)Object;
		// The class itself is never reported; results are appended without clearing Results.
		if (Class == ClassToLookFor)
		{
			continue;
		}
		// Recursive accepts subclasses at any depth; otherwise only direct subclasses are kept.
		if (bRecursive ? Class->IsChildOf(ClassToLookFor) : Class->GetSuperClass() == ClassToLookFor)
		{
			Results.Add(Class);
		}
	}
}

int32 GetNumObjects()
{
	// Counts filled slots in the object array, unreachable objects included.
	return FUObjectArray::Get().GetNumObjects();
}
