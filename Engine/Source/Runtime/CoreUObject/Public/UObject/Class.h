#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/Object.h"

class FProperty;
class FField;
class UFunction;
class UClass;
class UStruct;
class FOutputDevice;
class FReferenceCollector;
struct FImplementedInterface;

/** A reflected type or function: named, inside a package (or a class), with metadata for editors and tools. */
class COREUOBJECT_API UField : public UObject
{
	STANDIN_DECLARE_CLASS(UField, UObject)

public:
	UField() = default;
	~UField() override = default;

	/** The class this field belongs to: itself for a class, the owning class for a function. */
	UClass* GetOwnerClass() const;
	UStruct* GetOwnerStruct() const;

#if WITH_EDITOR
	// Metadata (DisplayName, ToolTip, Category, ...), as the header tool read it from the markup and comments.
	const FString& GetMetaData(const TCHAR* Key) const;
	const FString& GetMetaData(const FName& Key) const;
	const FString* FindMetaData(const TCHAR* Key) const;
	const FString* FindMetaData(const FName& Key) const;
	bool HasMetaData(const TCHAR* Key) const { return FindMetaData(Key) != nullptr; }
	bool HasMetaData(const FName& Key) const { return FindMetaData(Key) != nullptr; }
	void SetMetaData(const TCHAR* Key, const TCHAR* InValue);
	void SetMetaData(const FName& Key, const FString& InValue);
	void RemoveMetaData(const TCHAR* Key);
	bool GetBoolMetaData(const TCHAR* Key) const;
	int32 GetINTMetaData(const TCHAR* Key) const;
	float GetFloatMetaData(const TCHAR* Key) const;
	FText GetMetaDataText(const TCHAR* MetaDataKey, const FString LocalizationNamespace = FString(), const FString LocalizationKey = FString()) const;
	const TMap<FName, FString>& GetMetaDataMap() const { return MetaDataMap; }

	/** DisplayName metadata, or the name made readable ("bEnableFoo" gives "Enable Foo"). */
	virtual FText GetDisplayNameText() const;
	/** ToolTip metadata (the comment above the declaration), or the display name. */
	virtual FText GetToolTipText(bool bShortTooltip = false) const;
#endif

#if WITH_EDITORONLY_DATA
protected:
	TMap<FName, FString> MetaDataMap;
#endif
};

/** A type with properties: the base of classes, script structs and functions (whose properties are parameters). */
class COREUOBJECT_API UStruct : public UField
{
	STANDIN_DECLARE_CLASS(UStruct, UField)

public:
	UStruct() = default;
	~UStruct() override;

	UStruct* GetSuperStruct() const { return SuperStruct; }
	void SetSuperStruct(UStruct* NewSuperStruct) { SuperStruct = NewSuperStruct; }
	bool IsChildOf(const UStruct* SomeBase) const;
	template <class T>
	bool IsChildOf() const
	{
		return IsChildOf(T::StaticClass());
	}

	/** Size and alignment of the C++ type (or of the parameter frame, for a function). */
	int32 GetPropertiesSize() const { return PropertiesSize; }
	int32 GetStructureSize() const { return PropertiesSize; }
	int32 GetMinAlignment() const { return MinAlignment; }
	void SetPropertiesSize(int32 NewSize) { PropertiesSize = NewSize; }
	void SetMinAlignment(int32 NewAlignment) { MinAlignment = NewAlignment; }

	/** Adds a property this struct owns (the generated code does this through MakeProperty). */
	virtual void AddCppProperty(FProperty* Property);
	/** The properties declared on this struct itself, in declaration order. */
	STANDIN_TEST_HOOK const TArray<FProperty*>& GetOwnProperties() const { return OwnProperties; }
	/** A property of this struct or its supers. */
	FProperty* FindPropertyByName(FName InName) const;

	/** Constructs every property of the struct in memory laid out like the C++ type. */
	virtual void InitializeStruct(void* Dest, int32 ArrayDim = 1) const;
	virtual void DestroyStruct(void* Dest, int32 ArrayDim = 1) const;

	/** Head of the list of own properties (linked through FField::Next), as the engine keeps them. */
	FField* ChildProperties = nullptr;
	/** Every property, own first and then the supers', linked through FProperty::PropertyLinkNext. */
	FProperty* PropertyLink = nullptr;

