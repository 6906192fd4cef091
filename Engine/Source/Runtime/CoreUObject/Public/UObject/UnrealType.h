/*
 * Describes each reflected member or parameter as a field object, so engine code can build,
 * destroy, copy, compare, hash and convert values to and from text without knowing their C++
 * types. FFieldClass gives every field type a name and a super class; IsA and CastField test
 * fields against that chain through the virtual GetClass that DECLARE_FIELD adds. FProperty
 * records where a value sits (offset, element size, fixed-array count) and declares the abstract
 * value operations. TProperty implements those operations for one C++ type with placement new,
 * destructor calls, assignment, operator== and GetTypeHash. Array, map and set properties reach
 * their values only through per-type function tables, which the script helpers wrap. Callers turn
 * a container pointer into a value pointer with ContainerPtrToValuePtr before calling a value
 * operation, and TFieldIterator collects a struct's fields into an array when it is constructed.
 */
#pragma once

// Properties: the reflected description of one member (or parameter) of a class, struct or function, with the
// operations the object system runs on its value through the C++ type (construct, destroy, copy, compare, text).

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/Object.h"
#include "UObject/Class.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/ScriptInterface.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/PropertyPortFlags.h"
#include <new>

class FField;
class FProperty;
class FReferenceCollector;
class FOutputDevice;

/** The class of a property (IntProperty, ArrayProperty, ...): a name and a super class, for IsA and CastField. */
class COREUOBJECT_API FFieldClass
{
public:
	// The super class link is what IsChildOf, and through it FField::IsA and CastField, rely on
	// for subclass tests.
	FFieldClass(const TCHAR* InCPPName, FFieldClass* InSuperClass);
	// Field classes are compared by address (ExactCastField checks GetClass() == StaticClass()),
	// so a copy would be a different class to every test.
	FFieldClass(const FFieldClass&) = delete;

	/** "IntProperty" for FIntProperty. */
	FName GetFName() const { return Name; }
	FString GetName() const { return Name.ToString(); }
	FFieldClass* GetSuperClass() const { return SuperClass; }
	// Used by FField::IsA, so a subclass passes a test for any of its ancestors.
	bool IsChildOf(const FFieldClass* InClass) const;

private:
	// The name given at construction; GetFName and GetName return it.
	FName Name;
	// The link that subclass tests follow.
	FFieldClass* SuperClass;
};

/** What owns a field: a UStruct (class, struct, function) or another field (the inner property of an array). */
class FFieldVariant
{
public:
	// Both pointers start null and bIsUObject is false, so a default variant is invalid and
	// converts to neither a field nor an object.
	FFieldVariant() = default;
	// Lets nullptr stand for "no owner" without ambiguity between the field and object
	// constructors.
	FFieldVariant(std::nullptr_t) {}
	// Stores a field owner; the const is cast away because owners are kept as mutable pointers.
	FFieldVariant(const FField* InField)
		: Field(const_cast<FField*>(InField))
	{
	}
	// Enabled only for UObject-derived T, so a field pointer always picks the FField overload and
	// bIsUObject is set only here.
	template <class T, class = std::enable_if_t<std::is_base_of<UObject, T>::value>>
	FFieldVariant(const T* InObject)
		: Object(const_cast<T*>(InObject))
		, bIsUObject(true)
	{
	}

	// The flag, not which pointer is non-null, decides what kind of owner this is.
	bool IsUObject() const { return bIsUObject; }
	// Checks only the pointer the flag selects; the other one is always null.
	bool IsValid() const { return bIsUObject ? Object != nullptr : Field != nullptr; }
	// Null for object owners, so callers can test the result instead of calling IsUObject first.
	FField* ToField() const { return bIsUObject ? nullptr : Field; }
	// Null for field owners, which is what GetOwner relies on for its UObject branch.
	UObject* ToUObject() const { return bIsUObject ? Object : nullptr; }
	explicit operator bool() const { return IsValid(); }

private:
	// Set only by the UObject constructor.
	UObject* Object = nullptr;
	// Set only by the FField constructor.
	FField* Field = nullptr;
	// Selects which of the two pointers holds the owner.
	bool bIsUObject = false;
};

// Gives each property class Super and ThisClass typedefs, a StaticClass and a GetClass override
// returning it, so IsA tests the most derived class. The macro ends in a public section, so
// members written after it are public until another access specifier.
#define DECLARE_FIELD(TClass, TSuperClass) \
public: \
	typedef TSuperClass Super; \
	typedef TClass ThisClass; \
	static FFieldClass* StaticClass(); \
	FFieldClass* GetClass() const override { return StaticClass(); }

/** A reflected member that is not a UObject: the base of every property. */
class COREUOBJECT_API FField
{
public:
	// Declared directly because FField has no DECLARE_FIELD of its own; it is the root of the
	// chain.
	typedef FField ThisClass;

	// The owner is stored as given; Next starts null until the owning struct or property links
	// this field into its list.
	FField(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags = RF_NoFlags);
	virtual ~FField();
	// Fields are not copyable because other fields and their owner refer to them by address
	// through Next and Owner.
	FField(const FField&) = delete;
	FField& operator=(const FField&) = delete;

	// The class object of the root field type; every DECLARE_FIELD class reaches it through its
	// Super chain.
	static FFieldClass* StaticClass();
	// Virtual so IsA sees the real class of a field reached through an FField pointer.
	virtual FFieldClass* GetClass() const { return StaticClass(); }
	// A subclass test: an FClassProperty passes IsA(FObjectProperty::StaticClass()) because its
	// class has FObjectProperty as an ancestor.
	bool IsA(const FFieldClass* FieldType) const { return GetClass()->IsChildOf(FieldType); }
	// Typed form of IsA for code that names the field class as a template argument.
	template <class T>
	bool IsA() const
	{
		// Forwards to the FFieldClass form with the static class of T.
		return IsA(T::StaticClass());
	}

	// The name as stored; no copy of the string is made.
	FName GetFName() const { return NamePrivate; }
	// Converts the FName each call, so prefer GetFName in loops.
	FString GetName() const { return NamePrivate.ToString(); }
	// Returns the same text as GetName.
	FString GetAuthoredName() const { return GetName(); }
	/** "OwnerPath:Name". */
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	/** "ClassName OwnerPath:Name". */
	FString GetFullName() const;

	// Either a UStruct or an outer field; GetOwner and the GetOwner* accessors read it.
	FFieldVariant Owner;
	/** The next field of the same owner. */
	FField* Next = nullptr;

	// Resolves the owner to T, or null when the owner is the other kind or not a T. For the inner
	// property of a TArray<int32>, GetOwner<FArrayProperty>() returns the array property and
	// GetOwner<UStruct>() returns null.
	template <class T>
	T* GetOwner() const
	{
		// Chosen at compile time, so T must be either a UObject type or a field type.
		if constexpr (std::is_base_of<UObject, T>::value)
		{
			// ToUObject is null for field owners, and Cast gives null when the object is not a T.
			return Cast<T>(Owner.ToUObject());
		}
		else
		{
			// Null when the owner is a UObject, which the next line tests before IsA.
			FField* OwnerField = Owner.ToField();
			// A C-style cast is enough once IsA<T> has confirmed the field's class.
			return OwnerField && OwnerField->IsA<T>() ? (T*)OwnerField : nullptr;
		}
	}
	// Declared for the outermost object owner; its walk through field owners is defined elsewhere.
	UObject* GetOwnerUObject() const;
	UStruct* GetOwnerStruct() const;
	UClass* GetOwnerClass() const;
	// Only the direct owner, and only when it is a field; null for members owned by a struct.
	FField* GetOwnerProperty() const { return Owner.ToField(); }

#if WITH_EDITORONLY_DATA
	// Metadata, as the header tool read it (Category, DisplayName, ToolTip, ClampMin, ...).
	const FString& GetMetaData(const TCHAR* Key) const;
	// FName form of the lookup above.
	const FString& GetMetaData(const FName& Key) const;
	// Returns a pointer so a missing key can be told apart from a present one.
	const FString* FindMetaData(const TCHAR* Key) const;
	const FString* FindMetaData(const FName& Key) const;
	// Presence test built on FindMetaData; the value itself is not looked at.
	bool HasMetaData(const TCHAR* Key) const { return FindMetaData(Key) != nullptr; }
	bool HasMetaData(const FName& Key) const { return FindMetaData(Key) != nullptr; }
	// Stores a key and value pair into the field's metadata.
	void SetMetaData(const TCHAR* Key, const TCHAR* InValue);
	void SetMetaData(const FName& Key, FString&& InValue);
	void RemoveMetaData(const TCHAR* Key);
	// Typed readers of a metadata value by key.
	bool GetBoolMetaData(const TCHAR* Key) const;
	int32 GetINTMetaData(const TCHAR* Key) const;
	float GetFloatMetaData(const TCHAR* Key) const;
	// May be null, since MetaDataMap starts as nullptr and is only created when needed.
	const TMap<FName, FString>* GetMetaDataMap() const { return MetaDataMap; }
	// Merges every pair of the given map into this field's metadata.
	void AppendMetaData(const TMap<FName, FString>& MetaDataMapToAppend);
#endif
#if WITH_EDITOR
	FText GetDisplayNameText() const;
	FText GetToolTipText(bool bShortTooltip = false) const;
#endif

	// Object flags given at construction.
	EObjectFlags GetFlags() const { return FlagsPrivate; }

protected:
	// Set once by the constructor; every name accessor reads it.
	FName NamePrivate;
	// Returned by GetFlags.
	EObjectFlags FlagsPrivate;
#if WITH_EDITORONLY_DATA
	// Heap map created on demand; null means the field has no metadata at all.
	TMap<FName, FString>* MetaDataMap = nullptr;
#endif
};

