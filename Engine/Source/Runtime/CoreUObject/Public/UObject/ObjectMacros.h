#pragma once

// Flags of objects, classes, properties and functions, and the reflection markup macros. The header tool reads the
// markup (UCLASS, UPROPERTY, ...); to the compiler it is empty, except GENERATED_BODY, which expands to the macro the
// tool wrote for that line of the header.

#include "CoreTypes.h"
#include <type_traits>
#include <typeinfo>

class UObject;
class UClass;
class UEnum;
class UScriptStruct;
class FObjectInitializer;

/** Bitwise operators for a flags enum, as the engine's ENUM_CLASS_FLAGS gives them. */
#define STANDIN_ENUM_FLAG_OPERATORS(Enum) \
	inline constexpr Enum operator|(Enum A, Enum B) { return (Enum)((std::underlying_type_t<Enum>)A | (std::underlying_type_t<Enum>)B); } \
	inline constexpr Enum operator&(Enum A, Enum B) { return (Enum)((std::underlying_type_t<Enum>)A & (std::underlying_type_t<Enum>)B); } \
	inline constexpr Enum operator^(Enum A, Enum B) { return (Enum)((std::underlying_type_t<Enum>)A ^ (std::underlying_type_t<Enum>)B); } \
	inline constexpr Enum operator~(Enum A) { return (Enum) ~(std::underlying_type_t<Enum>)A; } \
	inline Enum& operator|=(Enum& A, Enum B) { return A = A | B; } \
	inline Enum& operator&=(Enum& A, Enum B) { return A = A & B; } \
	inline Enum& operator^=(Enum& A, Enum B) { return A = A ^ B; } \
	inline constexpr bool operator!(Enum A) { return !(std::underlying_type_t<Enum>)A; }

/** Flags of an object. */
enum EObjectFlags : uint32
{
	RF_NoFlags = 0x00000000,
	RF_Public = 0x00000001,
	RF_Standalone = 0x00000002,
	RF_MarkAsNative = 0x00000004,
	RF_Transactional = 0x00000008,
	RF_ClassDefaultObject = 0x00000010,
	RF_ArchetypeObject = 0x00000020,
	RF_Transient = 0x00000040,
	RF_MarkAsRootSet = 0x00000080,
	RF_TagGarbageTemp = 0x00000100,
	RF_NeedInitialization = 0x00000200,
	RF_NeedLoad = 0x00000400,
	RF_KeepForCooker = 0x00000800,
	RF_NeedPostLoad = 0x00001000,
	RF_NeedPostLoadSubobjects = 0x00002000,
	RF_NewerVersionExists = 0x00004000,
	RF_BeginDestroyed = 0x00008000,
	RF_FinishDestroyed = 0x00010000,
	RF_BeingRegenerated = 0x00020000,
	RF_DefaultSubObject = 0x00040000,
	RF_WasLoaded = 0x00080000,
	RF_TextExportTransient = 0x00100000,
	RF_LoadCompleted = 0x00200000,
	RF_InheritableComponentTemplate = 0x00400000,
	RF_DuplicateTransient = 0x00800000,
	RF_StrongRefOnFrame = 0x01000000,
	RF_NonPIEDuplicateTransient = 0x02000000,
	RF_Dynamic = 0x04000000,
	RF_WillBeLoaded = 0x08000000,
	RF_HasExternalPackage = 0x10000000,
	RF_AllFlags = 0x1fffffff,
};
STANDIN_ENUM_FLAG_OPERATORS(EObjectFlags)

#define RF_AllocationFlags (RF_Public | RF_Standalone | RF_MarkAsNative | RF_Transactional | RF_ClassDefaultObject | RF_ArchetypeObject | RF_Transient | RF_DefaultSubObject | RF_WasLoaded)
#define GARBAGE_COLLECTION_KEEPFLAGS (GIsEditor ? RF_Standalone : RF_NoFlags)

