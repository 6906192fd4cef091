#pragma once

// From a C++ member type to its property: the generated code calls MakeProperty<decltype(AFoo::Bar)>(...) for every
// UPROPERTY and parameter, so the header tool never has to understand C++ types.

#include "CoreMinimal.h"
#include "UObject/UnrealType.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/ScriptInterface.h"
#include "Templates/SubclassOf.h"
#include <initializer_list>
#include <new>
#include <type_traits>

template <class TEnum>
class TEnumAsByte;

/** One metadata entry of the generated code. */
struct FMetaDataPairParam
{
	const TCHAR* Key;
	const TCHAR* Value;
};
typedef std::initializer_list<FMetaDataPairParam> FMetaDataList;

/** Adds the entries to a type or function. */
COREUOBJECT_API void SetMetaDataList(UField* Field, FMetaDataList MetaData);
/** Adds a property to its owner (a struct, class or function); properties owned by properties are kept by them. */
COREUOBJECT_API void AttachPropertyToOwner(FFieldVariant Owner, FProperty* Property);
/** The C++ name of a type from a compiler-written signature (works for types the generated code sees incomplete). */
COREUOBJECT_API FString ExtractCppTypeNameFromSignature(const char* PrettyFunction);

namespace StandInPropertyTraits
{
	template <class T, class = void>
	struct TIsComplete : std::false_type
	{
	};
	template <class T>
	struct TIsComplete<T, std::void_t<decltype(sizeof(T))>> : std::true_type
	{
	};

	template <class T>
	const char* SignatureNaming()
	{
		return __PRETTY_FUNCTION__;
	}

	/** "UTexture" for UTexture, even where UTexture is only declared. */
	template <class T>
	FString CppTypeName()
	{
		return ExtractCppTypeNameFromSignature(SignatureNaming<T>());
	}

	template <class T>
	struct TAlwaysFalse : std::false_type
	{
	};

	template <class T>
	struct TArrayTraits : std::false_type
	{
	};
	template <class E, class A>
	struct TArrayTraits<TArray<E, A>> : std::true_type
	{
		typedef E ElementType;
	};

	template <class T>
	struct TMapTraits : std::false_type
	{
	};
	template <class K, class V, class A, class F>
	struct TMapTraits<TMap<K, V, A, F>> : std::true_type
	{
		typedef K KeyType;
		typedef V ValueType;
	};

	template <class T>
	struct TSetTraits : std::false_type
	{
	};
	template <class E, class F, class A>
	struct TSetTraits<TSet<E, F, A>> : std::true_type
	{
		typedef E ElementType;
	};

	template <template <class...> class Template, class T>
	struct TIsInstanceOf : std::false_type
	{
	};
	template <template <class...> class Template, class... Args>
	struct TIsInstanceOf<Template, Template<Args...>> : std::true_type
	{
	};

	template <class T>
	struct TFirstArgument;
	template <template <class...> class Template, class First, class... Rest>
	struct TFirstArgument<Template<First, Rest...>>
	{
		typedef First Type;
	};

	template <class T>
	struct TIsEnumAsByte : std::false_type
	{
	};
	template <class E>
	struct TIsEnumAsByte<TEnumAsByte<E>> : std::true_type
	{
		typedef E EnumType;
	};

	/** The class of a referenced object type, or its name to be found later when the type is incomplete here. */
	template <class P, class PropertyType, class Setter, class LazySetter>
	void SetReferencedClass(PropertyType* Property, Setter Set, LazySetter SetLazy)
	{
		if constexpr (TIsComplete<P>::value)
		{
			static_assert(std::is_base_of<UObject, P>::value, "Object references in UPROPERTYs must point at UObjects");
			(Property->*Set)(P::StaticClass());
		}
		else
		{
			(Property->*SetLazy)(CppTypeName<P>());
		}
	}
}