/** A reflected member or parameter: where it sits (offset), how big it is, its flags, and what to do with its value. */
class COREUOBJECT_API FProperty : public FField
{
	// Super is FField, so IsA<FField> is true for every property.
	DECLARE_FIELD(FProperty, FField)

public:
	// The offset is the byte position of the value inside its container; ElementSize stays 0 here
	// until a subclass sets it.
	FProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags);

	// Element count of a fixed C array member; an "int32 X[4]" has 4, a plain member keeps 1.
	int32 ArrayDim = 1;
	// Bytes of one element; TProperty sets it to sizeof of its C++ type.
	int32 ElementSize = 0;
	// Changed through SetPropertyFlags and ClearPropertyFlags.
	EPropertyFlags PropertyFlags = CPF_None;
	uint16 RepIndex = 0;
	FName RepNotifyFunc;
	/** The next property of the owner's PropertyLink (own properties, then the super struct's). */
	FProperty* PropertyLinkNext = nullptr;

	// All four offset accessors return the same Offset_Internal; they differ only in the caller
	// they name.
	int32 GetOffset_ForInternal() const { return Offset_Internal; }
	int32 GetOffset_ForUFunction() const { return Offset_Internal; }
	int32 GetOffset_ForGC() const { return Offset_Internal; }
	int32 GetOffset_ForDebug() const { return Offset_Internal; }
	// Changes where every ContainerPtrToValuePtr call looks, so it must not change while values
	// are live.
	void SetOffset_Internal(int32 NewOffset) { Offset_Internal = NewOffset; }
	// Whole footprint of the member: an int32 X[4] gives 4 * 4 = 16 bytes.
	int32 GetSize() const { return ArrayDim * ElementSize; }
	int32 GetElementSize() const { return ElementSize; }
	// Defaults to 1; TProperty sets it to alignof of its C++ type.
	int32 GetMinAlignment() const { return MinAlignment; }
	void SetMinAlignment(int32 InAlignment) { MinAlignment = InAlignment; }

	EPropertyFlags GetPropertyFlags() const { return PropertyFlags; }
	// ORs the flags in, so existing flags are kept; use ClearPropertyFlags to remove any.
	void SetPropertyFlags(EPropertyFlags NewFlags) { PropertyFlags |= NewFlags; }
	// Clears exactly the given bits and leaves all others set.
	void ClearPropertyFlags(EPropertyFlags FlagsToClear) { PropertyFlags &= ~FlagsToClear; }
	// With flags A|B, checking A|C is true here but false for HasAllPropertyFlags.
	bool HasAnyPropertyFlags(uint64 FlagsToCheck) const { return (PropertyFlags & FlagsToCheck) != 0; }
	// True only when every bit of FlagsToCheck is set; an empty mask is always true.
	bool HasAllPropertyFlags(uint64 FlagsToCheck) const { return (PropertyFlags & FlagsToCheck) == FlagsToCheck; }
	// Built on HasAnyPropertyFlags with the single CPF_EditorOnly bit.
	bool IsEditorOnlyProperty() const { return HasAnyPropertyFlags(CPF_EditorOnly); }

	/** Where the value sits inside an object or struct (the container). */
	template <typename ValueType = void>
	ValueType* ContainerPtrToValuePtr(void* ContainerPtr, int32 ArrayIndex = 0) const
	{
		// Offset plus ArrayIndex whole elements: offset 8 with 4-byte elements and ArrayIndex 2
		// gives byte 16. ArrayIndex must lie in [0, ArrayDim).
		return (ValueType*)((uint8*)ContainerPtr + Offset_Internal + ElementSize * ArrayIndex);
	}
	// Same arithmetic for read-only containers.
	template <typename ValueType = void>
	const ValueType* ContainerPtrToValuePtr(const void* ContainerPtr, int32 ArrayIndex = 0) const
	{
		return (const ValueType*)((const uint8*)ContainerPtr + Offset_Internal + ElementSize * ArrayIndex);
	}
	// Forwards a UObject container to the void* form.
	template <typename ValueType = void>
	ValueType* ContainerPtrToValuePtr(UObject* ContainerPtr, int32 ArrayIndex = 0) const
	{
		return ContainerPtrToValuePtr<ValueType>((void*)ContainerPtr, ArrayIndex);
	}
	// Forwards a const UObject container to the const void* form.
	template <typename ValueType = void>
	const ValueType* ContainerPtrToValuePtr(const UObject* ContainerPtr, int32 ArrayIndex = 0) const
	{
		return ContainerPtrToValuePtr<ValueType>((const void*)ContainerPtr, ArrayIndex);
	}

	/** The C++ type as declared ("int32", "TArray", with ExtendedTypeText "<FString>"). */
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const = 0;
	// Passes ExtendedTypeText through, so template arguments such as "<FString>" land in it.
	virtual FString GetCPPMacroType(FString& ExtendedTypeText) const { return GetCPPType(&ExtendedTypeText); }
	/** Whether two properties hold the same type (for checking function signatures). */
	virtual bool SameType(const FProperty* Other) const;

	// Value operations; Dest/Src/A/B point at the value (ArrayDim elements), not at the container.
	virtual void InitializeValue(void* Dest) const = 0;
	// Runs destructors without freeing memory; the value must have been initialised first.
	virtual void DestroyValue(void* Dest) const = 0;
	// Copies one element; CopyCompleteValue loops it over ArrayDim.
	virtual void CopySingleValue(void* Dest, void const* Src) const = 0;
	// Copies every element of a fixed array through the virtual single copy, so each type's own
	// copy rules apply.
	void CopyCompleteValue(void* Dest, void const* Src) const
	{
		// With ArrayDim 3 and ElementSize 8, elements are copied at byte offsets 0, 8 and 16.
		for (int32 Index = 0; Index < ArrayDim; ++Index)
		{
			CopySingleValue((uint8*)Dest + Index * ElementSize, (const uint8*)Src + Index * ElementSize);
		}
	}
	// Resets a value to its type's default.
	virtual void ClearValue(void* Data) const;
	/** B may be null: compares with the type's default value. */
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const = 0;
	// Returns 0 unless overridden, so every value of such a type hashes the same.
	virtual uint32 GetValueTypeHash(const void* Src) const { return 0; }

	// Operates on element 0 onward, so all ArrayDim elements of the member are initialised.
	void InitializeValue_InContainer(void* Container) const { InitializeValue(ContainerPtrToValuePtr<void>(Container)); }
	// Destroys the whole member inside the container.
	void DestroyValue_InContainer(void* Container) const { DestroyValue(ContainerPtrToValuePtr<void>(Container)); }
	// Both containers are offset the same way, so Src and Dest must be containers of the same
	// struct.
	void CopyCompleteValue_InContainer(void* Dest, const void* Src) const { CopyCompleteValue(ContainerPtrToValuePtr<void>(Dest), ContainerPtrToValuePtr<void>(Src)); }
	// Copies only the element at ArrayIndex of a fixed array member.
	void CopySingleValue_InContainer(void* Dest, const void* Src, int32 ArrayIndex = 0) const
	{
		CopySingleValue(ContainerPtrToValuePtr<void>(Dest, ArrayIndex), ContainerPtrToValuePtr<void>(Src, ArrayIndex));
	}
	// Compares the element at ArrayIndex in two containers.
	bool Identical_InContainer(const void* A, const void* B, int32 ArrayIndex = 0, uint32 PortFlags = 0) const
	{
		// A null B stays null rather than being offset, so the comparison with the type's default
		// still applies; offsetting null would produce a wild pointer.
		return Identical(ContainerPtrToValuePtr<void>(A, ArrayIndex), B ? ContainerPtrToValuePtr<void>(B, ArrayIndex) : nullptr, PortFlags);
	}

	// Text, in the engine's config text form: True/False, numbers, enum value names, "(X=1,Y=2)" structs,
	// "(a,b)" arrays, object paths. PPF_Delimited quotes strings (inside structs and containers).

	/** Appends the value as text; with DefaultValue, struct members equal to the default are left out. */
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const = 0;
	// Works on a value pointer; Delta is the default to diff against.
	bool ExportText_Direct(FString& ValueStr, const void* Data, const void* Delta, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const;
	// Container form; like Identical_InContainer, a null Delta is passed on as null instead of
	// being offset.
	bool ExportText_InContainer(int32 Index, FString& ValueStr, const void* Data, const void* Delta, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const
	{
		return ExportText_Direct(ValueStr, ContainerPtrToValuePtr<void>(Data, Index), Delta ? ContainerPtrToValuePtr<void>(Delta, Index) : nullptr, Parent, PortFlags, ExportRootScope);
	}
	/**
	 * Reads the value from text; returns the text after what was read, or null when it could not be read (the reason
	 * goes to ErrorText, or to the log when there is none). The value is unchanged on failure.
	 */
	const TCHAR* ImportText(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const;

	/** Reports the objects the value references to the garbage collector (strong references only). */
	virtual bool ContainsObjectReference(bool bStrongOnly = true) const { return false; }
	// No-op by default; types holding strong object references override it to report them.
	virtual void AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const {}

	/** Resolves a lazily named type (an object class named by a type the generated code could not see complete). */
	virtual void ResolveLazyTypes() const {}

	// False here; string, text, struct, container and delegate kinds override it to true.
	virtual bool PassCPPArgsByRef() const { return false; }

protected:
	// The per-type parser; it returns the text after the value or null, and the numeric one
	// reports its own error through ReportImportTextError.
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const = 0;

	// Byte offset of the value in its container; 0 until set by a constructor or
	// SetOffset_Internal.
	int32 Offset_Internal = 0;
	// Starts at 1 so a property with no C++ type still has a usable alignment.
	int32 MinAlignment = 1;
};

/** Reports an import error: to ErrorText when given, else to the log. */
COREUOBJECT_API void ReportImportTextError(FOutputDevice* ErrorText, const FProperty* Property, const TCHAR* Message, const TCHAR* Buffer);

namespace PropertyTypeDetail
{
	// Primary template: assumes no equality operator.
	template <class T, class = void>
	struct THasEquality : std::false_type
	{
	};
	// Picked when "const T == const T" compiles; void_t turns a failed expression into the primary
	// template instead of an error.
	template <class T>
	struct THasEquality<T, std::void_t<decltype(std::declval<const T&>() == std::declval<const T&>())>> : std::true_type
	{
	};
	// Primary template: assumes no GetTypeHash overload.
	template <class T, class = void>
	struct THasTypeHash : std::false_type
	{
	};
	// Picked when GetTypeHash(const T&) is found, including by argument-dependent lookup.
	template <class T>
	struct THasTypeHash<T, std::void_t<decltype(GetTypeHash(std::declval<const T&>()))>> : std::true_type
	{
	};
}

/** Common operations of properties whose value is one C++ type. */
template <typename InTCppType, class TInPropertyBaseClass>
class TProperty : public TInPropertyBaseClass
{
public:
	// The C++ type the value operations cast raw pointers to.
	typedef InTCppType TCppType;

	// Forwards everything to the chosen base, then fixes size and alignment from the C++ type.
	TProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags)
		: TInPropertyBaseClass(InOwner, InName, InObjectFlags, InOffset, InFlags)
	{
		// An FIntProperty gets 4 here, and GetSize then multiplies by ArrayDim.
		this->ElementSize = sizeof(TCppType);
		// Matches the real type so struct layout code can respect it.
		this->MinAlignment = alignof(TCppType);
	}

	// Reinterprets a raw value pointer; no check that it really holds a TCppType.
	static const TCppType* GetPropertyValuePtr(const void* A) { return (const TCppType*)A; }
	static TCppType* GetPropertyValuePtr(void* A) { return (TCppType*)A; }
	static const TCppType& GetPropertyValue(const void* A) { return *GetPropertyValuePtr(A); }
	// A value-initialised TCppType: 0 for numbers, empty for strings.
	static TCppType GetDefaultPropertyValue() { return TCppType(); }
	// A null B yields the default, which is how Identical compares against the type's default; for
	// int32 a null B compares as 0.
	static TCppType GetOptionalPropertyValue(const void* B) { return B ? GetPropertyValue(B) : GetDefaultPropertyValue(); }
	// Uses assignment, so the target must already be a constructed value.
	static void SetPropertyValue(void* A, const TCppType& Value) { *GetPropertyValuePtr(A) = Value; }
	// Container form: applies the property offset and ArrayIndex first.
	TCppType* GetPropertyValuePtr_InContainer(void* A, int32 ArrayIndex = 0) const { return GetPropertyValuePtr(this->template ContainerPtrToValuePtr<void>(A, ArrayIndex)); }
	const TCppType* GetPropertyValuePtr_InContainer(const void* A, int32 ArrayIndex = 0) const { return GetPropertyValuePtr(this->template ContainerPtrToValuePtr<void>(A, ArrayIndex)); }
	const TCppType& GetPropertyValue_InContainer(const void* A, int32 ArrayIndex = 0) const { return *GetPropertyValuePtr_InContainer(A, ArrayIndex); }
	// Writes one element of a fixed array inside a container.
	void SetPropertyValue_InContainer(void* A, const TCppType& Value, int32 ArrayIndex = 0) const { *GetPropertyValuePtr_InContainer(A, ArrayIndex) = Value; }

	// Builds ArrayDim default values in place; the memory must be raw, since a value already there
	// would be overwritten without its destructor.
	void InitializeValue(void* Dest) const override
	{
		for (int32 Index = 0; Index < this->ArrayDim; ++Index)
		{
			// Placement new with "()" value-initialises, so numbers start at 0 rather than with
			// leftover bytes.
			new ((uint8*)Dest + Index * sizeof(TCppType)) TCppType();
		}
	}
	// Mirrors InitializeValue; the memory stays allocated and must not be destroyed twice.
	void DestroyValue(void* Dest) const override
	{
		for (int32 Index = 0; Index < this->ArrayDim; ++Index)
		{
			((TCppType*)((uint8*)Dest + Index * sizeof(TCppType)))->~TCppType();
		}
	}
	// Assigns one element; nothing is constructed, so Dest must hold a live value.
	void CopySingleValue(void* Dest, void const* Src) const override
	{
		// Self-assignment is skipped when both pointers are the same.
		if (Dest != Src)
		{
			*GetPropertyValuePtr(Dest) = GetPropertyValue(Src);
		}
	}
	// Assigns a freshly constructed default over the live value.
	void ClearValue(void* Data) const override { SetPropertyValue(Data, TCppType()); }
	// Chooses at compile time between value equality and address comparison.
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override
	{
		if constexpr (PropertyTypeDetail::THasEquality<TCppType>::value)
		{
			// B may be null and then stands for the default value.
			return GetPropertyValue(A) == GetOptionalPropertyValue(B);
		}
		else
		{
			// Without operator== only the same address counts as identical.
			return A == B;
		}
	}
	// Hash of the value when GetTypeHash exists for the type, else 0.
	uint32 GetValueTypeHash(const void* Src) const override
	{
		if constexpr (PropertyTypeDetail::THasTypeHash<TCppType>::value)
		{
			return GetTypeHash(GetPropertyValue(Src));
		}
		else
		{
			// Every value of a type without GetTypeHash hashes to 0.
			return 0;
		}
	}
};

/** A number; integer properties may carry an enum (FByteProperty). */
class COREUOBJECT_API FNumericProperty : public FProperty
{
	// Super is FProperty, so CastField<FNumericProperty> matches every numeric kind.
	DECLARE_FIELD(FNumericProperty, FProperty)

public:
	using FProperty::FProperty;

	// Defaults describe an integer; TProperty_Numeric overrides them from type traits.
	virtual bool IsFloatingPoint() const { return false; }
	virtual bool IsInteger() const { return true; }
	// Null unless overridden; FByteProperty returns its Enum.
	virtual UEnum* GetIntPropertyEnum() const { return nullptr; }
	// True only when an enum is attached, so a plain uint8 is not an enum.
	bool IsEnum() const { return GetIntPropertyEnum() != nullptr; }
	// Unsigned and signed setters so callers keep the sign of the source number; both convert to
	// the stored type.
	virtual void SetIntPropertyValue(void* Data, uint64 Value) const = 0;
	virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
	// Converts from double to the stored type.
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
	// Parses text into the stored type.
	virtual void SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const = 0;
	virtual int64 GetSignedIntPropertyValue(void const* Data) const = 0;
	virtual uint64 GetUnsignedIntPropertyValue(void const* Data) const = 0;
	virtual double GetFloatingPointPropertyValue(void const* Data) const = 0;
	virtual FString GetNumericPropertyValueToString(void const* Data) const = 0;
	// True here; TProperty_Numeric narrows it to a round-trip test.
	virtual bool CanHoldValue(int64 Value) const { return true; }
};

/** Text form of numbers shared by the numeric properties. */
namespace NumericPropertyText
{
	// Text for signed integers, widened to 64 bits.
	COREUOBJECT_API FString Format(int64 Value);
	// Text for unsigned integers, so values above the int64 maximum print correctly.
	COREUOBJECT_API FString Format(uint64 Value);
	// Text for float and double values.
	COREUOBJECT_API FString Format(float Value);
	COREUOBJECT_API FString Format(double Value);
	/** Reads a number (decimal, 0x hex, or floating point); returns the text after it, or null. */
	COREUOBJECT_API const TCHAR* ParseInteger(const TCHAR* Buffer, bool bSigned, int64& OutSigned, uint64& OutUnsigned);
	// Parses a floating point number; returns the text after it, or null.
	COREUOBJECT_API const TCHAR* ParseFloat(const TCHAR* Buffer, double& OutValue);
}

/** A property holding one number type. */
template <typename InTCppType>
class TProperty_Numeric : public TProperty<InTCppType, FNumericProperty>
{
	// Base that supplies size, alignment and the value operations for TCppType.
	typedef TProperty<InTCppType, FNumericProperty> Super;

public:
	// The number type this property stores.
	typedef InTCppType TCppType;
	using Super::Super;

	// Taken from the C++ type, so float and double report true.
	bool IsFloatingPoint() const override { return std::is_floating_point<TCppType>::value; }
	// True for every integral type, including uint8.
	bool IsInteger() const override { return std::is_integral<TCppType>::value; }
	// Converts with a C cast and no range check: FUInt16Property given 70000 stores 70000 - 65536
	// = 4464.
	void SetIntPropertyValue(void* Data, uint64 Value) const override { *(TCppType*)Data = (TCppType)Value; }
	// Same conversion from a signed source; out-of-range values wrap into the stored type.
	void SetIntPropertyValue(void* Data, int64 Value) const override { *(TCppType*)Data = (TCppType)Value; }
	// Conversion to an integer type drops the fraction toward zero.
	void SetFloatingPointPropertyValue(void* Data, double Value) const override { *(TCppType*)Data = (TCppType)Value; }
	// The parse result is discarded: on bad text Data is unchanged and nothing is reported.
	void SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const override { ImportNumber(Value, Data); }
	// Reads the stored number widened to int64.
	int64 GetSignedIntPropertyValue(void const* Data) const override { return (int64) * (const TCppType*)Data; }
	// Reads the stored number widened to uint64.
	uint64 GetUnsignedIntPropertyValue(void const* Data) const override { return (uint64) * (const TCppType*)Data; }
	// Reads the stored number converted to double.
	double GetFloatingPointPropertyValue(void const* Data) const override { return (double)*(const TCppType*)Data; }
	// Picks the Format overload by type so signed and unsigned values keep their own ranges.
	FString GetNumericPropertyValueToString(void const* Data) const override
	{
		// Copied out once so the branches below convert a plain value.
		const TCppType Value = *(const TCppType*)Data;
		if constexpr (std::is_floating_point<TCppType>::value)
		{
			// Float and double reach the matching floating overload directly.
			return NumericPropertyText::Format(Value);
		}
		else if constexpr (std::is_signed<TCppType>::value)
		{
			// A signed int8 of -5 goes through Format(int64 -5).
			return NumericPropertyText::Format((int64)Value);
		}
		else
		{
			// A uint8 of 200 goes through Format(uint64 200).
			return NumericPropertyText::Format((uint64)Value);
		}
	}
	// Answers whether a 64-bit value fits the stored type without change.
	bool CanHoldValue(int64 Value) const override
	{
		if constexpr (std::is_floating_point<TCppType>::value)
		{
			// Floating types always report true; precision loss is not checked.
			return true;
		}
		else
		{
			// Round trip test: int8 given 200 wraps to -56, which differs from 200, so false; -5
			// survives and gives true; uint8 given -1 becomes 255, so false.
			return (int64)(TCppType)Value == Value;
		}
	}
	// Writes the plain number; DefaultValue, Parent and PortFlags play no part for numbers.
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override
	{
		ValueStr += GetNumericPropertyValueToString(PropertyValue);
	}

protected:
	// Shared parser for import and SetNumericPropertyValueFromString; returns the text after the
	// number or null.
	const TCHAR* ImportNumber(const TCHAR* Buffer, void* Data) const
	{
		if constexpr (std::is_floating_point<TCppType>::value)
		{
			// Parsed at double precision, then narrowed to the stored type.
			double Value = 0;
			const TCHAR* End = NumericPropertyText::ParseFloat(Buffer, Value);
			// Only a successful parse writes, so a failure leaves the old value.
			if (End)
			{
				*(TCppType*)Data = (TCppType)Value;
			}
			return End;
		}
		else
		{
			// Both outputs start at 0; the signedness flag decides which one ParseInteger fills
			// and which is read below.
			int64 Signed = 0;
			uint64 Unsigned = 0;
			// The signedness of TCppType tells the parser which output to fill.
			const TCHAR* End = NumericPropertyText::ParseInteger(Buffer, std::is_signed<TCppType>::value, Signed, Unsigned);
			// Writes only on success; the cast adds no range check of its own.
			if (End)
			{
				*(TCppType*)Data = std::is_signed<TCppType>::value ? (TCppType)Signed : (TCppType)Unsigned;
			}
			// Null tells ImportText_Internal to report the error.
			return End;
		}
	}
	// Parses and, on failure, reports the problem; it writes nothing then.
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override
	{
		const TCHAR* End = ImportNumber(Buffer, Data);
		if (!End)
		{
			// Reports the text as it was given, not the point where parsing stopped.
			ReportImportTextError(ErrorText, this, TEXT("expected a number"), Buffer);
		}
		return End;
	}
};

// Declares one numeric property class per C++ type. Its DECLARE_FIELD names FNumericProperty as
// Super, so the class chain used by IsA goes straight to FNumericProperty; GetCPPType returns the
// given literal.
#define STANDIN_DECLARE_NUMERIC_PROPERTY(TClass, TCppType, CppName) \
	class COREUOBJECT_API TClass : public TProperty_Numeric<TCppType> \
	{ \
		DECLARE_FIELD(TClass, FNumericProperty) \
	public: \
		using TProperty_Numeric<TCppType>::TProperty_Numeric; \
		FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override { return TEXT(CppName); } \
	};

// Nine numeric kinds; byte is declared separately because it may carry an enum.
STANDIN_DECLARE_NUMERIC_PROPERTY(FInt8Property, int8, "int8")
STANDIN_DECLARE_NUMERIC_PROPERTY(FInt16Property, int16, "int16")
STANDIN_DECLARE_NUMERIC_PROPERTY(FIntProperty, int32, "int32")
STANDIN_DECLARE_NUMERIC_PROPERTY(FInt64Property, int64, "int64")
STANDIN_DECLARE_NUMERIC_PROPERTY(FUInt16Property, uint16, "uint16")
STANDIN_DECLARE_NUMERIC_PROPERTY(FUInt32Property, uint32, "uint32")
STANDIN_DECLARE_NUMERIC_PROPERTY(FUInt64Property, uint64, "uint64")
STANDIN_DECLARE_NUMERIC_PROPERTY(FFloatProperty, float, "float")
STANDIN_DECLARE_NUMERIC_PROPERTY(FDoubleProperty, double, "double")
#undef STANDIN_DECLARE_NUMERIC_PROPERTY

/** A uint8, or a TEnumAsByte<E> of a reflected enum (then its text is the enum value's name). */
class COREUOBJECT_API FByteProperty : public TProperty_Numeric<uint8>
{
	// Super is FNumericProperty, as for the macro-made numeric classes.
	DECLARE_FIELD(FByteProperty, FNumericProperty)

public:
	using TProperty_Numeric<uint8>::TProperty_Numeric;

	// Null for a plain uint8; when set, IsEnum is true and the text form uses the enum.
	UEnum* Enum = nullptr;

	// Exposes Enum to generic numeric code through FNumericProperty.
	UEnum* GetIntPropertyEnum() const override { return Enum; }
	// Declared separately because the C++ type text depends on whether Enum is set.
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override;
};

/** A bool, or one bit of a bitfield ("uint8 bFlag : 1"): FieldMask selects the bits of the byte at the offset. */
class COREUOBJECT_API FBoolProperty : public FProperty
{
	DECLARE_FIELD(FBoolProperty, FProperty)

public:
	// The masks and native bool size locate the bit or byte inside the value.
	FBoolProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, uint8 InByteMask, uint32 InNativeBoolSize, bool bInIsNativeBool);

	// Accessors for the layout values given at construction.
	uint8 GetFieldSize() const { return FieldSize; }
	uint8 GetByteOffset() const { return ByteOffset; }
	uint8 GetByteMask() const { return ByteMask; }
	uint8 GetFieldMask() const { return FieldMask; }
	// A full-byte mask means a real bool rather than one bit of a bitfield.
	bool IsNativeBool() const { return FieldMask == 0xff; }

	// Reads the byte at ByteOffset and tests the FieldMask bits: byte 0x05 with mask 0x04 gives
	// true.
	bool GetPropertyValue(void const* A) const { return (((const uint8*)A)[ByteOffset] & FieldMask) != 0; }
	// Changes only the masked bits, so the other bitfield members sharing the byte keep their
	// values.
	void SetPropertyValue(void* A, bool Value) const
	{
		// ByteOffset is added after the value pointer, so A must point at the value, not at the
		// container.
		uint8* Byte = (uint8*)A + ByteOffset;
		*Byte = (uint8)((*Byte & ~FieldMask) | (Value ? ByteMask : 0));
	}
	// ContainerPtrToValuePtr applies the property offset; GetPropertyValue then adds ByteOffset.
	bool GetPropertyValue_InContainer(void const* A, int32 ArrayIndex = 0) const { return GetPropertyValue(ContainerPtrToValuePtr<void>(A, ArrayIndex)); }
	// Container form of SetPropertyValue for one element of a fixed array.
	void SetPropertyValue_InContainer(void* A, bool Value, int32 ArrayIndex = 0) const { SetPropertyValue(ContainerPtrToValuePtr<void>(A, ArrayIndex), Value); }
	// Default for comparisons and new values.
	static bool GetDefaultPropertyValue() { return false; }

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	void InitializeValue(void* Dest) const override;
	// Nothing to destroy: a bool or bit owns no resources.
	void DestroyValue(void* Dest) const override {}
	void CopySingleValue(void* Dest, void const* Src) const override;
	void ClearValue(void* Data) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	// True hashes to 1 and false to 0.
	uint32 GetValueTypeHash(const void* Src) const override { return GetPropertyValue(Src) ? 1u : 0u; }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override;

private:
	// Layout values set by the constructor and read by the accessors above.
	uint8 FieldSize;
	uint8 ByteOffset;
	uint8 ByteMask;
	uint8 FieldMask;
};