/** Flags the object system keeps for itself (root set, reachability). */
enum class EInternalObjectFlags : int32
{
	None = 0,
	ReachableInCluster = 1 << 23,
	ClusterRoot = 1 << 24,
	Native = 1 << 25,
	Async = 1 << 26,
	AsyncLoading = 1 << 27,
	Unreachable = 1 << 28,
	PendingKill = 1 << 29,
	RootSet = 1 << 30,
	GarbageCollectionKeepFlags = Native | Async | AsyncLoading,
	AllFlags = ReachableInCluster | ClusterRoot | Native | Async | AsyncLoading | Unreachable | PendingKill | RootSet,
};
STANDIN_ENUM_FLAG_OPERATORS(EInternalObjectFlags)

/** Flags of a class. */
enum EClassFlags : uint32
{
	CLASS_None = 0x00000000u,
	CLASS_Abstract = 0x00000001u,
	CLASS_DefaultConfig = 0x00000002u,
	CLASS_Config = 0x00000004u,
	CLASS_Transient = 0x00000008u,
	CLASS_Parsed = 0x00000010u,
	CLASS_MatchedSerializers = 0x00000020u,
	CLASS_ProjectUserConfig = 0x00000040u,
	CLASS_Native = 0x00000080u,
	CLASS_NoExport = 0x00000100u,
	CLASS_NotPlaceable = 0x00000200u,
	CLASS_PerObjectConfig = 0x00000400u,
	CLASS_ReplicationDataIsSetUp = 0x00000800u,
	CLASS_EditInlineNew = 0x00001000u,
	CLASS_CollapseCategories = 0x00002000u,
	CLASS_Interface = 0x00004000u,
	CLASS_CustomConstructor = 0x00008000u,
	CLASS_Const = 0x00010000u,
	CLASS_LayoutChanging = 0x00020000u,
	CLASS_CompiledFromBlueprint = 0x00040000u,
	CLASS_MinimalAPI = 0x00080000u,
	CLASS_RequiredAPI = 0x00100000u,
	CLASS_DefaultToInstanced = 0x00200000u,
	CLASS_TokenStreamAssembled = 0x00400000u,
	CLASS_HasInstancedReference = 0x00800000u,
	CLASS_Hidden = 0x01000000u,
	CLASS_Deprecated = 0x02000000u,
	CLASS_HideDropDown = 0x04000000u,
	CLASS_GlobalUserConfig = 0x08000000u,
	CLASS_Intrinsic = 0x10000000u,
	CLASS_Constructed = 0x20000000u,
	CLASS_ConfigDoNotCheckDefaults = 0x40000000u,
	CLASS_NewerVersionExists = 0x80000000u,
};
STANDIN_ENUM_FLAG_OPERATORS(EClassFlags)

/** Class flags a class takes over from its super class. */
#define CLASS_Inherit ((EClassFlags)(CLASS_Transient | CLASS_DefaultConfig | CLASS_Config | CLASS_PerObjectConfig | CLASS_ConfigDoNotCheckDefaults | CLASS_NotPlaceable | CLASS_Const | CLASS_HasInstancedReference | CLASS_Deprecated | CLASS_DefaultToInstanced | CLASS_GlobalUserConfig | CLASS_ProjectUserConfig))
#define CLASS_ScriptInherit ((EClassFlags)(CLASS_Inherit | CLASS_EditInlineNew | CLASS_CollapseCategories))

/** Quick type tests of the engine's own classes. */
enum EClassCastFlags : uint64
{
	CASTCLASS_None = 0x0000000000000000ull,
};
STANDIN_ENUM_FLAG_OPERATORS(EClassCastFlags)

