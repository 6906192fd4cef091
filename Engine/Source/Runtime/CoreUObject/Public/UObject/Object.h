#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/UObjectGlobals.h"

class UWorld;
class UPackage;
class UFunction;
class FProperty;
class FReferenceCollector;
class FOutputDevice;
class FConfigCacheIni;
class FLifetimeProperty;
class FArchive;
class ITargetPlatform;
struct FPropertyChangedEvent;
struct FPropertyChangedChainEvent;

/**
 * The base of every reflected class: a named object inside an outer, with a class, flags, reflection-driven
 * configuration, and a lifetime managed by the garbage collector.
 *
 * Objects are made with NewObject (never with new or on the stack): the object system hands each constructor its
 * name, outer, class and flags through the FObjectInitializer of the construction under way.
 */
class COREUOBJECT_API UObject
{
	STANDIN_DECLARE_CLASS(UObject, UObject)

public:
	UObject();
	explicit UObject(const FObjectInitializer& ObjectInitializer);
	virtual ~UObject();

	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;

	/**
	 * The object behind an interface pointer. Generated code overrides it in every class with an I-prefixed base;
	 * declaring it here keeps that override valid when the base is a plain C++ interface rather than a reflected one.
	 */
	virtual UObject* _getUObject() const { return const_cast<UObject*>(this); }

	// Identity

	UClass* GetClass() const { return ClassPrivate; }
	UObject* GetOuter() const { return OuterPrivate; }
	FName GetFName() const { return NamePrivate; }
	FString GetName() const;
	void GetName(FString& ResultString) const { ResultString = GetName(); }
	/** "Package.Object", with ":" before an object whose outer is itself inside a package's object. */
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	void GetPathName(const UObject* StopOuter, FString& ResultString) const { ResultString = GetPathName(StopOuter); }
	/** "ClassName PathName". */
	FString GetFullName(const UObject* StopOuter = nullptr) const;
	UPackage* GetOutermost() const;
	UPackage* GetPackage() const { return GetOutermost(); }
	UObject* GetOutermostObject() const;
	UObject* GetTypedOuter(UClass* Target) const;
	template <typename T>
	T* GetTypedOuter() const
	{
		return (T*)GetTypedOuter(T::StaticClass());
	}
	/** True when SomeOuter is one of this object's outers. */
	bool IsIn(const UObject* SomeOuter) const;
	/** Index in the global object array; unique among living objects. */
	uint32 GetUniqueID() const { return (uint32)InternalIndex; }

	// Class tests

	bool IsA(const UClass* SomeBase) const;
	template <typename T>
	bool IsA() const
	{
		return IsA(T::StaticClass());
	}
	/** True when the object's class implements the interface whose U-class is given. */
	template <typename InterfaceType>
	bool Implements() const;
	/** Where the object's implementation of an interface starts, or null when the class does not implement it. */
	void* GetInterfaceAddress(UClass* InterfaceClass);
	const void* GetInterfaceAddress(UClass* InterfaceClass) const { return const_cast<UObject*>(this)->GetInterfaceAddress(InterfaceClass); }

	// Flags

	EObjectFlags GetFlags() const { return ObjectFlags; }
	void SetFlags(EObjectFlags NewFlags) { ObjectFlags |= NewFlags; }
	void ClearFlags(EObjectFlags FlagsToClear) { ObjectFlags &= ~FlagsToClear; }
	bool HasAnyFlags(EObjectFlags FlagsToCheck) const { return (ObjectFlags & FlagsToCheck) != 0; }
	bool HasAllFlags(EObjectFlags FlagsToCheck) const { return (ObjectFlags & FlagsToCheck) == FlagsToCheck; }
	EInternalObjectFlags GetInternalFlags() const;
	void SetInternalFlags(EInternalObjectFlags FlagsToSet) const;
	void ClearInternalFlags(EInternalObjectFlags FlagsToClear) const;
	bool HasAnyInternalFlags(EInternalObjectFlags FlagsToCheck) const;
	bool IsTemplate(EObjectFlags TemplateTypes = (EObjectFlags)(RF_ArchetypeObject | RF_ClassDefaultObject)) const;
	/**
	 * The object this one starts out as: for a subobject its owner's constructor made, the same subobject of the
	 * owner's archetype (so it holds what the constructor set); otherwise the class default object.
	 */
	UObject* GetArchetype() const;

	bool IsPendingKill() const;
	/** Marks the object for destruction: references no longer keep it alive and weak pointers to it read as null. */
	void MarkPendingKill();
	void ClearPendingKill();
	bool IsUnreachable() const;
	bool IsPendingKillOrUnreachable() const;
	bool IsValidLowLevel() const;
	bool IsValidLowLevelFast(bool bRecursive = true) const { return IsValidLowLevel(); }