/** An FString. */
class COREUOBJECT_API FStrProperty : public TProperty<FString, FProperty>
{
	DECLARE_FIELD(FStrProperty, FProperty)

public:
	using TProperty<FString, FProperty>::TProperty;
	// Fixed C++ type text.
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override { return TEXT("FString"); }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	// FString arguments go by reference to avoid copying the string.
	bool PassCPPArgsByRef() const override { return true; }

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override;
};

/** An FName. */
class COREUOBJECT_API FNameProperty : public TProperty<FName, FProperty>
{
	DECLARE_FIELD(FNameProperty, FProperty)

public:
	using TProperty<FName, FProperty>::TProperty;
	// Fixed C++ type text.
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override { return TEXT("FName"); }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override;
};

/** An FText. */
class COREUOBJECT_API FTextProperty : public TProperty<FText, FProperty>
{
	DECLARE_FIELD(FTextProperty, FProperty)

public:
	using TProperty<FText, FProperty>::TProperty;
	// Fixed C++ type text.
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override { return TEXT("FText"); }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	uint32 GetValueTypeHash(const void* Src) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	// FText arguments go by reference.
	bool PassCPPArgsByRef() const override { return true; }

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override;
};

/** A reflected enum of any size (enum class E : uint8, ...), with its underlying number property. */
class COREUOBJECT_API FEnumProperty : public FProperty
{
	DECLARE_FIELD(FEnumProperty, FProperty)

public:
	// Takes the enum and the number property it is stored as.
	FEnumProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum, FNumericProperty* InUnderlyingProp);
	~FEnumProperty() override;

	// The number property that holds the enum's bits.
	FNumericProperty* GetUnderlyingProperty() const { return UnderlyingProp; }
	/** Takes ownership of the number property the enum is stored as. */
	void SetUnderlyingProperty(FNumericProperty* InUnderlyingProp);
	// The reflected enum this property names values from.
	UEnum* GetEnum() const { return Enum; }

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	void InitializeValue(void* Dest) const override;
	// Nothing to destroy: the value is a plain number.
	void DestroyValue(void* Dest) const override {}
	void CopySingleValue(void* Dest, void const* Src) const override;
	void ClearValue(void* Data) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	uint32 GetValueTypeHash(const void* Src) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override;