	/** Rebuilds PropertyLink; called when properties are added. */
	void StaticLink(bool bRelinkExistingProperties = false);

protected:
	UStruct* SuperStruct = nullptr;
	TArray<FProperty*> OwnProperties;
	int32 PropertiesSize = 0;
	int32 MinAlignment = 1;
	FField* LastChildProperty = nullptr;
};

/** A reflected struct (USTRUCT or an engine value type such as FVector). */
class COREUOBJECT_API UScriptStruct : public UStruct
{
	STANDIN_DECLARE_CLASS(UScriptStruct, UStruct)

public:
	/** How the object system constructs, copies, compares and prints the C++ struct. */
	class COREUOBJECT_API ICppStructOps
	{
	public:
		ICppStructOps(int32 InSize, int32 InAlignment)
			: Size(InSize)
			, Alignment(InAlignment)
		{
		}
		virtual ~ICppStructOps() = default;

		virtual bool HasNoopConstructor() { return false; }
		virtual bool HasZeroConstructor() = 0;
		virtual void Construct(void* Dest) = 0;
		virtual bool HasDestructor() = 0;
		virtual void Destruct(void* Dest) = 0;
		virtual bool HasCopy() = 0;
		virtual bool Copy(void* Dest, void const* Src, int32 ArrayDim) = 0;
		virtual bool HasIdentical() = 0;
		virtual bool Identical(const void* A, const void* B, uint32 PortFlags, bool& bOutResult) = 0;
		virtual bool HasExportTextItem() { return false; }
		virtual bool ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) { return false; }
		virtual bool HasImportTextItem() { return false; }
		virtual bool ImportTextItem(const TCHAR*& Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) { return false; }
		virtual bool HasGetTypeHash() { return false; }
		virtual uint32 GetStructTypeHash(const void* Src) { return 0; }
		virtual bool HasAddStructReferencedObjects() { return false; }
		virtual void AddStructReferencedObjects(void* Data, FReferenceCollector& Collector) {}

		int32 GetSize() const { return Size; }
		int32 GetAlignment() const { return Alignment; }