/** Type-erased operations on TArray<T>, for FArrayProperty. */
template <class TArrayType>
struct TScriptArrayOpsFor
{
	static int32 Num(const void* A) { return ((const TArrayType*)A)->Num(); }
	static void* GetData(void* A) { return ((TArrayType*)A)->GetData(); }
	static void Resize(void* A, int32 NewNum) { ((TArrayType*)A)->SetNum(NewNum); }
	static void InsertDefaulted(void* A, int32 Index, int32 Count) { ((TArrayType*)A)->InsertDefaulted(Index, Count); }
	static void RemoveAt(void* A, int32 Index, int32 Count) { ((TArrayType*)A)->RemoveAt(Index, Count); }
	static void Construct(void* A) { new (A) TArrayType(); }
	static void Destruct(void* A) { ((TArrayType*)A)->~TArrayType(); }
	static void Copy(void* Dest, const void* Src) { *(TArrayType*)Dest = *(const TArrayType*)Src; }

	static const FScriptArrayOps* Get()
	{
		static const FScriptArrayOps Ops = {&Num, &GetData, &Resize, &InsertDefaulted, &RemoveAt, &Construct, &Destruct, &Copy, (int32)sizeof(TArrayType), (int32)alignof(TArrayType)};
		return &Ops;
	}
};

/** Type-erased operations on TMap<K, V>, for FMapProperty. */
template <class TMapType>
struct TScriptMapOpsFor
{
	typedef typename TMapType::KeyType KeyType;
	typedef typename TMapType::ElementType PairType;

	static int32 Num(const void* M) { return ((const TMapType*)M)->Num(); }
	static void* GetPair(void* M, int32 Index) { return ((TMapType*)M)->begin() + Index; }
	static void* FindValue(void* M, const void* Key) { return ((TMapType*)M)->Find(*(const KeyType*)Key); }
	static void* FindOrAdd(void* M, const void* Key) { return &((TMapType*)M)->FindOrAdd(*(const KeyType*)Key); }
	static void RemoveAt(void* M, int32 Index)
	{
		const KeyType Key = (((TMapType*)M)->begin() + Index)->Key;
		((TMapType*)M)->Remove(Key);
	}
	static void Empty(void* M) { ((TMapType*)M)->Empty(); }
	static void Construct(void* M) { new (M) TMapType(); }
	static void Destruct(void* M) { ((TMapType*)M)->~TMapType(); }
	static void Copy(void* Dest, const void* Src) { *(TMapType*)Dest = *(const TMapType*)Src; }
	static int32 ValueOffset()
	{
		alignas(PairType) unsigned char Storage[sizeof(PairType)];
		const PairType* Pair = (const PairType*)Storage;
		return (int32)((const unsigned char*)&Pair->Value - Storage);
	}

	static const FScriptMapOps* Get()
	{
		static const FScriptMapOps Ops = {&Num, &GetPair, &FindValue, &FindOrAdd, &RemoveAt, &Empty, &Construct, &Destruct, &Copy, ValueOffset(), (int32)sizeof(TMapType), (int32)alignof(TMapType)};
		return &Ops;
	}
};

/** Type-erased operations on TSet<T>, for FSetProperty. */
template <class TSetType>
struct TScriptSetOpsFor
{
	typedef typename TSetType::ElementType ElementType;

	static int32 Num(const void* S) { return ((const TSetType*)S)->Num(); }
	static void* GetElement(void* S, int32 Index) { return ((TSetType*)S)->begin() + Index; }
	static bool Add(void* S, const void* Element)
	{
		bool bAlreadyInSet = false;
		((TSetType*)S)->Add(*(const ElementType*)Element, &bAlreadyInSet);
		return !bAlreadyInSet;
	}
	static bool Contains(const void* S, const void* Element) { return ((const TSetType*)S)->Contains(*(const ElementType*)Element); }
	static void RemoveAt(void* S, int32 Index)
	{
		const ElementType Element = *(((TSetType*)S)->begin() + Index);
		((TSetType*)S)->Remove(Element);
	}
	static void Empty(void* S) { ((TSetType*)S)->Empty(); }
	static void Construct(void* S) { new (S) TSetType(); }
	static void Destruct(void* S) { ((TSetType*)S)->~TSetType(); }
	static void Copy(void* Dest, const void* Src) { *(TSetType*)Dest = *(const TSetType*)Src; }

	static const FScriptSetOps* Get()
	{
		static const FScriptSetOps Ops = {&Num, &GetElement, &Add, &Contains, &RemoveAt, &Empty, &Construct, &Destruct, &Copy, (int32)sizeof(TSetType), (int32)alignof(TSetType)};
		return &Ops;
	}
};