	/** The root set: objects in it, and everything they reference, survive garbage collection. */
	void AddToRoot();
	void RemoveFromRoot();
	bool IsRooted() const;

	// Lifetime

	/** Called after the constructor, once defaults (and a class default object's configuration) are in place. */
	virtual void PostInitProperties();
	virtual void PostLoad();
	virtual void PostDuplicate(bool bDuplicateForPIE) {}
	virtual void PostRename(UObject* OldOuter, const FName OldName) {}
	/** First step of destruction, before the object is deleted; must call Super. */
	virtual void BeginDestroy();
	virtual bool IsReadyForFinishDestroy() { return true; }
	virtual void FinishDestroy();
	bool ConditionalBeginDestroy();
	bool ConditionalFinishDestroy();
	/** Gives the object a new name and/or outer; with REN_Test, only tells whether that would work. */
	virtual bool Rename(const TCHAR* NewName = nullptr, UObject* NewOuter = nullptr, ERenameFlags Flags = REN_None);
	/** Notes that the object is about to change: marks its package dirty unless it is transient. */
	virtual bool Modify(bool bAlwaysMarkDirty = true);
	bool MarkPackageDirty() const;
	/** The world the object lives in: its outer's, or null. */
	virtual UWorld* GetWorld() const;
	virtual bool IsEditorOnly() const { return false; }
	virtual bool IsAsset() const;
	virtual FString GetDesc() { return FString(); }
	virtual FString GetDetailedInfoInternal() const { return FString(TEXT("No_Detailed_Info_Specified")); }
	FString GetDetailedInfo() const { return GetDetailedInfoInternal(); }
	/**
	 * Native data of the object beyond its reflected properties (which the package layer saves as text); classes
	 * that override it call Super::Serialize.
	 */
	virtual void Serialize(FArchive& Ar) {}
	/** Called before the object's package is saved. */
	virtual void PreSave(const ITargetPlatform* TargetPlatform) {}

	// Asset registry

	/** A value the asset registry keeps for an asset, so it can be found and shown without loading it. */
	struct FAssetRegistryTag
	{
		enum ETagType
		{
			TT_Hidden,
			TT_Alphabetical,
			TT_Numerical,
			TT_Dimensional,
			TT_Chronological,
		};
		enum ETagDisplay
		{
			TD_None = 0,
			TD_Date = 1 << 0,
			TD_Time = 1 << 1,
			TD_InvariantTz = 1 << 2,
		};

		FName Name;
		FString Value;
		ETagType Type;
		uint32 DisplayFlags;

		FAssetRegistryTag(FName InName, const FString& InValue, ETagType InType, uint32 InDisplayFlags = TD_None)
			: Name(InName)
			, Value(InValue)
			, Type(InType)
			, DisplayFlags(InDisplayFlags)
		{
		}
	};

	/**
	 * The asset's registry tags: by default one per property marked AssetRegistrySearchable. They are written into
	 * the package when it is saved, and a scan of the file reads them back.
	 */
	virtual void GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const;

#if WITH_EDITOR
	/** How the editor shows a tag: its display name and tool tip. */
	struct FAssetRegistryTagMetadata
	{
		FText DisplayName;
		FText TooltipText;
		FText Suffix;
		FString ImportantValue;

		FAssetRegistryTagMetadata& SetDisplayName(const FText& InDisplayName)
		{
			DisplayName = InDisplayName;
			return *this;
		}
		FAssetRegistryTagMetadata& SetTooltip(const FText& InTooltipText)
		{
			TooltipText = InTooltipText;
			return *this;
		}
		FAssetRegistryTagMetadata& SetSuffix(const FText& InSuffix)
		{
			Suffix = InSuffix;
			return *this;
		}
		FAssetRegistryTagMetadata& SetImportantValue(const FString& InImportantValue)
		{
			ImportantValue = InImportantValue;
			return *this;
		}
	};

	/** Display names and tool tips of the asset's tags. */
	virtual void GetAssetRegistryTagMetadata(TMap<FName, FAssetRegistryTagMetadata>& OutMetadata) const {}
#endif
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const {}
	virtual bool IsSupportedForNetworking() const { return false; }
	virtual bool IsNameStableForNetworking() const { return false; }

#if WITH_EDITOR
	virtual void PreEditChange(FProperty* PropertyAboutToChange);
	/** After a property was changed in the editor (or through the editor's APIs); broadcasts OnObjectPropertyChanged. */
	virtual void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent);
	virtual void PostEditChangeChainProperty(FPropertyChangedChainEvent& PropertyChangedEvent);
	virtual bool CanEditChange(const FProperty* InProperty) const;
	virtual void PostEditUndo() {}
	virtual void PostEditImport() {}