	private:
		int32 Size;
		int32 Alignment;
	};

	/** The operations of C++ struct T, used for every reflected struct. */
	template <class CPPSTRUCT>
	class TCppStructOps : public ICppStructOps
	{
		typedef TStructOpsTypeTraits<CPPSTRUCT> TTraits;

	public:
		TCppStructOps()
			: ICppStructOps(sizeof(CPPSTRUCT), alignof(CPPSTRUCT))
		{
		}
		bool HasZeroConstructor() override { return TTraits::WithZeroConstructor; }
		void Construct(void* Dest) override { new (Dest) CPPSTRUCT(); }
		bool HasDestructor() override { return !std::is_trivially_destructible<CPPSTRUCT>::value; }
		void Destruct(void* Dest) override { static_cast<CPPSTRUCT*>(Dest)->~CPPSTRUCT(); }
		bool HasCopy() override { return true; }
		bool Copy(void* Dest, void const* Src, int32 ArrayDim) override
		{
			for (int32 Index = 0; Index < ArrayDim; ++Index)
			{
				static_cast<CPPSTRUCT*>(Dest)[Index] = static_cast<const CPPSTRUCT*>(Src)[Index];
			}
			return true;
		}
		bool HasIdentical() override { return TTraits::WithIdenticalViaEquality || TTraits::WithIdentical; }
		bool Identical(const void* A, const void* B, uint32 PortFlags, bool& bOutResult) override
		{
			if constexpr (TTraits::WithIdentical)
			{
				bOutResult = static_cast<const CPPSTRUCT*>(A)->Identical(static_cast<const CPPSTRUCT*>(B), PortFlags);
				return true;
			}
			else if constexpr (TTraits::WithIdenticalViaEquality)
			{
				bOutResult = *static_cast<const CPPSTRUCT*>(A) == *static_cast<const CPPSTRUCT*>(B);
				return true;
			}
			else
			{
				return false;
			}
		}
		bool HasExportTextItem() override { return TTraits::WithExportTextItem; }
		bool ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) override
		{
			if constexpr (TTraits::WithExportTextItem)
			{
				const CPPSTRUCT Defaults{};
				return static_cast<const CPPSTRUCT*>(PropertyValue)->ExportTextItem(ValueStr, DefaultValue ? *static_cast<const CPPSTRUCT*>(DefaultValue) : Defaults, Parent, PortFlags, ExportRootScope);
			}
			else
			{
				return false;
			}
		}
		bool HasImportTextItem() override { return TTraits::WithImportTextItem; }
		bool ImportTextItem(const TCHAR*& Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) override
		{
			if constexpr (TTraits::WithImportTextItem)
			{
				return static_cast<CPPSTRUCT*>(Data)->ImportTextItem(Buffer, PortFlags, OwnerObject, ErrorText);
			}
			else
			{
				return false;
			}
		}
		bool HasGetTypeHash() override { return TTraits::WithGetTypeHash; }
		uint32 GetStructTypeHash(const void* Src) override
		{
			if constexpr (TTraits::WithGetTypeHash)
			{
				return GetTypeHash(*static_cast<const CPPSTRUCT*>(Src));
			}
			else
			{
				return 0;
			}
		}
		bool HasAddStructReferencedObjects() override { return TTraits::WithAddStructReferencedObjects; }
		void AddStructReferencedObjects(void* Data, FReferenceCollector& Collector) override
		{
			if constexpr (TTraits::WithAddStructReferencedObjects)
			{
				static_cast<CPPSTRUCT*>(Data)->AddStructReferencedObjects(Collector);
			}
		}
	};

	UScriptStruct() = default;
	~UScriptStruct() override;

	EStructFlags StructFlags = STRUCT_NoFlags;

	ICppStructOps* GetCppStructOps() const { return CppStructOps; }
	/** Takes ownership of the operations; sets size and alignment from them. */
	void SetCppStructOps(ICppStructOps* InOps);
	UScriptStruct* GetSuperStruct() const { return (UScriptStruct*)SuperStruct; }

	void InitializeStruct(void* Dest, int32 ArrayDim = 1) const override;
	void DestroyStruct(void* Dest, int32 ArrayDim = 1) const override;
	void CopyScriptStruct(void* Dest, void const* Src, int32 ArrayDim = 1) const;
	void ClearScriptStruct(void* Dest, int32 ArrayDim = 1) const;
	bool CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const;
	uint32 GetStructTypeHash(const void* Src) const;

	/** "(Member=Value,...)"; with Defaults, only members that differ from them. */
	void ExportText(FString& ValueStr, const void* Value, const void* Defaults, UObject* OwnerObject, int32 PortFlags, UObject* ExportRootScope, bool bAllowNativeOverride = true) const;
	/** Reads "(Member=Value,...)" into Value; returns the text after it, or null (with ErrorText told why). */
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText, const FString& StructName, bool bAllowNativeOverride = true) const;

private:
	ICppStructOps* CppStructOps = nullptr;
};

/** The native code behind a reflected function: unpacks the parameter frame and calls the C++ function. */
typedef void (*FNativeFuncPtr)(UObject* Context, void* Parms);

/** A reflected function; its properties are its parameters (CPF_Parm) and return value (CPF_ReturnParm). */
class COREUOBJECT_API UFunction : public UStruct
{
	STANDIN_DECLARE_CLASS(UFunction, UStruct)

public:
	UFunction() = default;

	EFunctionFlags FunctionFlags = FUNC_None;
	uint8 NumParms = 0;
	/** Size of the parameter frame (the generated parameter struct). */
	uint16 ParmsSize = 0;
	/** Offset of the return value in the frame, or MAX_uint16 when there is none. */
	uint16 ReturnValueOffset = 0xFFFF;
	/** The native thunk; null for a Blueprint-implementable event, which then does nothing. */
	FNativeFuncPtr Func = nullptr;

	bool HasAnyFunctionFlags(EFunctionFlags FlagsToCheck) const { return (FunctionFlags & FlagsToCheck) != 0; }
	bool HasAllFunctionFlags(EFunctionFlags FlagsToCheck) const { return (FunctionFlags & FlagsToCheck) == FlagsToCheck; }
	FProperty* GetReturnProperty() const;
	UClass* GetOwnerClass() const;
	UFunction* GetSuperFunction() const { return (UFunction*)SuperStruct; }
	FNativeFuncPtr GetNativeFunc() const { return Func; }
	void SetNativeFunc(FNativeFuncPtr InFunc) { Func = InFunc; }
	/** Runs the native thunk (nothing when there is none). */
	void Invoke(UObject* Obj, void* Parms) const;
	/** Same parameter types in the same order (names may differ). */
	bool IsSignatureCompatibleWith(const UFunction* OtherFunction) const;