/** Flags of a property. */
enum EPropertyFlags : uint64
{
	CPF_None = 0,
	CPF_Edit = 0x0000000000000001ull,
	CPF_ConstParm = 0x0000000000000002ull,
	CPF_BlueprintVisible = 0x0000000000000004ull,
	CPF_ExportObject = 0x0000000000000008ull,
	CPF_BlueprintReadOnly = 0x0000000000000010ull,
	CPF_Net = 0x0000000000000020ull,
	CPF_EditFixedSize = 0x0000000000000040ull,
	CPF_Parm = 0x0000000000000080ull,
	CPF_OutParm = 0x0000000000000100ull,
	CPF_ZeroConstructor = 0x0000000000000200ull,
	CPF_ReturnParm = 0x0000000000000400ull,
	CPF_DisableEditOnTemplate = 0x0000000000000800ull,
	CPF_Transient = 0x0000000000002000ull,
	CPF_Config = 0x0000000000004000ull,
	CPF_DisableEditOnInstance = 0x0000000000010000ull,
	CPF_EditConst = 0x0000000000020000ull,
	CPF_GlobalConfig = 0x0000000000040000ull,
	CPF_InstancedReference = 0x0000000000080000ull,
	CPF_DuplicateTransient = 0x0000000000200000ull,
	CPF_SaveGame = 0x0000000001000000ull,
	CPF_NoClear = 0x0000000002000000ull,
	CPF_ReferenceParm = 0x0000000008000000ull,
	CPF_BlueprintAssignable = 0x0000000010000000ull,
	CPF_Deprecated = 0x0000000020000000ull,
	CPF_IsPlainOldData = 0x0000000040000000ull,
	CPF_RepSkip = 0x0000000080000000ull,
	CPF_RepNotify = 0x0000000100000000ull,
	CPF_Interp = 0x0000000200000000ull,
	CPF_NonTransactional = 0x0000000400000000ull,
	CPF_EditorOnly = 0x0000000800000000ull,
	CPF_NoDestructor = 0x0000001000000000ull,
	CPF_AutoWeak = 0x0000004000000000ull,
	CPF_ContainsInstancedReference = 0x0000008000000000ull,
	CPF_AssetRegistrySearchable = 0x0000010000000000ull,
	CPF_SimpleDisplay = 0x0000020000000000ull,
	CPF_AdvancedDisplay = 0x0000040000000000ull,
	CPF_Protected = 0x0000080000000000ull,
	CPF_BlueprintCallable = 0x0000100000000000ull,
	CPF_BlueprintAuthorityOnly = 0x0000200000000000ull,
	CPF_TextExportTransient = 0x0000400000000000ull,
	CPF_NonPIEDuplicateTransient = 0x0000800000000000ull,
	CPF_ExposeOnSpawn = 0x0001000000000000ull,
	CPF_PersistentInstance = 0x0002000000000000ull,
	CPF_UObjectWrapper = 0x0004000000000000ull,
	CPF_HasGetValueTypeHash = 0x0008000000000000ull,
	CPF_NativeAccessSpecifierPublic = 0x0010000000000000ull,
	CPF_NativeAccessSpecifierProtected = 0x0020000000000000ull,
	CPF_NativeAccessSpecifierPrivate = 0x0040000000000000ull,
	CPF_SkipSerialization = 0x0080000000000000ull,
};
STANDIN_ENUM_FLAG_OPERATORS(EPropertyFlags)

#define CPF_ParmFlags (CPF_Parm | CPF_OutParm | CPF_ReturnParm | CPF_ReferenceParm | CPF_ConstParm)
#define CPF_PropagateToArrayInner (CPF_ExportObject | CPF_PersistentInstance | CPF_InstancedReference | CPF_ContainsInstancedReference | CPF_Config | CPF_EditConst | CPF_Deprecated | CPF_EditorOnly | CPF_AutoWeak | CPF_UObjectWrapper)
#define CPF_PropagateToMapValue CPF_PropagateToArrayInner
#define CPF_PropagateToMapKey CPF_PropagateToArrayInner
#define CPF_PropagateToSetElement CPF_PropagateToArrayInner
#define CPF_AllFlags ((EPropertyFlags)0xFFFFFFFFFFFFFFFFull)