private:
	// The number property behind the enum, whose size the enum takes.
	FNumericProperty* UnderlyingProp;
	// The enum used for value names.
	UEnum* Enum;
};

/** Base of properties that refer to an object: hard, weak, soft, and the class forms. */
class COREUOBJECT_API FObjectPropertyBase : public FProperty
{
	DECLARE_FIELD(FObjectPropertyBase, FProperty)

public:
	// InClass may be null; it can be set later by SetPropertyClass or ResolveLazyTypes.
	FObjectPropertyBase(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UClass* InClass = nullptr);

	/** The class the referenced object must be (null until a lazily named class is found). */
	UClass* PropertyClass = nullptr;

	// Replaces the class constraint; existing values are not checked.
	void SetPropertyClass(UClass* NewPropertyClass) { PropertyClass = NewPropertyClass; }
	/** For a class the generated code could only name (it saw the type incomplete): its C++ name, found on demand. */
	void SetLazyPropertyClassName(const FString& InCppClassName) { LazyPropertyClassName = InCppClassName; }
	// Const so it can run from const code; LazyPropertyClassName is mutable for that reason.
	void ResolveLazyTypes() const override;

	// Each reference kind reads its own storage (raw pointer, weak pointer, soft pointer) and
	// returns a plain object pointer.
	virtual UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const = 0;
	// Each kind converts the object into its own storage.
	virtual void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const = 0;
	// Container form: applies the offset and ArrayIndex first.
	UObject* GetObjectPropertyValue_InContainer(const void* ContainerAddress, int32 ArrayIndex = 0) const { return GetObjectPropertyValue(ContainerPtrToValuePtr<void>(ContainerAddress, ArrayIndex)); }
	// Container form of the setter.
	void SetObjectPropertyValue_InContainer(void* ContainerAddress, UObject* Value, int32 ArrayIndex = 0) const { SetObjectPropertyValue(ContainerPtrToValuePtr<void>(ContainerAddress, ArrayIndex), Value); }