	void AddCppProperty(FProperty* Property) override;
	void InitializeStruct(void* Dest, int32 ArrayDim = 1) const override;
};

namespace EGetByNameFlags
{
	enum Type
	{
		None = 0,
		ErrorIfNotFound = 0x01,
		CaseSensitive = 0x02,
		CheckAuthoredName = 0x04,
	};
}

/** A reflected enum: its entries' names and values, with display names and other metadata per entry. */
class COREUOBJECT_API UEnum : public UField
{
	STANDIN_DECLARE_CLASS(UEnum, UField)

public:
	enum class ECppForm
	{
		/** enum E { A, B } */
		Regular,
		/** namespace E { enum Type { A, B } } */
		Namespaced,
		/** enum class E { A, B } */
		EnumClass
	};

	UEnum() = default;

	/** The C++ name of the enum ("EFoo"). */
	FString CppType;

	/**
	 * Sets the entries (full names: "EFoo::A" for enum classes, "A" for regular enums); adds "EFoo_MAX" (one past the
	 * largest value) as the engine does, so NumEnums counts it.
	 */
	bool SetEnums(TArray<TPair<FName, int64>>& InNames, ECppForm InCppForm, bool bAddMaxKeyIfMissing = true);
	ECppForm GetCppForm() const { return CppForm; }

	int32 NumEnums() const { return Names.Num(); }
	FName GetNameByIndex(int32 Index) const;
	FName GetNameByValue(int64 InValue) const;
	int64 GetValueByIndex(int32 Index) const;
	int32 GetIndexByValue(int64 InValue) const;
	/** Index of an entry by full or short name; INDEX_NONE when there is none. */
	int32 GetIndexByName(const FName InName, EGetByNameFlags::Type Flags = EGetByNameFlags::None) const;
	int32 GetIndexByNameString(const FString& SearchString, EGetByNameFlags::Type Flags = EGetByNameFlags::None) const;
	/** Value of an entry by full or short name; INDEX_NONE when there is none. */
	int64 GetValueByName(const FName InName, EGetByNameFlags::Type Flags = EGetByNameFlags::None) const;
	int64 GetValueByNameString(const FString& SearchString, EGetByNameFlags::Type Flags = EGetByNameFlags::None) const;
	/** The entry's name without the "EFoo::" prefix. */
	FString GetNameStringByIndex(int32 InIndex) const;
	FString GetNameStringByValue(int64 InValue) const;
	bool FindNameStringByValue(FString& Out, int64 InValue) const;
	FString GetAuthoredNameStringByIndex(int32 InIndex) const { return GetNameStringByIndex(InIndex); }
	FString GetAuthoredNameStringByValue(int64 InValue) const { return GetNameStringByValue(InValue); }
	/** The entry's DisplayName metadata, or its short name. */
	FText GetDisplayNameTextByIndex(int32 InIndex) const;
	FText GetDisplayNameTextByValue(int64 InValue) const;
	bool FindDisplayNameTextByValue(FText& Out, int64 InValue) const;
	int64 GetMaxEnumValue() const;
	bool IsValidEnumValue(int64 InValue) const;
	bool IsValidEnumName(FName InName) const;
	bool ContainsExistingMax() const;
	/** "EFoo::A" for an enum class, "A" otherwise. */
	FString GenerateFullEnumName(const TCHAR* InEnumName) const;

#if WITH_EDITORONLY_DATA
	// Metadata of the enum itself (NameIndex INDEX_NONE) or of one entry.
	FString GetMetaData(const TCHAR* Key, int32 NameIndex = INDEX_NONE, bool bAllowRemap = true) const;
	bool HasMetaData(const TCHAR* Key, int32 NameIndex = INDEX_NONE) const;
	void SetMetaData(const TCHAR* Key, const TCHAR* InValue, int32 NameIndex = INDEX_NONE);
	void RemoveMetaData(const TCHAR* Key, int32 NameIndex = INDEX_NONE);
#endif