/** Flags of a function. */
enum EFunctionFlags : uint32
{
	FUNC_None = 0x00000000,
	FUNC_Final = 0x00000001,
	FUNC_RequiredAPI = 0x00000002,
	FUNC_BlueprintAuthorityOnly = 0x00000004,
	FUNC_BlueprintCosmetic = 0x00000008,
	FUNC_Net = 0x00000040,
	FUNC_NetReliable = 0x00000080,
	FUNC_NetRequest = 0x00000100,
	FUNC_Exec = 0x00000200,
	FUNC_Native = 0x00000400,
	FUNC_Event = 0x00000800,
	FUNC_NetResponse = 0x00001000,
	FUNC_Static = 0x00002000,
	FUNC_NetMulticast = 0x00004000,
	FUNC_UbergraphFunction = 0x00008000,
	FUNC_MulticastDelegate = 0x00010000,
	FUNC_Public = 0x00020000,
	FUNC_Private = 0x00040000,
	FUNC_Protected = 0x00080000,
	FUNC_Delegate = 0x00100000,
	FUNC_NetServer = 0x00200000,
	FUNC_HasOutParms = 0x00400000,
	FUNC_HasDefaults = 0x00800000,
	FUNC_NetClient = 0x01000000,
	FUNC_DLLImport = 0x02000000,
	FUNC_BlueprintCallable = 0x04000000,
	FUNC_BlueprintEvent = 0x08000000,
	FUNC_BlueprintPure = 0x10000000,
	FUNC_EditorOnly = 0x20000000,
	FUNC_Const = 0x40000000,
	FUNC_NetValidate = 0x80000000,
	FUNC_AllFlags = 0xFFFFFFFF,
};
STANDIN_ENUM_FLAG_OPERATORS(EFunctionFlags)

/** Flags of a script struct. */
enum EStructFlags : uint32
{
	STRUCT_NoFlags = 0x00000000,
	STRUCT_Native = 0x00000001,
	STRUCT_IdenticalNative = 0x00000002,
	STRUCT_HasInstancedReference = 0x00000004,
	STRUCT_NoExport = 0x00000008,
	STRUCT_Atomic = 0x00000010,
	STRUCT_Immutable = 0x00000020,
	STRUCT_AddStructReferencedObjects = 0x00000040,
	STRUCT_RequiredAPI = 0x00000200,
	STRUCT_NetSerializeNative = 0x00000400,
	STRUCT_SerializeNative = 0x00000800,
	STRUCT_CopyNative = 0x00001000,
	STRUCT_IsPlainOldData = 0x00002000,
	STRUCT_NoDestructor = 0x00004000,
	STRUCT_ZeroConstructor = 0x00008000,
	STRUCT_ExportTextItemNative = 0x00010000,
	STRUCT_ImportTextItemNative = 0x00020000,
};
STANDIN_ENUM_FLAG_OPERATORS(EStructFlags)

/** How objects and properties are written to and read from text. */
enum EPropertyPortFlags : uint32
{
	PPF_None = 0x00000000,
	PPF_Localized = 0x00000001,
	PPF_Delimited = 0x00000002,
	PPF_CheckReferences = 0x00000004,
	PPF_ExportsNotFullyQualified = 0x00000008,
	PPF_AttemptNonQualifiedSearch = 0x00000010,
	PPF_RestrictImportTypes = 0x00000020,
	PPF_ParsingDefaultProperties = 0x00000040,
	PPF_SkipObjectTextExport = 0x00000080,
	PPF_Copy = 0x00000100,
	PPF_Duplicate = 0x00000200,
	PPF_SimpleObjectText = 0x00000400,
	PPF_ConfigIni = 0x00000800,
	PPF_PropertyWindow = 0x00002000,
	PPF_NoInternalArcheType = 0x00004000,
	PPF_DebugDump = 0x00008000,
	PPF_DuplicateForPIE = 0x00010000,
	PPF_SeparateDefine = 0x00020000,
	PPF_SeparateDeclare = 0x00040000,
	PPF_UseDeprecatedProperties = 0x00080000,
	PPF_ExportCpp = 0x00100000,
	PPF_ExternalEditor = 0x00400000,
	PPF_BlueprintDebugView = 0x00800000,
	PPF_SerializedAsImportText = 0x01000000,
	PPF_ForDiff = 0x02000000,
	PPF_DeltaComparison = 0x04000000,
	PPF_ForDiffOrConfig = 0x08000000,
};