	/** The text of a reference: the object's path, or "None". */
	static FString GetExportPath(const UObject* Object, const UObject* Parent = nullptr, const UObject* ExportRootScope = nullptr, const uint32 PortFlags = PPF_None);

	// Shared export for every reference kind that does not override it.
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	// Shared import for reference kinds; soft and interface kinds override it.
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override;
	/** Whether an object may be stored (it is a PropertyClass, and for class properties a subclass of MetaClass). */
	virtual bool AllowObjectValue(UObject* Object) const;
	/** Finds (or loads) the object the text names. */
	UObject* FindImportedObject(const FString& Text, uint32 PortFlags) const;

	// Mutable so the const ResolveLazyTypes can update it.
	mutable FString LazyPropertyClassName;
};

/** A hard reference: UObject* (or a pointer to a subclass). Keeps the object alive. */
class COREUOBJECT_API FObjectProperty : public TProperty<UObject*, FObjectPropertyBase>
{
	DECLARE_FIELD(FObjectProperty, FObjectPropertyBase)

public:
	// The TProperty base takes no class, so PropertyClass is assigned in the body; ElementSize
	// becomes sizeof(UObject*).
	FObjectProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UClass* InClass = nullptr)
		: TProperty<UObject*, FObjectPropertyBase>(InOwner, InName, InObjectFlags, InOffset, InFlags)
	{
		PropertyClass = InClass;
	}

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	// Reads the raw pointer stored at the address.
	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override { return *(UObject* const*)PropertyValueAddress; }
	// Stores the pointer as given, without consulting AllowObjectValue.
	void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override { *(UObject**)PropertyValueAddress = Value; }
	// True for both strong-only and all-references queries, so collectors always visit this
	// property.
	bool ContainsObjectReference(bool bStrongOnly = true) const override { return true; }
	void AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const override;
	bool SameType(const FProperty* Other) const override;
};

// Another name for FObjectProperty; both refer to the same class and static class.
typedef FObjectProperty FObjectPtrProperty;

/** A weak reference: TWeakObjectPtr<T>. */
class COREUOBJECT_API FWeakObjectProperty : public TProperty<FWeakObjectPtr, FObjectPropertyBase>
{
	DECLARE_FIELD(FWeakObjectProperty, FObjectPropertyBase)

public:
	// PropertyClass is set in the body as for FObjectProperty. ContainsObjectReference is not
	// overridden, so it stays false from FProperty.
	FWeakObjectProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UClass* InClass = nullptr)
		: TProperty<FWeakObjectPtr, FObjectPropertyBase>(InOwner, InName, InObjectFlags, InOffset, InFlags)
	{
		PropertyClass = InClass;
	}

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	// Get on the weak pointer returns null once the object is gone.
	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override { return ((const FWeakObjectPtr*)PropertyValueAddress)->Get(); }
	// Assigning a UObject* makes the weak pointer track that object.
	void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override { *(FWeakObjectPtr*)PropertyValueAddress = Value; }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
};

/** A soft reference: TSoftObjectPtr<T> (a path; does not keep or load the object). */
class COREUOBJECT_API FSoftObjectProperty : public TProperty<FSoftObjectPtr, FObjectPropertyBase>
{
	DECLARE_FIELD(FSoftObjectProperty, FObjectPropertyBase)

public:
	// ContainsObjectReference stays false from FProperty, so a soft reference is never reported to
	// the collector.
	FSoftObjectProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UClass* InClass = nullptr)
		: TProperty<FSoftObjectPtr, FObjectPropertyBase>(InOwner, InName, InObjectFlags, InOffset, InFlags)
	{
		PropertyClass = InClass;
	}

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	// Returns the object only if it is already in memory.
	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override { return ((const FSoftObjectPtr*)PropertyValueAddress)->Get(); }
	// Assigning an object records its path in the soft pointer.
	void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override { *(FSoftObjectPtr*)PropertyValueAddress = Value; }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override;
};

/** A class reference: UClass* or TSubclassOf<T> (MetaClass is T). */
class COREUOBJECT_API FClassProperty : public FObjectProperty
{
	DECLARE_FIELD(FClassProperty, FObjectProperty)

public:
	// PropertyClass is always UClass, because the stored object is itself a class; MetaClass
	// narrows which classes fit. For TSubclassOf<T>, PropertyClass is UClass and MetaClass is T.
	FClassProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass)
		: FObjectProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, UClass::StaticClass())
		, MetaClass(InMetaClass)
	{
	}

	// The base class every stored class must derive from; set by the constructor or SetMetaClass.
	UClass* MetaClass = nullptr;

	void SetMetaClass(UClass* NewMetaClass) { MetaClass = NewMetaClass; }
	// Named by C++ class name for later resolution by ResolveLazyTypes.
	void SetLazyMetaClassName(const FString& InCppClassName) { LazyMetaClassName = InCppClassName; }
	void ResolveLazyTypes() const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool SameType(const FProperty* Other) const override;

protected:
	// Adds the MetaClass test to the object property's class test.
	bool AllowObjectValue(UObject* Object) const override;

	// Mutable so the const ResolveLazyTypes can update it.
	mutable FString LazyMetaClassName;
};

/** A soft class reference: TSoftClassPtr<T>. */
class COREUOBJECT_API FSoftClassProperty : public FSoftObjectProperty
{
	DECLARE_FIELD(FSoftClassProperty, FSoftObjectProperty)

public:
	// Same scheme as FClassProperty on a soft pointer: PropertyClass is UClass, MetaClass is the
	// required base.
	FSoftClassProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass)
		: FSoftObjectProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, UClass::StaticClass())
		, MetaClass(InMetaClass)
	{
	}

	// Base class every referenced class must derive from.
	UClass* MetaClass = nullptr;

	void SetMetaClass(UClass* NewMetaClass) { MetaClass = NewMetaClass; }
	void SetLazyMetaClassName(const FString& InCppClassName) { LazyMetaClassName = InCppClassName; }
	void ResolveLazyTypes() const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;

protected:
	// Adds the MetaClass test for soft class references.
	bool AllowObjectValue(UObject* Object) const override;

	// Mutable so the const ResolveLazyTypes can update it.
	mutable FString LazyMetaClassName;
};

/** An object reached through an interface: TScriptInterface<IFoo>. */
class COREUOBJECT_API FInterfaceProperty : public TProperty<FScriptInterface, FProperty>
{
	DECLARE_FIELD(FInterfaceProperty, FProperty)

public:
	// InterfaceClass may be null until set or resolved.
	FInterfaceProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UClass* InInterfaceClass)
		: TProperty<FScriptInterface, FProperty>(InOwner, InName, InObjectFlags, InOffset, InFlags)
		, InterfaceClass(InInterfaceClass)
	{
	}

	/** The interface's U-class. */
	UClass* InterfaceClass = nullptr;

	// Replaces the interface constraint.
	void SetInterfaceClass(UClass* NewInterfaceClass) { InterfaceClass = NewInterfaceClass; }
	void SetLazyInterfaceClassName(const FString& InCppClassName) { LazyInterfaceClassName = InCppClassName; }
	void ResolveLazyTypes() const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	// Reports references for any query, strong-only or not.
	bool ContainsObjectReference(bool bStrongOnly = true) const override { return true; }
	void AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override;

	// Mutable so the const ResolveLazyTypes can update it.
	mutable FString LazyInterfaceClassName;
};

/** A reflected struct value (USTRUCT or engine value type such as FVector). */
class COREUOBJECT_API FStructProperty : public FProperty
{
	DECLARE_FIELD(FStructProperty, FProperty)

public:
	// Struct describes the value's layout and drives the value operations.
	FStructProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UScriptStruct* InStruct);

	// The struct type of the value.
	UScriptStruct* Struct = nullptr;

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	void InitializeValue(void* Dest) const override;
	void DestroyValue(void* Dest) const override;
	void CopySingleValue(void* Dest, void const* Src) const override;
	void ClearValue(void* Data) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	uint32 GetValueTypeHash(const void* Src) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	// Answer depends on the members of Struct.
	bool ContainsObjectReference(bool bStrongOnly = true) const override;
	void AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const override;
	bool SameType(const FProperty* Other) const override;
	// Struct arguments go by reference.
	bool PassCPPArgsByRef() const override { return true; }

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override;
};

/** What an array property needs of its TArray<T>, written for T by the generated code. */
struct FScriptArrayOps
{
	// Every pointer below takes the address of the TArray itself, not of its elements; each table
	// is written for one element type, so the property never needs the C++ type.
	int32 (*Num)(const void* Array);
	/** First element; the elements are contiguous, ElementSize apart. */
	void* (*GetData)(void* Array);
	/** Grows with default-constructed elements or shrinks, destroying the removed ones. */
	void (*Resize)(void* Array, int32 NewNum);
	// Inserts Count default elements starting at Index.
	void (*InsertDefaulted)(void* Array, int32 Index, int32 Count);
	// Removes Count elements starting at Index.
	void (*RemoveAt)(void* Array, int32 Index, int32 Count);
	// Constructs an empty array in raw memory.
	void (*Construct)(void* Array);
	// Destroys the array and its elements.
	void (*Destruct)(void* Array);
	// Copies Src into an existing Dest array.
	void (*Copy)(void* Dest, const void* Src);
	// Size and alignment of the TArray object, not of its elements.
	int32 Size;
	int32 Alignment;
};