	template <typename TEnum>
	static FString GetValueAsString(const TEnum EnumeratorValue)
	{
		UEnum* Enum = StaticEnum<TEnum>();
		return Enum ? Enum->GetNameByValue((int64)EnumeratorValue).ToString() : FString();
	}
	template <typename TEnum>
	static void GetValueAsString(const TEnum EnumeratorValue, FString& out_StringValue)
	{
		out_StringValue = GetValueAsString(EnumeratorValue);
	}
	/** The engine's older form, naming the enum by its path ("/Script/Module.EFoo") or name. */
	template <typename TEnum>
	static FString GetValueAsString(const TCHAR* EnumPath, const TEnum EnumeratorValue)
	{
		const UEnum* Enum = FindEnumByPathOrName(EnumPath);
		return Enum ? Enum->GetNameStringByValue((int64)EnumeratorValue) : FString();
	}
	STANDIN_TEST_HOOK static UEnum* FindEnumByPathOrName(const TCHAR* EnumPath);

	template <typename TEnum>
	static FName GetValueAsName(const TEnum EnumeratorValue)
	{
		UEnum* Enum = StaticEnum<TEnum>();
		return Enum ? Enum->GetNameByValue((int64)EnumeratorValue) : FName();
	}
	template <typename TEnum>
	static FText GetDisplayValueAsText(const TEnum EnumeratorValue)
	{
		UEnum* Enum = StaticEnum<TEnum>();
		return Enum ? Enum->GetDisplayNameTextByValue((int64)EnumeratorValue) : FText::GetEmpty();
	}
	template <typename TEnum>
	static void GetDisplayValueAsText(const TEnum EnumeratorValue, FText& out_TextValue)
	{
		out_TextValue = GetDisplayValueAsText(EnumeratorValue);
	}

protected:
	TArray<TPair<FName, int64>> Names;
	ECppForm CppForm = ECppForm::Regular;
#if WITH_EDITORONLY_DATA
	TArray<TMap<FName, FString>> EntryMetaData;
#endif
};

/** An interface a class implements: the interface's class and how to reach the I-class inside an object. */
struct FImplementedInterface
{
	UClass* Class = nullptr;
	/** Converts a UObject of the implementing class into a pointer to the interface's native (I-) class. */
	void* (*Caster)(UObject* Object) = nullptr;
	bool bImplementedByK2 = false;
};

/** How a class constructs its objects in memory the object system prepared (see FObjectInitializer). */
typedef void (*ClassConstructorType)(const FObjectInitializer&);
typedef void (*ClassAddReferencedObjectsType)(UObject*, FReferenceCollector&);

/** A reflected class: properties, functions, implemented interfaces, flags, config name and default object. */
class COREUOBJECT_API UClass : public UStruct
{
	STANDIN_DECLARE_CLASS(UClass, UStruct)

public:
	UClass() = default;
	~UClass() override;

	EClassFlags ClassFlags = CLASS_None;
	EClassCastFlags ClassCastFlags = CASTCLASS_None;
	/** The config file base name ("Game", "Engine", "EditorPerProjectUserSettings"); inherited from the super class. */
	FName ClassConfigName;
	UClass* ClassWithin = nullptr;
#if WITH_EDITORONLY_DATA
	/** The Blueprint that made the class; null for native classes. */
	UObject* ClassGeneratedBy = nullptr;
#endif
	ClassConstructorType ClassConstructor = nullptr;
	ClassAddReferencedObjectsType ClassAddReferencedObjects = nullptr;
	TArray<FImplementedInterface> Interfaces;
	/** Counter for unique object names of this class. */
	int32 ClassUnique = 0;

	UClass* GetSuperClass() const { return (UClass*)SuperStruct; }
	bool HasAnyClassFlags(EClassFlags FlagsToCheck) const { return (ClassFlags & FlagsToCheck) != 0; }
	bool HasAllClassFlags(EClassFlags FlagsToCheck) const { return (ClassFlags & FlagsToCheck) == FlagsToCheck; }
	EClassFlags GetClassFlags() const { return ClassFlags; }
	bool IsNative() const { return HasAnyClassFlags(CLASS_Native); }
	UClass* GetAuthoritativeClass() { return this; }
	const UClass* GetAuthoritativeClass() const { return this; }
	/** "U" or "A" (actors) or "I", as the C++ name starts. */
	const TCHAR* GetPrefixCPP() const;
	FString GetConfigName() const { return ClassConfigName.ToString(); }
	FString GetDescription() const { return GetName(); }