#endif

	// Reflection

	/** A function of the object's class, its super classes or its interfaces. */
	UFunction* FindFunction(FName InName) const;
	UFunction* FindFunctionChecked(FName InName) const;
	/** Runs a function with its parameters in a frame laid out as the function's parameter properties say. */
	virtual void ProcessEvent(UFunction* Function, void* Parms);
	/** Runs "FunctionName Arg1 Arg2 ..." (arguments as text), as console commands reach objects. */
	bool CallFunctionByNameWithArguments(const TCHAR* Cmd, FOutputDevice& Ar, UObject* Executor, bool bForceCallWithNonExec = false);
	virtual bool ProcessConsoleExec(const TCHAR* Cmd, FOutputDevice& Ar, UObject* Executor);
	/** Reports references the reflected properties do not show to the garbage collector; call Super's. */
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector) {}

	// Configuration

	/**
	 * Writes the class's config properties to its config file's section "[/Script/Module.Class]" in Config (by
	 * default GConfig, which saves them to the user's Saved/Config/<Platform>/<ConfigName>.ini, defaultconfig class
	 * or not) and makes them the class defaults. The project's Config/Default<ConfigName>.ini is written only by
	 * UpdateDefaultConfigFile.
	 */
	void SaveConfig(uint64 Flags = CPF_Config, const TCHAR* Filename = nullptr, FConfigCacheIni* Config = GConfig, bool bAllowCopyToDefaultObject = true);
	/** Reads the class's config properties from its config file (the class default object does this when made). */
	void LoadConfig(UClass* ConfigClass = nullptr, const TCHAR* Filename = nullptr, uint32 PropagationFlags = 0, FProperty* PropertyToLoad = nullptr);
	void ReloadConfig(UClass* ConfigClass = nullptr, const TCHAR* Filename = nullptr, uint32 PropagationFlags = 0, FProperty* PropertyToLoad = nullptr);
	/** Writes the config properties into the project's Config/Default<ConfigName>.ini. */
	void UpdateDefaultConfigFile(const FString& SpecificFileLocation = FString());
	bool TryUpdateDefaultConfigFile(const FString& SpecificFileLocation = FString(), bool bWarnIfFail = true);
	void UpdateGlobalUserConfigFile();
	void UpdateProjectUserConfigFile();
	void UpdateSinglePropertyInConfigFile(const FProperty* InProperty, const FString& InConfigIniName);
	FString GetDefaultConfigFilename() const;
	FString GetGlobalUserConfigFilename() const;
	FString GetProjectUserConfigFilename() const;
	virtual void OverridePerObjectConfigSection(FString& SectionName) {}

	// Subobjects

	/** Makes a subobject in a constructor: named, with this object as its outer, and made again for every instance. */
	UObject* CreateDefaultSubobject(FName SubobjectFName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired, bool bIsTransient);
	template <class TReturnType>
	TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		UClass* ReturnType = TReturnType::StaticClass();
		return static_cast<TReturnType*>(CreateDefaultSubobject(SubobjectName, ReturnType, ReturnType, true, bTransient));
	}
	template <class TReturnType, class TClassToConstructByDefault>
	TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		return static_cast<TReturnType*>(CreateDefaultSubobject(SubobjectName, TReturnType::StaticClass(), TClassToConstructByDefault::StaticClass(), true, bTransient));
	}
	template <class TReturnType>
	TReturnType* CreateEditorOnlyDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		return CreateDefaultSubobject<TReturnType>(SubobjectName, bTransient);
	}
	UObject* GetDefaultSubobjectByName(FName ToFind);
	void GetDefaultSubobjects(TArray<UObject*>& OutDefaultSubobjects);

private:
	friend struct FObjectInitializerAccess;
	friend class UClass;
	friend struct FNativeTypeRegistrar;

	EObjectFlags ObjectFlags;
	int32 InternalIndex;
	UClass* ClassPrivate;
	FName NamePrivate;
	UObject* OuterPrivate;

	void InitFromCurrentInitializer();
};

/** True for a living object that is not marked for destruction. */
COREUOBJECT_API bool IsValid(const UObject* Test);

/** Name of an object for logs: its name, or "None" for null. */
FORCEINLINE FString GetNameSafe(const UObject* Object)
{
	return Object ? Object->GetName() : FString(TEXT("None"));
}
COREUOBJECT_API FString GetPathNameSafe(const UObject* Object);
COREUOBJECT_API FString GetFullNameSafe(const UObject* Object);

// Classes, casts and class references complete the object vocabulary every reflected header uses.
#include "UObject/Class.h"
#include "UObject/Package.h"
