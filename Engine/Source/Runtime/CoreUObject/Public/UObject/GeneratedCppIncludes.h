#pragma once

// What the header tool's generated sources include: the registration functions they call and the property makers.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "UObject/PropertyTypeTraits.h"
#include "UObject/Interface.h"
#include "UObject/Package.h"
#include "UObject/ScriptInterface.h"
#include "UObject/ScriptDelegates.h"
#include "Templates/Casts.h"
#include <typeinfo>

/** How to build a native class on its first StaticClass() call. */
struct FNativeClassParams
{
	/** Without its prefix: "Actor" for AActor. */
	const TCHAR* Name;
	/** 'U', 'A' or 'I'. */
	TCHAR PrefixCPP;
	/** "/Script/<Module>". */
	const TCHAR* PackageName;
	UClass* (*SuperClassFn)();
	UClass* (*WithinClassFn)();
	EClassFlags ClassFlags;
	/** The config file base name given in UCLASS(config=...), or null to take the super class's. */
	const TCHAR* ConfigName;
	int32 Size;
	int32 Alignment;
	ClassConstructorType Constructor;
	ClassAddReferencedObjectsType AddReferencedObjects;
	/** Adds metadata, properties, functions and implemented interfaces. */
	void (*Populate)(UClass* Class);
};

/** Builds the class (OutClass is set before the super class and members are built, so cycles resolve). */
COREUOBJECT_API void GetPrivateStaticClassBody(UClass*& OutClass, const FNativeClassParams& Params);

/** How to build a native struct on its first StaticStruct() call. */
struct FNativeStructParams
{
	/** Without its prefix: "Vector" for FVector. */
	const TCHAR* Name;
	const TCHAR* PackageName;
	UScriptStruct* (*SuperStructFn)();
	UScriptStruct::ICppStructOps* (*MakeCppStructOps)();
	EStructFlags StructFlags;
	/** Adds metadata and properties. */
	void (*Populate)(UScriptStruct* Struct);
};

COREUOBJECT_API void GetStaticStructBody(UScriptStruct*& OutStruct, const FNativeStructParams& Params);

/** One entry of a native enum. */
struct FEnumeratorParam
{
	/** Full name: "EFoo::A" for an enum class, "A" otherwise. */
	const TCHAR* Name;
	int64 Value;
};

struct FNativeEnumParams
{
	/** The C++ name: "EFoo". */
	const TCHAR* Name;
	const TCHAR* PackageName;
	/** typeid(EFoo).name(), so StaticEnum<EFoo>() finds it from any module. */
	const char* MangledTypeName;
	UEnum::ECppForm CppForm;
	const FEnumeratorParam* Entries;
	int32 NumEntries;
	/** Adds metadata of the enum and its entries. */
	void (*Populate)(UEnum* Enum);
};

COREUOBJECT_API void GetStaticEnumBody(UEnum*& OutEnum, const FNativeEnumParams& Params);

/** A reflected function of a class. */
struct FNativeFunctionParams
{
	const TCHAR* Name;
	EFunctionFlags FunctionFlags;
	/** Null for a Blueprint-implementable event. */
	FNativeFuncPtr Func;
	/** sizeof the parameter struct; 0 without parameters. */
	int32 ParmsSize;
	int32 ParmsAlignment;
};

COREUOBJECT_API UFunction* AddNativeFunction(UClass* Class, const FNativeFunctionParams& Params);

/** Lists a type of a module when its library loads, so ProcessNewlyLoadedUObjects and lookups by name can make it. */
struct COREUOBJECT_API FRegisterCompiledInInfo
{
	FRegisterCompiledInInfo(const TCHAR* PackageName, UClass* (*StaticClassFn)());
	FRegisterCompiledInInfo(const TCHAR* PackageName, UScriptStruct* (*StaticStructFn)());
	FRegisterCompiledInInfo(const TCHAR* PackageName, const char* MangledTypeName, UEnum* (*StaticEnumFn)());
};

/** Records that TImpl implements interface TInterface (an I-class), with the cast from UObject to it. */
template <class TImpl, class TInterface>
void RegisterImplementedInterface(UClass* Class)
{
	if constexpr (TIsIInterface<TInterface>::value)
	{
		FImplementedInterface Entry;
		Entry.Class = TInterface::UClassType::StaticClass();
		Entry.Caster = [](UObject* Object) -> void* { return static_cast<TInterface*>(static_cast<TImpl*>(Object)); };
		Class->AddInterface(Entry);
		TInterface::template __StandInRegisterInterfaceBases<TImpl>(Class);
	}
}

/** The StaticStruct of a struct's base when the base is reflected, for the struct's super struct. */
template <class TBase>
UScriptStruct* (*GetReflectedSuperStructFn())()
{
	if constexpr (THasBaseStructure<TBase>::value)
	{
		return []() -> UScriptStruct* { return TBaseStructure<TBase>::Get(); };
	}
	else
	{
		return nullptr;
	}
}

/** The constructor the object system calls for class T (none for an abstract C++ class). */
template <class T>
ClassConstructorType GetNativeClassConstructor()
{
	if constexpr (std::is_abstract<T>::value)
	{
		return nullptr;
	}
	else
	{
		return &T::template __DefaultConstructor<T>;
	}
}