/** Options of LoadObject and friends. */
enum ELoadFlags : uint32
{
	LOAD_None = 0x00000000,
	LOAD_Async = 0x00000001,
	LOAD_NoWarn = 0x00000002,
	LOAD_EditorOnly = 0x00000004,
	LOAD_ResolvingDeferredExports = 0x00000008,
	LOAD_Verify = 0x00000010,
	LOAD_NoVerify = 0x00000080,
	LOAD_IsVerifying = 0x00000100,
	LOAD_SkipLoadImportedPackages = 0x00000200,
	LOAD_DisableDependencyPreloading = 0x00001000,
	LOAD_Quiet = 0x00002000,
	LOAD_FindIfFail = 0x00004000,
	LOAD_MemoryReader = 0x00008000,
	LOAD_NoRedirects = 0x00010000,
	LOAD_ForDiff = 0x00020000,
	LOAD_PackageForPIE = 0x00080000,
	LOAD_DeferDependencyLoads = 0x00100000,
	LOAD_ForFileDiff = 0x00200000,
	LOAD_DisableCompileOnLoad = 0x00400000,
};

/** Options of UPackage::SavePackage. */
enum ESaveFlags
{
	SAVE_None = 0x00000000,
	SAVE_NoError = 0x00000001,
	SAVE_FromAutosave = 0x00000002,
	SAVE_KeepDirty = 0x00000004,
	SAVE_KeepGUID = 0x00000008,
	SAVE_Async = 0x00000010,
	SAVE_Unversioned = 0x00000020,
	SAVE_CutdownPackage = 0x00000040,
	SAVE_KeepEditorOnlyCookedPackages = 0x00000080,
	SAVE_Concurrent = 0x00000100,
	SAVE_DiffOnly = 0x00000200,
	SAVE_DiffCallstack = 0x00000400,
	SAVE_ComputeHash = 0x00000800,
	SAVE_CompareLinker = 0x00001000,
	SAVE_BulkDataByReference = 0x00002000,
};

/** Options of UObject::Rename. */
typedef uint32 ERenameFlags;
#define REN_None (0x0000)
#define REN_ForceNoResetLoaders (0x0001)
#define REN_Test (0x0002)
#define REN_DoNotDirty (0x0004)
#define REN_DontCreateRedirectors (0x0010)
#define REN_NonTransactional (0x0020)
#define REN_ForceGlobalUnique (0x0040)
#define REN_SkipGeneratedClasses (0x0080)

namespace EIncludeSuperFlag
{
	enum Type
	{
		ExcludeSuper,
		IncludeSuper
	};
}

// Reflection markup: read by the header tool, empty to the compiler.
#define UPROPERTY(...)
#define UFUNCTION(...)
#define USTRUCT(...)
#define UMETA(...)
#define UPARAM(...)
#define UENUM(...)
#define UDELEGATE(...)
#define UCLASS(...)
#define UINTERFACE(...)
#define RIGVM_METHOD(...)