	/** The class default object, made (and its configuration loaded) on first request. */
	UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
	template <class T>
	T* GetDefaultObject() const
	{
		return (T*)GetDefaultObject();
	}
	/** "Default__<ClassName>". */
	FName GetDefaultObjectName() const;

	/** True when this class (or a super class) implements the interface, or an interface derived from it. */
	bool ImplementsInterface(const UClass* SomeInterface) const;
	void AddInterface(const FImplementedInterface& Interface);

	/** A function of this class, or of its super classes with IncludeSuper. */
	UFunction* FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper = EIncludeSuperFlag::IncludeSuper) const;
	void AddFunctionToFunctionMap(UFunction* Function, FName FuncName);
	STANDIN_TEST_HOOK const TMap<FName, UFunction*>& GetFunctionMap() const { return FuncMap; }

	void CallAddReferencedObjects(UObject* Obj, FReferenceCollector& Collector) const
	{
		if (ClassAddReferencedObjects)
		{
			ClassAddReferencedObjects(Obj, Collector);
		}
	}

private:
	friend struct FNativeTypeRegistrar;
	friend struct FObjectInitializerAccess;
	friend class UObject;

	mutable UObject* ClassDefaultObject = nullptr;
	TMap<FName, UFunction*> FuncMap;
	/** The C++ prefix of the class's name. */
	TCHAR PrefixCPP = TEXT('U');
};

/** The reflected struct of a C++ struct: its StaticStruct(), or the engine value types' registrations. */
template <class T>
struct TBaseStructure
{
	template <class U = T>
	static auto Get() -> decltype(U::StaticStruct())
	{
		return U::StaticStruct();
	}
};

// Engine value types of Core, reflected by CoreUObject with their members so config and JSON can read and write them.
#define STANDIN_DECLARE_BASE_STRUCTURE(Type) \
	struct Type; \
	template <> \
	struct TBaseStructure<Type> \
	{ \
		COREUOBJECT_API static UScriptStruct* Get(); \
	};
STANDIN_DECLARE_BASE_STRUCTURE(FVector)
STANDIN_DECLARE_BASE_STRUCTURE(FVector2D)
STANDIN_DECLARE_BASE_STRUCTURE(FRotator)
STANDIN_DECLARE_BASE_STRUCTURE(FQuat)
STANDIN_DECLARE_BASE_STRUCTURE(FTransform)
STANDIN_DECLARE_BASE_STRUCTURE(FLinearColor)
STANDIN_DECLARE_BASE_STRUCTURE(FColor)
STANDIN_DECLARE_BASE_STRUCTURE(FIntPoint)
STANDIN_DECLARE_BASE_STRUCTURE(FIntVector)
STANDIN_DECLARE_BASE_STRUCTURE(FGuid)
STANDIN_DECLARE_BASE_STRUCTURE(FDateTime)
STANDIN_DECLARE_BASE_STRUCTURE(FTimespan)
STANDIN_DECLARE_BASE_STRUCTURE(FFrameRate)
STANDIN_DECLARE_BASE_STRUCTURE(FFrameNumber)
STANDIN_DECLARE_BASE_STRUCTURE(FFrameTime)
STANDIN_DECLARE_BASE_STRUCTURE(FQualifiedFrameTime)
STANDIN_DECLARE_BASE_STRUCTURE(FTimecode)
STANDIN_DECLARE_BASE_STRUCTURE(FSoftObjectPath)
STANDIN_DECLARE_BASE_STRUCTURE(FSoftClassPath)
#undef STANDIN_DECLARE_BASE_STRUCTURE

/** True for C++ types that have a reflected struct (a USTRUCT or an engine value type). */
template <class T, class = void>
struct THasBaseStructure : std::false_type
{
};
template <class T>
struct THasBaseStructure<T, std::void_t<decltype(TBaseStructure<T>::Get())>> : std::true_type
{
};

/** The reflected struct of a C++ struct type; the engine's spelling. */
template <class T>
UScriptStruct* StaticStruct()
{
	return TBaseStructure<T>::Get();
}

/** The class default object's name of a class: "Default__<Name>". */
STANDIN_TEST_HOOK COREUOBJECT_API FString GetDefaultObjectNameForClass(const UClass* Class);

template <typename InterfaceType>
bool UObject::Implements() const
{
	UClass* const InterfaceClass = InterfaceType::StaticClass();
	return GetClass()->ImplementsInterface(InterfaceClass);
}

#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