/** Makes the property for C++ type T (not yet attached to its owner). */
template <class T>
FProperty* CreatePropertyForType(FFieldVariant Owner, const FName& Name, int32 Offset, EPropertyFlags Flags)
{
	using namespace StandInPropertyTraits;
	const EObjectFlags ObjectFlags = (EObjectFlags)(RF_Public | RF_MarkAsNative | RF_Transient);

	if constexpr (std::is_same<T, bool>::value)
	{
		return new FBoolProperty(Owner, Name, ObjectFlags, Offset, Flags, 1, sizeof(bool), true);
	}
	else if constexpr (std::is_same<T, int8>::value)
	{
		return new FInt8Property(Owner, Name, ObjectFlags, Offset, Flags);
	}
	else if constexpr (std::is_same<T, uint8>::value)
	{
		return new FByteProperty(Owner, Name, ObjectFlags, Offset, Flags);
	}
	else if constexpr (std::is_same<T, int16>::value)
	{
		return new FInt16Property(Owner, Name, ObjectFlags, Offset, Flags);
	}
	else if constexpr (std::is_same<T, uint16>::value)
	{
		return new FUInt16Property(Owner, Name, ObjectFlags, Offset, Flags);
	}
	else if constexpr (std::is_same<T, int32>::value)
	{
		return new FIntProperty(Owner, Name, ObjectFlags, Offset, Flags);
	}
	else if constexpr (std::is_same<T, uint32>::value)
	{
		return new FUInt32Property(Owner, Name, ObjectFlags, Offset, Flags);
	}
	else if constexpr (std::is_same<T, int64>::value || std::is_same<T, long long>::value)
	{
		return new FInt64Property(Owner, Name, ObjectFlags, Offset, Flags);
	}
	else if constexpr (std::is_same<T, uint64>::value || std::is_same<T, unsigned long long>::value)
	{
		return new FUInt64Property(Owner, Name, ObjectFlags, Offset, Flags);
	}
	else if constexpr (std::is_same<T, float>::value)
	{
		return new FFloatProperty(Owner, Name, ObjectFlags, Offset, Flags);
	}
	else if constexpr (std::is_same<T, double>::value)
	{
		return new FDoubleProperty(Owner, Name, ObjectFlags, Offset, Flags);
	}
	else if constexpr (std::is_enum<T>::value)
	{
		typedef std::underlying_type_t<T> UnderlyingType;
		typedef std::conditional_t<sizeof(UnderlyingType) == 1, std::conditional_t<std::is_signed<UnderlyingType>::value, int8, uint8>,
			std::conditional_t<sizeof(UnderlyingType) == 2, std::conditional_t<std::is_signed<UnderlyingType>::value, int16, uint16>,
				std::conditional_t<sizeof(UnderlyingType) == 4, std::conditional_t<std::is_signed<UnderlyingType>::value, int32, uint32>,
					std::conditional_t<std::is_signed<UnderlyingType>::value, int64, uint64>>>>
			NumberType;
		UEnum* Enum = StaticEnum<T>();
		if (Enum == nullptr)
		{
			// An enum without reflection is stored as its number.
			return CreatePropertyForType<NumberType>(Owner, Name, Offset, Flags);
		}
		FEnumProperty* Property = new FEnumProperty(Owner, Name, ObjectFlags, Offset, Flags, Enum, nullptr);
		Property->SetUnderlyingProperty((FNumericProperty*)CreatePropertyForType<NumberType>(FFieldVariant(Property), FName(TEXT("UnderlyingType")), 0, CPF_None));
		return Property;
	}
	else if constexpr (TIsEnumAsByte<T>::value)
	{
		FByteProperty* Property = new FByteProperty(Owner, Name, ObjectFlags, Offset, Flags);
		Property->Enum = StaticEnum<typename TIsEnumAsByte<T>::EnumType>();
		return Property;
	}
	else if constexpr (std::is_same<T, FString>::value)
	{
		return new FStrProperty(Owner, Name, ObjectFlags, Offset, Flags);
	}
	else if constexpr (std::is_same<T, FName>::value)
	{
		return new FNameProperty(Owner, Name, ObjectFlags, Offset, Flags);
	}
	else if constexpr (std::is_same<T, FText>::value)
	{
		return new FTextProperty(Owner, Name, ObjectFlags, Offset, Flags);
	}
	else if constexpr (std::is_pointer<T>::value)
	{
		typedef std::remove_cv_t<std::remove_pointer_t<T>> P;
		if constexpr (std::conjunction<TIsComplete<P>, std::is_base_of<UClass, P>>::value)
		{
			return new FClassProperty(Owner, Name, ObjectFlags, Offset, Flags, UObject::StaticClass());
		}
		else
		{
			FObjectProperty* Property = new FObjectProperty(Owner, Name, ObjectFlags, Offset, Flags);
			SetReferencedClass<P>(Property, &FObjectProperty::SetPropertyClass, &FObjectProperty::SetLazyPropertyClassName);
			return Property;
		}
	}
	else if constexpr (TIsInstanceOf<TSubclassOf, T>::value)
	{
		typedef typename TFirstArgument<T>::Type P;
		FClassProperty* Property = new FClassProperty(Owner, Name, ObjectFlags, Offset, Flags | CPF_UObjectWrapper, nullptr);
		SetReferencedClass<P>(Property, &FClassProperty::SetMetaClass, &FClassProperty::SetLazyMetaClassName);
		return Property;
	}
	else if constexpr (TIsInstanceOf<TSoftClassPtr, T>::value)
	{
		typedef typename TFirstArgument<T>::Type P;
		FSoftClassProperty* Property = new FSoftClassProperty(Owner, Name, ObjectFlags, Offset, Flags | CPF_UObjectWrapper, nullptr);
		SetReferencedClass<P>(Property, &FSoftClassProperty::SetMetaClass, &FSoftClassProperty::SetLazyMetaClassName);
		return Property;
	}
	else if constexpr (TIsInstanceOf<TSoftObjectPtr, T>::value)
	{
		typedef typename TFirstArgument<T>::Type P;
		FSoftObjectProperty* Property = new FSoftObjectProperty(Owner, Name, ObjectFlags, Offset, Flags | CPF_UObjectWrapper);
		SetReferencedClass<P>(Property, &FSoftObjectProperty::SetPropertyClass, &FSoftObjectProperty::SetLazyPropertyClassName);
		return Property;
	}
	else if constexpr (TIsInstanceOf<TWeakObjectPtr, T>::value)
	{
		typedef std::remove_cv_t<typename TFirstArgument<T>::Type> P;
		FWeakObjectProperty* Property = new FWeakObjectProperty(Owner, Name, ObjectFlags, Offset, Flags | CPF_UObjectWrapper);
		SetReferencedClass<P>(Property, &FWeakObjectProperty::SetPropertyClass, &FWeakObjectProperty::SetLazyPropertyClassName);
		return Property;
	}
	else if constexpr (TIsInstanceOf<TScriptInterface, T>::value)
	{
		typedef typename TFirstArgument<T>::Type I;
		FInterfaceProperty* Property = new FInterfaceProperty(Owner, Name, ObjectFlags, Offset, Flags | CPF_UObjectWrapper, nullptr);
		if constexpr (TIsComplete<I>::value)
		{
			Property->SetInterfaceClass(I::UClassType::StaticClass());
		}
		else
		{
			Property->SetLazyInterfaceClassName(CppTypeName<I>());
		}
		return Property;
	}
	else if constexpr (TArrayTraits<T>::value)
	{
		FArrayProperty* Property = new FArrayProperty(Owner, Name, ObjectFlags, Offset, Flags, TScriptArrayOpsFor<T>::Get());
		Property->Inner = CreatePropertyForType<typename TArrayTraits<T>::ElementType>(FFieldVariant(Property), Name, 0, Flags & (EPropertyFlags)(CPF_PropagateToArrayInner));
		return Property;
	}
	else if constexpr (TMapTraits<T>::value)
	{
		const FScriptMapOps* Ops = TScriptMapOpsFor<T>::Get();
		FMapProperty* Property = new FMapProperty(Owner, Name, ObjectFlags, Offset, Flags, Ops);
		Property->KeyProp = CreatePropertyForType<typename TMapTraits<T>::KeyType>(FFieldVariant(Property), FName(*(Name.ToString() + TEXT("_Key"))), 0, Flags & (EPropertyFlags)(CPF_PropagateToMapKey));
		Property->ValueProp = CreatePropertyForType<typename TMapTraits<T>::ValueType>(FFieldVariant(Property), Name, Ops->ValueOffset, Flags & (EPropertyFlags)(CPF_PropagateToMapValue));
		return Property;
	}
	else if constexpr (TSetTraits<T>::value)
	{
		FSetProperty* Property = new FSetProperty(Owner, Name, ObjectFlags, Offset, Flags, TScriptSetOpsFor<T>::Get());
		Property->ElementProp = CreatePropertyForType<typename TSetTraits<T>::ElementType>(FFieldVariant(Property), Name, 0, Flags & (EPropertyFlags)(CPF_PropagateToSetElement));
		return Property;
	}
	else if constexpr (std::is_base_of<FMulticastScriptDelegate, T>::value)
	{
		static_assert(sizeof(T) == sizeof(FMulticastScriptDelegate), "Dynamic multicast delegates hold only their invocation list");
		return new FMulticastInlineDelegateProperty(Owner, Name, ObjectFlags, Offset, Flags);
	}
	else if constexpr (std::is_base_of<FScriptDelegate, T>::value)
	{
		static_assert(sizeof(T) == sizeof(FScriptDelegate), "Dynamic delegates hold only their binding");
		return new FDelegateProperty(Owner, Name, ObjectFlags, Offset, Flags);
	}
	else if constexpr (THasBaseStructure<T>::value)
	{
		return new FStructProperty(Owner, Name, ObjectFlags, Offset, Flags, TBaseStructure<T>::Get());
	}
	else
	{
		static_assert(TAlwaysFalse<T>::value, "This type cannot be a UPROPERTY or a parameter of a UFUNCTION: use a reflected type (numbers, bool, FString, FName, FText, reflected enums and structs, UObject pointers, TSubclassOf, soft and weak pointers, TScriptInterface, TArray/TMap/TSet of those, dynamic delegates)");
		return nullptr;
	}
}