/** TArray<T>: the elements are described by Inner. */
class COREUOBJECT_API FArrayProperty : public FProperty
{
	DECLARE_FIELD(FArrayProperty, FProperty)

public:
	/** The inner property is made by the caller, with this property as its owner. */
	FArrayProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, const FScriptArrayOps* InOps);
	// Declared because the property has an inner property.
	~FArrayProperty() override;

	// Describes each element; ContainsObjectReference and ResolveLazyTypes call it directly, so it
	// must be set first.
	FProperty* Inner = nullptr;
	// Function table for the TArray<T>; every array operation goes through it.
	const FScriptArrayOps* ArrayOps = nullptr;

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	void InitializeValue(void* Dest) const override;
	void DestroyValue(void* Dest) const override;
	void CopySingleValue(void* Dest, void const* Src) const override;
	void ClearValue(void* Data) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	// An array holds references exactly when its elements do.
	bool ContainsObjectReference(bool bStrongOnly = true) const override { return Inner->ContainsObjectReference(bStrongOnly); }
	void AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const override;
	// Resolves lazy types of the element property.
	void ResolveLazyTypes() const override { Inner->ResolveLazyTypes(); }
	bool SameType(const FProperty* Other) const override;
	// TArray arguments go by reference.
	bool PassCPPArgsByRef() const override { return true; }

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override;

};

/** What a map property needs of its TMap<K, V>, written for K and V by the generated code. */
struct FScriptMapOps
{
	// As for arrays, every pointer takes the TMap itself.
	int32 (*Num)(const void* Map);
	/** The pair at Index (pairs keep insertion order); the value is at ValueOffset inside it. */
	void* (*GetPair)(void* Map, int32 Index);
	/** The value of Key, or null. */
	void* (*FindValue)(void* Map, const void* Key);
	/** The value of Key, adding the key with a default value when it is not there. */
	void* (*FindOrAdd)(void* Map, const void* Key);
	// Removes the pair at Index.
	void (*RemoveAt)(void* Map, int32 Index);
	// Removes every pair.
	void (*Empty)(void* Map);
	// Construct, Destruct and Copy act on the TMap object.
	void (*Construct)(void* Map);
	void (*Destruct)(void* Map);
	void (*Copy)(void* Dest, const void* Src);
	// Byte offset of the value inside a pair; the key starts at offset 0 of the pair, as GetKeyPtr
	// relies on.
	int32 ValueOffset;
	// Size and alignment of the TMap object.
	int32 Size;
	int32 Alignment;
};

/** TMap<K, V>: keys described by KeyProp, values by ValueProp. */
class COREUOBJECT_API FMapProperty : public FProperty
{
	DECLARE_FIELD(FMapProperty, FProperty)

public:
	/** Key and value properties are made by the caller, with this property as their owner. */
	FMapProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, const FScriptMapOps* InOps);
	// Declared because the map owns its key and value properties.
	~FMapProperty() override;

	// Describes keys; read by ContainsObjectReference and ResolveLazyTypes.
	FProperty* KeyProp = nullptr;
	// Describes values, which sit at MapOps->ValueOffset inside each pair.
	FProperty* ValueProp = nullptr;
	// Function table for the TMap<K, V>.
	const FScriptMapOps* MapOps = nullptr;

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	void InitializeValue(void* Dest) const override;
	void DestroyValue(void* Dest) const override;
	void CopySingleValue(void* Dest, void const* Src) const override;
	void ClearValue(void* Data) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	// True when either keys or values hold references.
	bool ContainsObjectReference(bool bStrongOnly = true) const override { return KeyProp->ContainsObjectReference(bStrongOnly) || ValueProp->ContainsObjectReference(bStrongOnly); }
	void AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const override;
	// Both key and value properties must be set before this runs.
	void ResolveLazyTypes() const override
	{
		KeyProp->ResolveLazyTypes();
		ValueProp->ResolveLazyTypes();
	}
	bool SameType(const FProperty* Other) const override;
	// TMap arguments go by reference.
	bool PassCPPArgsByRef() const override { return true; }

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override;
};

/** What a set property needs of its TSet<T>, written for T by the generated code. */
struct FScriptSetOps
{
	// As for arrays, every pointer takes the TSet itself.
	int32 (*Num)(const void* Set);
	// Element at Index; indices run from 0 to Num - 1.
	void* (*GetElement)(void* Set, int32 Index);
	/** Adds a copy of Element; false when an equal one is there already. */
	bool (*Add)(void* Set, const void* Element);
	// Tests for an element equal to Element.
	bool (*Contains)(const void* Set, const void* Element);
	// Removes the element at Index.
	void (*RemoveAt)(void* Set, int32 Index);
	// Removes every element.
	void (*Empty)(void* Set);
	void (*Construct)(void* Set);
	void (*Destruct)(void* Set);
	// Copies Src into an existing Dest set.
	void (*Copy)(void* Dest, const void* Src);
	// Size and alignment of the TSet object.
	int32 Size;
	int32 Alignment;
};

/** TSet<T>: elements described by ElementProp. */
class COREUOBJECT_API FSetProperty : public FProperty
{
	DECLARE_FIELD(FSetProperty, FProperty)

public:
	/** The element property is made by the caller, with this property as its owner. */
	FSetProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, const FScriptSetOps* InOps);
	~FSetProperty() override;

	// Describes elements; read by ContainsObjectReference and ResolveLazyTypes.
	FProperty* ElementProp = nullptr;
	// Function table for the TSet<T>.
	const FScriptSetOps* SetOps = nullptr;

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	void InitializeValue(void* Dest) const override;
	void DestroyValue(void* Dest) const override;
	void CopySingleValue(void* Dest, void const* Src) const override;
	void ClearValue(void* Data) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	// A set holds references exactly when its elements do.
	bool ContainsObjectReference(bool bStrongOnly = true) const override { return ElementProp->ContainsObjectReference(bStrongOnly); }
	void AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const override;
	// Resolves lazy types of the element property.
	void ResolveLazyTypes() const override { ElementProp->ResolveLazyTypes(); }
	bool SameType(const FProperty* Other) const override;
	bool PassCPPArgsByRef() const override { return true; }

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override;
};

/** A dynamic single-cast delegate (DECLARE_DYNAMIC_DELEGATE_*); bindings are weak, so no references. */
class COREUOBJECT_API FDelegateProperty : public TProperty<FScriptDelegate, FProperty>
{
	DECLARE_FIELD(FDelegateProperty, FProperty)

public:
	// The signature function names the delegate's parameter list and may be null here.
	FDelegateProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UFunction* InSignatureFunction = nullptr)
		: TProperty<FScriptDelegate, FProperty>(InOwner, InName, InObjectFlags, InOffset, InFlags)
		, SignatureFunction(InSignatureFunction)
	{
	}

	// Function whose parameters describe what bound functions must take.
	UFunction* SignatureFunction = nullptr;

	// Fixed C++ type text.
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override { return TEXT("FScriptDelegate"); }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override;
};

/** A dynamic multicast delegate (DECLARE_DYNAMIC_MULTICAST_DELEGATE_*). */
class COREUOBJECT_API FMulticastDelegateProperty : public FProperty
{
	DECLARE_FIELD(FMulticastDelegateProperty, FProperty)

public:
	// Derives straight from FProperty; storage of the delegate is left to subclasses.
	FMulticastDelegateProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UFunction* InSignatureFunction = nullptr)
		: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags)
		, SignatureFunction(InSignatureFunction)
	{
	}

	// Function whose parameters describe the delegate's signature.
	UFunction* SignatureFunction = nullptr;

	// Read access to the delegate through the value pointer; the concrete kind decides how it is
	// stored.
	virtual const FMulticastScriptDelegate* GetMulticastDelegate(const void* PropertyValue) const = 0;
	// Replaces the whole invocation list.
	virtual void SetMulticastDelegate(void* PropertyValue, FMulticastScriptDelegate ScriptDelegate) const = 0;
	// Adds one binding; Parent and PropertyValue locate the delegate and default to null.
	virtual void AddDelegate(FScriptDelegate ScriptDelegate, UObject* Parent = nullptr, void* PropertyValue = nullptr) const = 0;
	// Removes one binding.
	virtual void RemoveDelegate(const FScriptDelegate& ScriptDelegate, UObject* Parent = nullptr, void* PropertyValue = nullptr) const = 0;
	// Removes every binding.
	virtual void ClearDelegate(UObject* Parent = nullptr, void* PropertyValue = nullptr) const = 0;
};

/** The multicast delegate stored in the object itself (the usual kind). */
class COREUOBJECT_API FMulticastInlineDelegateProperty : public TProperty<FMulticastScriptDelegate, FMulticastDelegateProperty>
{
	DECLARE_FIELD(FMulticastInlineDelegateProperty, FMulticastDelegateProperty)

public:
	using TProperty<FMulticastScriptDelegate, FMulticastDelegateProperty>::TProperty;

	// Fixed C++ type text.
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override { return TEXT("FMulticastScriptDelegate"); }
	// The value is the delegate itself, so the pointer is just reinterpreted.
	const FMulticastScriptDelegate* GetMulticastDelegate(const void* PropertyValue) const override { return (const FMulticastScriptDelegate*)PropertyValue; }
	// Copies the given invocation list over the stored one.
	void SetMulticastDelegate(void* PropertyValue, FMulticastScriptDelegate ScriptDelegate) const override { *(FMulticastScriptDelegate*)PropertyValue = ScriptDelegate; }
	void AddDelegate(FScriptDelegate ScriptDelegate, UObject* Parent = nullptr, void* PropertyValue = nullptr) const override;
	void RemoveDelegate(const FScriptDelegate& ScriptDelegate, UObject* Parent = nullptr, void* PropertyValue = nullptr) const override;
	void ClearDelegate(UObject* Parent = nullptr, void* PropertyValue = nullptr) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override;
};

// Helpers over containers, as the engine offers them.