// GENERATED_BODY expands to the macro the header tool wrote for this line of this header.
#define BODY_MACRO_COMBINE_INNER(A, B, C, D) A##B##C##D
#define BODY_MACRO_COMBINE(A, B, C, D) BODY_MACRO_COMBINE_INNER(A, B, C, D)
#define GENERATED_BODY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY)
#define GENERATED_BODY_LEGACY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY_LEGACY)
#define GENERATED_USTRUCT_BODY(...) GENERATED_BODY()
#define GENERATED_UCLASS_BODY(...) GENERATED_BODY_LEGACY()
#define GENERATED_UINTERFACE_BODY(...) GENERATED_BODY_LEGACY()
#define GENERATED_IINTERFACE_BODY(...) GENERATED_BODY_LEGACY()

/** Offset of a member, as the generated code computes property offsets. */
#define STRUCT_OFFSET(Struct, Member) ((int32)__builtin_offsetof(Struct, Member))

/** Functions of generated code that other modules call (StaticClass, StaticStruct, StaticEnum) are always exported. */
#define STANDIN_GENERATED_API __attribute__((visibility("default")))

/** Traits a struct may declare (specialise TStructOpsTypeTraits) to change how the object system treats it. */
template <class CPPSTRUCT>
struct TStructOpsTypeTraitsBase2
{
	enum
	{
		WithZeroConstructor = false,
		WithNoInitConstructor = false,
		WithNoDestructor = false,
		WithCopy = !std::is_trivially_copyable<CPPSTRUCT>::value,
		WithIdenticalViaEquality = false,
		WithIdentical = false,
		WithExportTextItem = false,
		WithImportTextItem = false,
		WithAddStructReferencedObjects = false,
		WithSerializer = false,
		WithNetSerializer = false,
		WithNetDeltaSerializer = false,
		WithPostSerialize = false,
		WithPostScriptConstruct = false,
		WithGetTypeHash = false,
		WithPureVirtual = false,
	};
};

template <class CPPSTRUCT>
struct TStructOpsTypeTraits : public TStructOpsTypeTraitsBase2<CPPSTRUCT>
{
};

/**
 * A UEnum for every reflected enum. The generated code specialises it for enums it can name ahead of their
 * definition; the general form finds the enum by its C++ type.
 */
COREUOBJECT_API UEnum* FindRegisteredEnumByCppType(const char* MangledTypeName);

template <typename TEnum>
UEnum* StaticEnum()
{
	return FindRegisteredEnumByCppType(typeid(TEnum).name());
}

/** Records an implemented interface in a class (defined with the generated code's helpers). */
template <class TImpl, class TInterface>
void RegisterImplementedInterface(UClass* Class);

/** The declarations GENERATED_BODY puts into every reflected class: type names, StaticClass and construction. */
#define STANDIN_DECLARE_CLASS(TClass, TSuperClass) \
private: \
	friend struct Z_Construct_UClass_##TClass##_Statics; \
	static STANDIN_GENERATED_API UClass* GetPrivateStaticClass(); \
\
public: \
	typedef TSuperClass Super; \
	typedef TClass ThisClass; \
	static UClass* StaticClass() { return GetPrivateStaticClass(); } \
	/* The class's constructor as the object system calls it: the FObjectInitializer form when there is one. */ \
	template <class StandInU> \
	static auto __StandInConstruct(const FObjectInitializer& X, int) -> decltype(new StandInU(X)) \
	{ \
		return new StandInU(X); \
	} \
	template <class StandInU> \
	static auto __StandInConstruct(const FObjectInitializer&, long) -> decltype(new StandInU()) \
	{ \
		return new StandInU(); \
	} \
	template <class StandInU> \
	static void __DefaultConstructor(const FObjectInitializer& X) \
	{ \
		__StandInConstruct<StandInU>(X, 0); \
	}

/** The declarations GENERATED_BODY puts into an interface's native (I-prefixed) class. */
#define STANDIN_DECLARE_INTERFACE(TInterface, TUClass) \
protected: \
	virtual ~TInterface() {} \
\
public: \
	typedef TUClass UClassType; \
	typedef TInterface ThisClass; \
	virtual UObject* _getUObject() const \
	{ \
		return nullptr; \
	}