/**
 * Makes the property of a member (or parameter) of C++ type T at Offset in Owner's memory, with its flags and
 * metadata, and adds it to Owner. A C array member gets ArrayDim elements.
 */
template <class T>
FProperty* MakeProperty(FFieldVariant Owner, const TCHAR* Name, int32 Offset, EPropertyFlags Flags, FMetaDataList MetaData = {})
{
	typedef std::remove_cv_t<T> TValue;
	FProperty* Property;
	if constexpr (std::is_array<TValue>::value)
	{
		static_assert(std::rank<TValue>::value == 1, "Only one-dimensional C arrays can be reflected");
		Property = CreatePropertyForType<std::remove_cv_t<std::remove_extent_t<TValue>>>(Owner, FName(Name), Offset, Flags);
		Property->ArrayDim = (int32)std::extent<TValue>::value;
	}
	else
	{
		Property = CreatePropertyForType<TValue>(Owner, FName(Name), Offset, Flags);
	}
#if WITH_EDITORONLY_DATA
	for (const FMetaDataPairParam& Pair : MetaData)
	{
		Property->SetMetaData(Pair.Key, Pair.Value);
	}
#endif
	AttachPropertyToOwner(Owner, Property);
	return Property;
}

/**
 * What the generated SetBit of a bitfield property carries. It runs on zeroed memory, not on an object, because the
 * language has no offsetof for bitfields and the class's object cannot be made before its properties are. For a class
 * with virtual functions the undefined-behaviour sanitizer's vptr check finds no vtable pointer in that memory and
 * reports the member access; SetBit alone is exempt from that one check, since it only stores one bit and never calls,
 * casts or reads through the vtable the check looks for.
 */
#define STANDIN_BITFIELD_SETTER __attribute__((no_sanitize("vptr")))
/**
 * Makes the property of a one-bit bitfield member ("uint8 bFlag : 1"). SetBit sets the member to 1 in memory of
 * Size zeroed bytes, which shows the byte and bit it lives in.
 */
COREUOBJECT_API FProperty* MakeBitfieldBoolProperty(FFieldVariant Owner, const TCHAR* Name, int32 Size, void (*SetBit)(void* Object), EPropertyFlags Flags, FMetaDataList MetaData = {});