/** Reads and changes a TArray through its property. */
class COREUOBJECT_API FScriptArrayHelper
{
public:
	// ElementSize is cached from Inner here, so Inner must be set before a helper is made. The
	// const on the array pointer is cast away, so a helper built from a const pointer can still
	// change the array.
	FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray)
		: Property(InProperty)
		, Array((void*)InArray)
		, ElementSize(InProperty->Inner->ElementSize)
	{
	}

	// Asks the ops table each time, so it reflects every change made through the helper.
	int32 Num() const { return Property->ArrayOps->Num(Array); }
	// Valid indices run from 0 to Num - 1; negative indices are rejected.
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	// Data start plus Index elements, multiplied as SIZE_T so large offsets are computed at
	// pointer width. No range check; the data may move after a resize, insert or remove, so fetch
	// again afterwards.
	uint8* GetRawPtr(int32 Index = 0) { return (uint8*)Property->ArrayOps->GetData(Array) + (SIZE_T)Index * ElementSize; }
	/** Adds a default element; returns its index. */
	int32 AddValue();
	// Appends Count default elements.
	int32 AddValues(int32 Count);
	// Inserts default elements at Index.
	void InsertValues(int32 Index, int32 Count = 1) { Property->ArrayOps->InsertDefaulted(Array, Index, Count); }
	// Removes Count elements at Index.
	void RemoveValues(int32 Index, int32 Count = 1) { Property->ArrayOps->RemoveAt(Array, Index, Count); }
	// Empties by resizing to zero, which destroys every element through the ops table.
	void EmptyValues(int32 Slack = 0) { Property->ArrayOps->Resize(Array, 0); }
	// Grows with defaults or shrinks, destroying the removed elements.
	void Resize(int32 NewNum) { Property->ArrayOps->Resize(Array, NewNum); }
	// Grows the array just enough that Index is valid: with Num 3 and Index 5 it resizes to 6,
	// adding elements 3 to 5; Index 2 or a negative index leaves it unchanged.
	void ExpandForIndex(int32 Index)
	{
		if (Index >= Num())
		{
			Resize(Index + 1);
		}
	}

	// Makes a helper starting from the inner property rather than the array property.
	static FScriptArrayHelper CreateHelperFormInnerProperty(FProperty* InInnerProperty, const void* InArray);

private:
	// Supplies ArrayOps for every call.
	const FArrayProperty* Property;
	// The TArray the helper reads and changes.
	void* Array;
	// Stride used by GetRawPtr.
	int32 ElementSize;
};

class COREUOBJECT_API FScriptArrayHelper_InContainer : public FScriptArrayHelper
{
public:
	// Applies the array property's offset and FixedArrayIndex, so InContainer must be the object
	// or struct holding the array.
	FScriptArrayHelper_InContainer(const FArrayProperty* InProperty, const void* InContainer, int32 FixedArrayIndex = 0)
		: FScriptArrayHelper(InProperty, InProperty->ContainerPtrToValuePtr<void>(InContainer, FixedArrayIndex))
	{
	}
};

/** Reads and changes a TMap through its property. */
class COREUOBJECT_API FScriptMapHelper
{
public:
	// Caches the key and value properties, so both must be set before a helper is made.
	FScriptMapHelper(const FMapProperty* InProperty, const void* InMap)
		: Property(InProperty)
		, Map((void*)InMap)
		, KeyProp(InProperty->KeyProp)
		, ValueProp(InProperty->ValueProp)
	{
	}

	// Asks the ops table each call.
	int32 Num() const { return Property->MapOps->Num(Map); }
	// Equal to Num here, so map indices are dense from 0 to Num - 1.
	int32 GetMaxIndex() const { return Num(); }
	// Same range as the array helper.
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	// Start of the pair at Index; no range check.
	uint8* GetPairPtr(int32 Index) { return (uint8*)Property->MapOps->GetPair(Map, Index); }
	// The key is the first thing in a pair, so its address is the pair's.
	uint8* GetKeyPtr(int32 Index) { return GetPairPtr(Index); }
	// With a ValueOffset of 8, a pair's key fills bytes 0 to 7 and the value starts at byte 8.
	uint8* GetValuePtr(int32 Index) { return GetPairPtr(Index) + Property->MapOps->ValueOffset; }
	/** The value of the key, or null. */
	uint8* FindValueFromKey(const void* KeyPtr) { return (uint8*)Property->MapOps->FindValue(Map, KeyPtr); }
	/** The value of the key, added with a default value when missing. */
	uint8* FindOrAdd(const void* KeyPtr) { return (uint8*)Property->MapOps->FindOrAdd(Map, KeyPtr); }
	/** Adds (or replaces) a pair with copies of the key and value. */
	void AddPair(const void* KeyPtr, const void* ValuePtr);
	// Removes Count pairs starting at Index.
	void RemoveAt(int32 Index, int32 Count = 1);
	// Removes every pair through the ops table.
	void EmptyValues(int32 Slack = 0) { Property->MapOps->Empty(Map); }

	// Public so callers can reach the property and map directly.
	const FMapProperty* Property;
	void* Map;
	FProperty* KeyProp;
	FProperty* ValueProp;
};

class COREUOBJECT_API FScriptMapHelper_InContainer : public FScriptMapHelper
{
public:
	// Applies the map property's offset and FixedArrayIndex to the container.
	FScriptMapHelper_InContainer(const FMapProperty* InProperty, const void* InContainer, int32 FixedArrayIndex = 0)
		: FScriptMapHelper(InProperty, InProperty->ContainerPtrToValuePtr<void>(InContainer, FixedArrayIndex))
	{
	}
};

/** Reads and changes a TSet through its property. */
class COREUOBJECT_API FScriptSetHelper
{
public:
	// Caches the element property, which must be set first.
	FScriptSetHelper(const FSetProperty* InProperty, const void* InSet)
		: Property(InProperty)
		, Set((void*)InSet)
		, ElementProp(InProperty->ElementProp)
	{
	}

	// Asks the ops table each call.
	int32 Num() const { return Property->SetOps->Num(Set); }
	// Equal to Num here, so set indices are dense.
	int32 GetMaxIndex() const { return Num(); }
	// Valid indices run from 0 to Num - 1.
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	// Element at Index; no range check.
	uint8* GetElementPtr(int32 Index) { return (uint8*)Property->SetOps->GetElement(Set, Index); }
	/** Adds a copy of the element unless an equal one is there; returns whether it was added. */
	bool AddElement(const void* ElementToAdd) { return Property->SetOps->Add(Set, ElementToAdd); }
	// Membership test through the ops table.
	bool Contains(const void* Element) const { return Property->SetOps->Contains(Set, Element); }
	// Removes Count elements starting at Index.
	void RemoveAt(int32 Index, int32 Count = 1);
	// Removes every element through the ops table.
	void EmptyElements(int32 Slack = 0) { Property->SetOps->Empty(Set); }

	// Public so callers can reach the property and set directly.
	const FSetProperty* Property;
	void* Set;
	FProperty* ElementProp;
};

class COREUOBJECT_API FScriptSetHelper_InContainer : public FScriptSetHelper
{
public:
	// Applies the set property's offset and FixedArrayIndex to the container.
	FScriptSetHelper_InContainer(const FSetProperty* InProperty, const void* InContainer, int32 FixedArrayIndex = 0)
		: FScriptSetHelper(InProperty, InProperty->ContainerPtrToValuePtr<void>(InContainer, FixedArrayIndex))
	{
	}
};

// Casting and iterating fields

template <typename FieldType>
FieldType* CastField(FField* Src)
{
	// Null input gives null; subclasses pass, so an FClassProperty casts to FObjectProperty.
	return Src && Src->IsA(FieldType::StaticClass()) ? (FieldType*)Src : nullptr;
}

template <typename FieldType>
const FieldType* CastField(const FField* Src)
{
	// Const form of the same test.
	return Src && Src->IsA(FieldType::StaticClass()) ? (const FieldType*)Src : nullptr;
}

template <typename FieldType>
FieldType* ExactCastField(FField* Src)
{
	// Exact class only: an FClassProperty does not pass ExactCastField<FObjectProperty>.
	return Src && Src->GetClass() == FieldType::StaticClass() ? (FieldType*)Src : nullptr;
}

// Called with the source and the wanted class when a checked cast fails.
COREUOBJECT_API void CastFieldCheckedFailed(const FField* Src, const FFieldClass* ToClass);

template <typename FieldType>
FieldType* CastFieldChecked(FField* Src)
{
	// A null Src fails the same way as a field of the wrong class.
	FieldType* Result = CastField<FieldType>(Src);
	if (Result == nullptr)
	{
		CastFieldCheckedFailed(Src, FieldType::StaticClass());
	}
	// If CastFieldCheckedFailed returns, the null result is passed back to the caller.
	return Result;
}

template <typename FieldType>
const FieldType* CastFieldChecked(const FField* Src)
{
	// Strips const to reuse the non-const version.
	return CastFieldChecked<FieldType>(const_cast<FField*>(Src));
}

namespace EFieldIteratorFlags
{
	// Exclude values are 0, so the flags read as booleans.
	enum SuperClassFlags
	{
		ExcludeSuper = 0,
		IncludeSuper
	};
	enum DeprecatedPropertyFlags
	{
		ExcludeDeprecated = 0,
		IncludeDeprecated
	};
	enum InterfaceClassFlags
	{
		ExcludeInterfaces = 0,
		IncludeInterfaces
	};
}

// Fills OutFunctions with the functions of that one struct; TFieldIterator calls it per struct in
// the super chain.
COREUOBJECT_API void GetStructFunctionsForIteration(const UStruct* Struct, TArray<UFunction*>& OutFunctions);

/**
 * The fields of a struct of type T: properties (T is FProperty or a property class) in declaration order, own first
 * then the super struct's; or, with T = UFunction, a class's functions.
 */
template <class T>
class TFieldIterator
{
public:
	// Collects every match at construction, so fields added later are not seen. A class Child with
	// A and B and a parent with C gives A, B, C, or just A, B with ExcludeSuper; a null struct
	// gives nothing.
	TFieldIterator(const UStruct* InStruct, EFieldIteratorFlags::SuperClassFlags InSuperClassFlags = EFieldIteratorFlags::IncludeSuper, EFieldIteratorFlags::DeprecatedPropertyFlags InDeprecatedFieldFlags = EFieldIteratorFlags::IncludeDeprecated, EFieldIteratorFlags::InterfaceClassFlags InInterfaceFieldFlags = EFieldIteratorFlags::ExcludeInterfaces)
	{
		// Walks from the given struct up through GetSuperStruct until there is none.
		for (const UStruct* Struct = InStruct; Struct; Struct = Struct->GetSuperStruct())
		{
			// Chosen at compile time: field types read properties, any other T reads functions.
			if constexpr (std::is_base_of<FField, T>::value)
			{
				// Only the struct's own properties; supers are reached by the outer loop.
				for (FProperty* Property : Struct->GetOwnProperties())
				{
					// CastField filters by property kind, so TFieldIterator<FIntProperty> skips
					// other kinds; deprecated ones are kept unless ExcludeDeprecated is given.
					if (CastField<T>(Property) && (InDeprecatedFieldFlags == EFieldIteratorFlags::IncludeDeprecated || !Property->HasAnyPropertyFlags(CPF_Deprecated)))
					{
						// Cast is safe here because CastField has just confirmed the kind.
						Fields.Add((T*)Property);
					}
				}
			}
			else
			{
				// Fresh for each struct in the chain.
				TArray<UFunction*> Functions;
				GetStructFunctionsForIteration(Struct, Functions);
				for (UFunction* Function : Functions)
				{
					// The cast assumes T is UFunction or a base of it.
					Fields.Add((T*)Function);
				}
			}
			// Checked after the first struct is collected, so ExcludeSuper still yields the
			// struct's own fields.
			if (InSuperClassFlags == EFieldIteratorFlags::ExcludeSuper)
			{
				break;
			}
		}
	}

	// True while Index points at a collected field.
	explicit operator bool() const { return Index < Fields.Num(); }
	bool operator!() const { return !(bool)*this; }
	// Only advances the index; the collected list never changes.
	TFieldIterator& operator++()
	{
		++Index;
		return *this;
	}
	// No range check: dereference only while the iterator is true.
	T* operator*() const { return Fields[Index]; }
	T* operator->() const { return Fields[Index]; }
	const UStruct* GetStruct() const { return nullptr; }

private:
	// Snapshot taken by the constructor.
	TArray<T*> Fields;
	// Position in Fields; starts at the first match.
	int32 Index = 0;
};

/** Range-for over TFieldIterator. */
template <class T>
class TFieldRange
{
public:
	// Copies the iterator's matches into its own array; deprecated fields are included.
	TFieldRange(const UStruct* InStruct, EFieldIteratorFlags::SuperClassFlags InSuperClassFlags = EFieldIteratorFlags::IncludeSuper)
	{
		for (TFieldIterator<T> It(InStruct, InSuperClassFlags); It; ++It)
		{
			Fields.Add(*It);
		}
	}
	// Raw pointers into Fields, valid while this range object lives.
	T* const* begin() const { return Fields.GetData(); }
	T* const* end() const { return Fields.GetData() + Fields.Num(); }

private:
	// The fields range-for walks.
	TArray<T*> Fields;
};

/** The property of that name in the struct or its supers, if it is a T. */
template <typename T>
T* FindFProperty(const UStruct* Owner, FName FieldName)
{
	// Null owner gives null; a property of another kind also gives null through CastField.
	return Owner ? CastField<T>(Owner->FindPropertyByName(FieldName)) : nullptr;
}

// Only UFunction lookups in a UClass find anything.
template <typename T>
T* FindUField(const UStruct* Owner, FName FieldName)
{
	// Chosen at compile time by T.
	if constexpr (std::is_same<T, UFunction>::value)
	{
		// Non-class structs become null here and return null.
		const UClass* Class = Cast<UClass>(Owner);
		return Class ? Class->FindFunctionByName(FieldName) : nullptr;
	}
	else
	{
		// Any T other than UFunction always returns null.
		return nullptr;
	}
}

namespace EPropertyChangeType
{
	// Bit flags that may be combined: ValueSet | Interactive is 16 | 64 = 80.
	typedef uint32 Type;
	const Type Unspecified = 1 << 0;
	const Type ArrayAdd = 1 << 1;
	const Type ArrayRemove = 1 << 2;
	const Type ArrayClear = 1 << 3;
	const Type ValueSet = 1 << 4;
	const Type Duplicate = 1 << 5;
	const Type Interactive = 1 << 6;
	const Type Redirected = 1 << 7;
	const Type ArrayMove = 1 << 8;
	const Type ToggleEditable = 1 << 9;
}

/** What changed in a PostEditChangeProperty call. */
struct COREUOBJECT_API FPropertyChangedEvent
{
	// MemberProperty starts equal to Property; SetActiveMemberProperty changes it for nested
	// edits. TopLevelObjects is copied only when a list is given.
	FPropertyChangedEvent(FProperty* InProperty, EPropertyChangeType::Type InChangeType = EPropertyChangeType::Unspecified, const TArray<const UObject*>* InTopLevelObjects = nullptr)
		: Property(InProperty)
		, MemberProperty(InProperty)
		, ChangeType(InChangeType)
	{
		// Without a list the event reports zero objects being edited.
		if (InTopLevelObjects)
		{
			TopLevelObjects = *InTopLevelObjects;
		}
	}
	// Virtual so derived events destroy correctly through the base.
	virtual ~FPropertyChangedEvent() = default;

	// Names the member of the object that holds the changed property.
	void SetActiveMemberProperty(FProperty* InActiveMemberProperty) { MemberProperty = InActiveMemberProperty; }
	// Copies the per-object array index maps.
	void SetArrayIndexPerObject(const TArray<TMap<FString, int32>>& InArrayIndices) { ArrayIndicesPerObject = InArrayIndices; }
	/** Index of the changed element of an array named ArrayName, or INDEX_NONE. */
	int32 GetArrayIndex(const FString& InName) const;
	// Count of objects passed at construction.
	int32 GetNumObjectsBeingEdited() const { return TopLevelObjects.Num(); }
	// Out-of-range indices give null instead of failing.
	const UObject* GetObjectBeingEdited(int32 Index) const { return TopLevelObjects.IsValidIndex(Index) ? TopLevelObjects[Index] : nullptr; }
	// Names of Property and MemberProperty.
	FName GetPropertyName() const;
	FName GetMemberPropertyName() const;

	/** The property that changed (the innermost one, for a member of a struct). */
	FProperty* Property;
	/** The member of the object that holds the change. */
	FProperty* MemberProperty;
	// One or more EPropertyChangeType bits.
	EPropertyChangeType::Type ChangeType;
	// INDEX_NONE until set.
	int32 ObjectIteratorIndex = INDEX_NONE;

private:
	// Copy of the list given at construction.
	TArray<const UObject*> TopLevelObjects;
	// Per object, array name to changed index; read by GetArrayIndex.
	TArray<TMap<FString, int32>> ArrayIndicesPerObject;
};

/** The chain of properties from the object's member down to the changed one. */
class COREUOBJECT_API FEditPropertyChain
{
public:
	// Inserts at the front, shifting every existing entry.
	void AddHead(FProperty* Property) { Chain.Insert(Property, 0); }
	// Appends at the end.
	void AddTail(FProperty* Property) { Chain.Add(Property); }
	int32 Num() const { return Chain.Num(); }
	// Null on an empty chain, as is GetTail.
	FProperty* GetHead() const { return Chain.Num() ? Chain[0] : nullptr; }
	FProperty* GetTail() const { return Chain.Num() ? Chain.Last() : nullptr; }
	FProperty* GetActiveNode() const { return ActiveNode; }
	FProperty* GetActiveMemberNode() const { return ActiveMemberNode; }
	// Stored as given; not checked against the chain's members.
	void SetActivePropertyNode(FProperty* NewActiveNode) { ActiveNode = NewActiveNode; }
	// Stored as given, like the active node.
	void SetActiveMemberPropertyNode(FProperty* NewActiveMemberNode) { ActiveMemberNode = NewActiveMemberNode; }
	// Head first, tail last.
	const TArray<FProperty*>& GetChain() const { return Chain; }

private:
	// Ordered from the object's member down to the changed property.
	TArray<FProperty*> Chain;
	FProperty* ActiveNode = nullptr;
	FProperty* ActiveMemberNode = nullptr;
};

struct COREUOBJECT_API FPropertyChangedChainEvent : public FPropertyChangedEvent
{
	// Copies the source event and keeps a reference to the chain, so the chain must outlive this
	// event.
	FPropertyChangedChainEvent(FEditPropertyChain& InPropertyChain, const FPropertyChangedEvent& SrcChangeEvent)
		: FPropertyChangedEvent(SrcChangeEvent)
		, PropertyChain(InPropertyChain)
	{
	}

	// Reference, not a copy: changes to the chain show through.
	FEditPropertyChain& PropertyChain;
};

/**
 * A struct (or a function's parameter frame) in memory of its own: allocated, initialised and destroyed with the
 * struct's properties. Calling a function by name fills one of these and hands it to ProcessEvent.
 */
class COREUOBJECT_API FStructOnScope
{
public:
	// Holds no struct or memory, so IsValid is false.
	FStructOnScope() = default;
	// Takes the struct whose layout the memory holds.
	explicit FStructOnScope(const UStruct* InScriptStruct);
	// Uses the given memory for the struct.
	FStructOnScope(const UStruct* InScriptStruct, uint8* InData);
	// Virtual so derived scopes clean up through the base.
	virtual ~FStructOnScope();
	// Copying is deleted; ownership moves only through the move operations, which leave the source
	// empty.
	FStructOnScope(const FStructOnScope&) = delete;
	FStructOnScope& operator=(const FStructOnScope&) = delete;
	/** Takes the other's struct and memory; the other is left empty. */
	FStructOnScope(FStructOnScope&& InOther);
	FStructOnScope& operator=(FStructOnScope&& InOther);

	// Null when nothing is held.
	uint8* GetStructMemory() { return SampleStructMemory; }
	const uint8* GetStructMemory() const { return SampleStructMemory; }
	const UStruct* GetStruct() const { return ScriptStruct; }
	// Needs both a struct and memory.
	bool IsValid() const { return ScriptStruct != nullptr && SampleStructMemory != nullptr; }
	// Returns the scope to the empty state, so IsValid turns false.
	void Reset();

private:
	// Layout used to initialise and destroy the memory.
	const UStruct* ScriptStruct = nullptr;
	// The struct's bytes.
	uint8* SampleStructMemory = nullptr;
	// Whether this scope owns SampleStructMemory.
	bool OwnsMemory = false;
};
