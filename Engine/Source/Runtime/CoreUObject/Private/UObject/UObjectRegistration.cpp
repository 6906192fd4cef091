/*
 * Builds reflected types on demand and remakes class default objects. The generated code's
 * FRegisterCompiledInInfo objects only queue factories in a heap registry that has its own mutex.
 * UClassRegisterAllCompiledInClasses runs those factories, enums first, then structs, then
 * classes, and queues the classes for default objects. ProcessNewlyLoadedUObjects then relinks
 * every struct and makes those default objects. StandInForgetClassDefaultObjects drops every
 * class's default object, and MakeNewClassDefaultObjects rebuilds the compiled-in ones module by
 * module. Wherever both locks are held, the objects lock is taken before the registry mutex.
 */
#include "UObject/GeneratedCppIncludes.h"
#include "UObject/Package.h"
#include "UObject/Interface.h"
#include "Modules/ModuleManager.h"
#include "UObjectInternal.h"
#include <string>

// Types are built lazily, on their first StaticClass()/StaticStruct()/StaticEnum() call. Every module's generated
// code also lists its types when its library loads, so that lookups by name, class iteration and
// ProcessNewlyLoadedUObjects can build them (and the class default objects) without being asked by C++ code.

namespace
{
	// One queued registration; only the function pointer that matches Kind is set, the other two
	// stay null.
	struct FPendingType
	{
		enum class EKind
		{
			Enum,
			Struct,
			Class
		};
		EKind Kind;
		UClass* (*ClassFn)() = nullptr;
		UScriptStruct* (*StructFn)() = nullptr;
		UEnum* (*EnumFn)() = nullptr;
	};

	// Pending is filled by the registration constructors and emptied in batches; the enum maps are
	// keyed by mangled C++ type name; ClassesAwaitingDefaults holds built classes whose default
	// objects ProcessNewlyLoadedUObjects still has to make.
	struct FRegistry
	{
		std::recursive_mutex Mutex;
		TArray<FPendingType> Pending;
		std::unordered_map<std::string, UEnum* (*)()> EnumFactoriesByType;
		std::unordered_map<std::string, UEnum*> EnumsByType;
		TArray<UClass*> ClassesAwaitingDefaults;
		/** Native classes whose default object an engine that ended let go of, to be made again (see below). */
		TArray<UClass*> ClassesAwaitingNewDefaults;
	};

	FRegistry& GetRegistry()
	{
		// Made on first use and never deleted, so registration from any library's static
		// constructors finds it, and so do calls made during static destruction.
		static FRegistry* Registry = new FRegistry();
		return *Registry;
	}

	// Every type object built here is rooted, public, standalone, transient and marked native, so
	// the collector keeps it.
	const EObjectFlags TypeObjectFlags = (EObjectFlags)(RF_Public | RF_Standalone | RF_Transient | RF_MarkAsNative | RF_MarkAsRootSet);

	UPackage* GetScriptPackage(const TCHAR* PackageName)
	{
		UPackage* Package = CreatePackage(PackageName);
		// Only a package not yet rooted is rooted and flagged as compiled in; a package already
		// rooted is returned as it is.
		if (Package && !Package->IsRooted())
		{
			Package->AddToRoot();
			Package->SetPackageFlags(PKG_CompiledIn);
			Package->SetInternalFlags(EInternalObjectFlags::Native);
		}
		return Package;
	}
}

// Classes

void GetPrivateStaticClassBody(UClass*& OutClass, const FNativeClassParams& Params)
{
	// The lock is recursive because building a class calls StaticClass of its metaclass and
	// superclass, which come back here; the check below returns when such a nested call has
	// already set the caller's static.
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	if (OutClass)
	{
		return;
	}
	// The class named Class in /Script/CoreUObject is its own metaclass, so it is built with no
	// metaclass and given itself as its class after construction.
	const bool bIsClassClass = FCString::Strcmp(Params.Name, TEXT("Class")) == 0 && FCString::Strcmp(Params.PackageName, TEXT("/Script/CoreUObject")) == 0;
	UClass* MetaClass = bIsClassClass ? nullptr : UClass::StaticClass();
	// Building the class of classes may have built this one already.
	if (OutClass)
	{
		return;
	}
	UClass* NewClass = UObjectInternal::ConstructTypeObject<UClass>(MetaClass, nullptr, FName(Params.Name), TypeObjectFlags);
	if (bIsClassClass)
	{
		FObjectInitializerAccess::SetClass(NewClass, NewClass);
	}
	// Published before the outer, superclass and Populate are handled, so that nested StaticClass
	// calls from those steps get this object instead of building a second one.
	OutClass = NewClass;
	NewClass->SetInternalFlags(EInternalObjectFlags::Native);
	FObjectInitializerAccess::SetPrefix(NewClass, Params.PrefixCPP);
	NewClass->ClassFlags = Params.ClassFlags | CLASS_Native | CLASS_Constructed;
	NewClass->ClassConstructor = Params.Constructor;
	NewClass->ClassAddReferencedObjects = Params.AddReferencedObjects;
	NewClass->SetPropertiesSize(Params.Size);
	NewClass->SetMinAlignment(Params.Alignment);
	if (Params.ConfigName)
	{
		NewClass->ClassConfigName = FName(Params.ConfigName);
	}

	// ConstructTypeObject got a null outer; setting it here and rehashing files the class under
	// its script package for lookups by outer and name.
	UObjectInternal::SetOuterAndRehash(NewClass, GetScriptPackage(Params.PackageName));

	UClass* Super = Params.SuperClassFn ? Params.SuperClassFn() : nullptr;
	// Only the bits in CLASS_Inherit come from the superclass; the config name is inherited only
	// when none was given, and ClassWithin is taken from the superclass unless WithinClassFn
	// overrides it below.
	if (Super && Super != NewClass)
	{
		NewClass->SetSuperStruct(Super);
		NewClass->ClassFlags |= (Super->ClassFlags & CLASS_Inherit);
		if (NewClass->ClassConfigName.IsNone())
		{
			NewClass->ClassConfigName = Super->ClassConfigName;
		}
		NewClass->ClassWithin = Super->ClassWithin;
	}
	if (Params.WithinClassFn)
	{
		NewClass->ClassWithin = Params.WithinClassFn();
	}
	if (Params.Populate)
	{
		Params.Populate(NewClass);
	}
	// Linked last, so that the properties Populate added are part of the layout.
	NewClass->StaticLink();
}

UFunction* AddNativeFunction(UClass* Class, const FNativeFunctionParams& Params)
{
	// The function's outer is the class itself, and it is entered in the class's function map
	// under its own name.
	UFunction* Function = UObjectInternal::ConstructTypeObject<UFunction>(UFunction::StaticClass(), Class, FName(Params.Name), TypeObjectFlags);
	Function->SetInternalFlags(EInternalObjectFlags::Native);
	Function->FunctionFlags = Params.FunctionFlags;
	Function->Func = Params.Func;
	Function->ParmsSize = (uint16)Params.ParmsSize;
	Function->SetPropertiesSize(Params.ParmsSize);
	Function->SetMinAlignment(Params.ParmsAlignment);
	Class->AddFunctionToFunctionMap(Function, Function->GetFName());
	return Function;
}

// Structs

void GetStaticStructBody(UScriptStruct*& OutStruct, const FNativeStructParams& Params)
{
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	if (OutStruct)
	{
		return;
	}
	UClass* MetaClass = UScriptStruct::StaticClass();
	// The metaclass and package are fetched before the second check because either call may come
	// back here and build this struct.
	UPackage* Package = GetScriptPackage(Params.PackageName);
	if (OutStruct)
	{
		return;
	}
	UScriptStruct* NewStruct = UObjectInternal::ConstructTypeObject<UScriptStruct>(MetaClass, Package, FName(Params.Name), TypeObjectFlags);
	// Set before the superclass and Populate run, for the same reason as with classes.
	OutStruct = NewStruct;
	NewStruct->SetInternalFlags(EInternalObjectFlags::Native);
	if (Params.MakeCppStructOps)
	{
		NewStruct->SetCppStructOps(Params.MakeCppStructOps());
	}
	// OR-ed in so that flags already set on the struct are kept.
	NewStruct->StructFlags |= Params.StructFlags;
	if (Params.SuperStructFn)
	{
		NewStruct->SetSuperStruct(Params.SuperStructFn());
	}
	if (Params.Populate)
	{
		Params.Populate(NewStruct);
	}
	NewStruct->StaticLink();
}

// Enums

void GetStaticEnumBody(UEnum*& OutEnum, const FNativeEnumParams& Params)
{
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	if (OutEnum)
	{
		return;
	}
	UClass* MetaClass = UEnum::StaticClass();
	UPackage* Package = GetScriptPackage(Params.PackageName);
	if (OutEnum)
	{
		return;
	}
	UEnum* NewEnum = UObjectInternal::ConstructTypeObject<UEnum>(MetaClass, Package, FName(Params.Name), TypeObjectFlags);
	OutEnum = NewEnum;
	NewEnum->SetInternalFlags(EInternalObjectFlags::Native);
	// The C++ name is kept as CppType, and the entries become (name, value) pairs in the given
	// order.
	NewEnum->CppType = Params.Name;
	TArray<TPair<FName, int64>> Names;
	for (int32 Index = 0; Index < Params.NumEntries; ++Index)
	{
		Names.Emplace(FName(Params.Entries[Index].Name), Params.Entries[Index].Value);
	}
	NewEnum->SetEnums(Names, Params.CppForm);
	if (Params.Populate)
	{
		Params.Populate(NewEnum);
	}
	// Recording the built enum lets FindRegisteredEnumByCppType return it without calling the
	// factory; the registry mutex is taken here while the objects lock is already held, which is
	// the required order.
	if (Params.MangledTypeName)
	{
		FRegistry& Registry = GetRegistry();
		std::lock_guard<std::recursive_mutex> RegistryGuard(Registry.Mutex);
		Registry.EnumsByType[Params.MangledTypeName] = NewEnum;
	}
}

// Returns the built enum if there is one; otherwise it builds it through the registered factory;
// an unknown type gives null.
UEnum* FindRegisteredEnumByCppType(const char* MangledTypeName)
{
	FRegistry& Registry = GetRegistry();
	UEnum* (*Factory)() = nullptr;
	{
		std::lock_guard<std::recursive_mutex> RegistryGuard(Registry.Mutex);
		auto Found = Registry.EnumsByType.find(MangledTypeName);
		if (Found != Registry.EnumsByType.end())
		{
			return Found->second;
		}
		auto FoundFactory = Registry.EnumFactoriesByType.find(MangledTypeName);
		if (FoundFactory == Registry.EnumFactoriesByType.end())
		{
			return nullptr;
		}
		Factory = FoundFactory->second;
	}
	// The factory runs after the registry mutex is released because it takes the objects lock
	// first and then the registry mutex; running it inside the mutex would take the two locks in
	// reverse order.
	return Factory();
}

// Registration at library load

FRegisterCompiledInInfo::FRegisterCompiledInInfo(const TCHAR* PackageName, UClass* (*StaticClassFn)())
{
	// Runs at library load, as the static objects in the class macro below show; it only queues
	// the factory and builds nothing.
	FRegistry& Registry = GetRegistry();
	std::lock_guard<std::recursive_mutex> RegistryGuard(Registry.Mutex);
	FPendingType Type{FPendingType::EKind::Class};
	Type.ClassFn = StaticClassFn;
	Registry.Pending.Add(Type);
}

FRegisterCompiledInInfo::FRegisterCompiledInInfo(const TCHAR* PackageName, UScriptStruct* (*StaticStructFn)())
{
	FRegistry& Registry = GetRegistry();
	std::lock_guard<std::recursive_mutex> RegistryGuard(Registry.Mutex);
	FPendingType Type{FPendingType::EKind::Struct};
	Type.StructFn = StaticStructFn;
	Registry.Pending.Add(Type);
}

FRegisterCompiledInInfo::FRegisterCompiledInInfo(const TCHAR* PackageName, const char* MangledTypeName, UEnum* (*StaticEnumFn)())
{
	FRegistry& Registry = GetRegistry();
	std::lock_guard<std::recursive_mutex> RegistryGuard(Registry.Mutex);
	FPendingType Type{FPendingType::EKind::Enum};
	Type.EnumFn = StaticEnumFn;
	Registry.Pending.Add(Type);
	// The factory is also kept by type name, so a lookup by C++ type can build the enum before the
	// queue is drained.
	Registry.EnumFactoriesByType[MangledTypeName] = StaticEnumFn;
}

void UClassRegisterAllCompiledInClasses()
{
	FRegistry& Registry = GetRegistry();
	TArray<FPendingType> Batch;
	{
		// The batch is taken out under the registry mutex, which is released before the objects
		// lock is taken; anything registered while the batch builds goes into a fresh queue for
		// the next call.
		std::lock_guard<std::recursive_mutex> RegistryGuard(Registry.Mutex);
		if (Registry.Pending.Num() == 0)
		{
			return;
		}
		Swap(Batch, Registry.Pending);
	}
	UObjectInternal::EnsureStarted();
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	for (const FPendingType& Type : Batch)
	{
		if (Type.Kind == FPendingType::EKind::Enum)
		{
			Type.EnumFn();
		}
	}
	for (const FPendingType& Type : Batch)
	{
		if (Type.Kind == FPendingType::EKind::Struct)
		{
			Type.StructFn();
		}
	}
	// Building enums first, then structs, then classes means every enum and struct of the batch
	// exists by the time a class is built.
	TArray<UClass*> Classes;
	for (const FPendingType& Type : Batch)
	{
		if (Type.Kind == FPendingType::EKind::Class)
		{
			Classes.Add(Type.ClassFn());
		}
	}
	std::lock_guard<std::recursive_mutex> RegistryGuard(Registry.Mutex);
	// Default objects are not made here; ProcessNewlyLoadedUObjects makes them for these classes.
	Registry.ClassesAwaitingDefaults.Append(Classes);
}

namespace
{
	/** The module a native class was compiled into: reflection puts the classes of module M into /Script/M. */
	FName ModuleOfClass(const UClass* Class)
	{
		const FString PackageName = Class->GetOutermost()->GetName();
		const FString ScriptPrefix(TEXT("/Script/"));
		// For example, "/Script/Engine" gives Engine; a package outside /Script/ gives NAME_None.
		return PackageName.StartsWith(ScriptPrefix) ? FName(*PackageName.Mid(ScriptPrefix.Len())) : NAME_None;
	}

	/**
	 * Makes the default objects forgotten when an engine ended again, as a process of the engine makes them: those of
	 * a module as that module loads (Module), before it starts, and at any other call all but those of modules that
	 * shut down and were not loaded again (their classes would be gone in a process of the engine; they get theirs
	 * when their module loads, or when they are first asked for).
	 */
	void MakeNewClassDefaultObjects(FName Module)
	{
		FRegistry& Registry = GetRegistry();
		TArray<UClass*> Due;
		{
			std::lock_guard<std::recursive_mutex> RegistryGuard(Registry.Mutex);
			// Walking backwards keeps RemoveAt from shifting entries not yet visited, and
			// inserting at the front restores the list order: for [A, B, C], all due, the loop
			// visits C, B, A and Due ends up as [A, B, C].
			for (int32 Index = Registry.ClassesAwaitingNewDefaults.Num() - 1; Index >= 0; --Index)
			{
				UClass* Class = Registry.ClassesAwaitingNewDefaults[Index];
				const FName ClassModule = ModuleOfClass(Class);
				const bool bOfThisModule = !Module.IsNone() && ClassModule == Module;
				// Without a module name, a class is due unless the module manager says its module
				// has shut down.
				const bool bModuleUp = Module.IsNone() && !FModuleManager::Get().HasModuleShutDown(ClassModule);
				if (bOfThisModule || bModuleUp)
				{
					Due.Insert(Class, 0);
					Registry.ClassesAwaitingNewDefaults.RemoveAt(Index);
				}
			}
		}
		// Default objects are made outside the registry mutex, since making them takes the objects
		// lock; a class without a constructor is taken off the list without getting one.
		for (UClass* Class : Due)
		{
			if (Class->ClassConstructor)
			{
				Class->GetDefaultObject(true);
			}
		}
	}
}

void ProcessNewlyLoadedUObjects(FName Package, bool bCanProcessNewlyLoadedObjects)
{
	// With processing not allowed, even the queue is left alone, for a later call.
	if (!bCanProcessNewlyLoadedObjects)
	{
		return;
	}
	// Registration runs first, so the classes of a library that has just loaded are among those
	// swapped out below.
	UClassRegisterAllCompiledInClasses();
	FRegistry& Registry = GetRegistry();
	TArray<UClass*> Classes;
	{
		std::lock_guard<std::recursive_mutex> RegistryGuard(Registry.Mutex);
		Swap(Classes, Registry.ClassesAwaitingDefaults);
	}
	// Types of modules loaded later may complete names an earlier module could only name.
	TArray<UObject*> Types;
	// Includes classes, functions and script structs, since they derive from UStruct: each one's
	// own properties resolve their lazy types, and the struct is then linked again.
	GetObjectsOfClass(UStruct::StaticClass(), Types, true, RF_NoFlags);
	for (UObject* Type : Types)
	{
		for (FProperty* Property : ((UStruct*)Type)->GetOwnProperties())
		{
			Property->ResolveLazyTypes();
		}
		((UStruct*)Type)->StaticLink();
	}
	for (UClass* Class : Classes)
	{
		if (Class && Class->ClassConstructor)
		{
			Class->GetDefaultObject(true);
		}
	}
	// The default objects forgotten earlier come last: those of Package's module, or the due ones
	// of every module when Package is none.
	MakeNewClassDefaultObjects(Package);
}

void UObjectInternal::MakeForgottenClassDefaultObjects()
{
	MakeNewClassDefaultObjects(NAME_None);
}

// Only clears each class's default object pointer here; it does not destroy the object, and only
// classes in compiled-in packages are queued for a new one, once each, through AddUnique.
void StandInForgetClassDefaultObjects()
{
	FRegistry& Registry = GetRegistry();
	// The objects' lock before the registry's, in the order registration takes them.
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	std::lock_guard<std::recursive_mutex> RegistryGuard(Registry.Mutex);
	TArray<UObject*> Objects;
	FUObjectArray::Get().GetAllObjects(Objects);
	for (UObject* Object : Objects)
	{
		UClass* Class = Cast<UClass>(Object);
		if (!Class)
		{
			continue;
		}
		// Names made up for new objects count from 0 again, as in a new process.
		Class->ClassUnique = 0;
		if (!Class->ClassDefaultObject)
		{
			continue;
		}
		Class->ClassDefaultObject = nullptr;
		if (Class->GetOutermost()->HasAnyPackageFlags(PKG_CompiledIn))
		{
			Registry.ClassesAwaitingNewDefaults.AddUnique(Class);
		}
	}
}

// Helpers of the generated code

void SetMetaDataList(UField* Field, FMetaDataList MetaData)
{
	for (const FMetaDataPairParam& Pair : MetaData)
	{
		Field->SetMetaData(Pair.Key, Pair.Value);
	}
}

void AttachPropertyToOwner(FFieldVariant Owner, FProperty* Property)
{
	// Only an owner that is a UObject gets the property added here; for an owner that is an FField
	// this does nothing.
	if (UObject* OwnerObject = Owner.ToUObject())
	{
		((UStruct*)OwnerObject)->AddCppProperty(Property);
	}
}

// For example, clang's "[T = UFoo]" gives UFoo, and gcc's "[with T = const UFoo; ...]" stops at
// the ';' and loses its "const " prefix, giving UFoo; a null or unmatched signature gives an empty
// string.
FString ExtractCppTypeNameFromSignature(const char* PrettyFunction)
{
	const std::string Signature(PrettyFunction ? PrettyFunction : "");
	// gcc writes "[with T = UFoo]", clang "[T = UFoo]".
	size_t Start = std::string::npos;
	for (const std::string Marker : {"[with T = ", "[T = "})
	{
		const size_t Found = Signature.find(Marker);
		if (Found != std::string::npos)
		{
			Start = Found + Marker.size();
			break;
		}
	}
	if (Start == std::string::npos)
	{
		return FString();
	}
	size_t End = Signature.find_first_of(";]", Start);
	std::string Name = Signature.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
	for (const char* Prefix : {"class ", "struct ", "const "})
	{
		if (Name.rfind(Prefix, 0) == 0)
		{
			Name = Name.substr(std::string(Prefix).size());
		}
	}
	return FString(Name.c_str());
}

FProperty* MakeBitfieldBoolProperty(FFieldVariant Owner, const TCHAR* Name, int32 Size, void (*SetBit)(void* Object), EPropertyFlags Flags, FMetaDataList MetaData)
{
	// The bit's place is found by running the setter on a zeroed buffer of the owner's size: if it
	// sets bit 3 of byte 8, ByteOffset is 8 and ByteMask is 0x08, and the check passes because
	// 0x08 & 0x07 is 0.
	TArray<uint8> Memory;
	Memory.SetNumZeroed(Size);
	SetBit(Memory.GetData());
	int32 ByteOffset = INDEX_NONE;
	uint8 ByteMask = 0;
	for (int32 Index = 0; Index < Size; ++Index)
	{
		if (Memory[Index] != 0)
		{
			ByteOffset = Index;
			ByteMask = Memory[Index];
			break;
		}
	}
	// The check fails when the setter sets nothing, or when the first nonzero byte has more than
	// one bit set.
	checkf(ByteOffset != INDEX_NONE && (ByteMask & (ByteMask - 1)) == 0, TEXT("Bitfield property %s is not a one-bit field"), Name);
	FProperty* Property = new FBoolProperty(Owner, FName(Name), (EObjectFlags)(RF_Public | RF_MarkAsNative | RF_Transient), ByteOffset, Flags, ByteMask, 1, false);
	for (const FMetaDataPairParam& Pair : MetaData)
	{
		Property->SetMetaData(Pair.Key, Pair.Value);
	}
	AttachPropertyToOwner(Owner, Property);
	return Property;
}

bool UObjectInternal::IsNativeType(const UObject* Object)
{
	// True for every type object and script package made in this file, since each of them is given
	// the Native internal flag.
	return Object->HasAnyInternalFlags(EInternalObjectFlags::Native);
}

FString UObjectInternal::NameToDisplayString(const FString& InDisplayName, bool bIsBool)
{
	FString Name = InDisplayName;
	if (bIsBool && Name.Len() > 1 && Name[0] == TEXT('b') && FChar::IsUpper(Name[1]))
	{
		Name = Name.RightChop(1);
	}
	FString Result;
	bool bInRun = false;
	for (int32 Index = 0; Index < Name.Len(); ++Index)
	{
		const TCHAR Char = Name[Index];
		if (Char == TEXT('_'))
		{
			// An underscore becomes a single space; none is added at the start or after another
			// space. For example, "my_value" gives "My value", because only the first character is
			// upper-cased.
			if (Result.Len() && Result[Result.Len() - 1] != TEXT(' '))
			{
				Result.AppendChar(TEXT(' '));
			}
			bInRun = false;
			continue;
		}
		const bool bUpper = FChar::IsUpper(Char);
		const bool bDigit = FChar::IsDigit(Char);
		// No break is added after a space, so an underscore followed by a capital gives one space,
		// not two.
		if (Index > 0 && Result.Len() && Result[Result.Len() - 1] != TEXT(' '))
		{
			const TCHAR Previous = Name[Index - 1];
			const bool bPreviousLower = FChar::IsLower(Previous);
			const bool bPreviousDigit = FChar::IsDigit(Previous);
			const bool bNextLower = Index + 1 < Name.Len() && FChar::IsLower(Name[Index + 1]);
			// "FooBar" -> "Foo Bar", "HTTPServer" -> "HTTP Server", "Item2" -> "Item 2".
			if ((bUpper && (bPreviousLower || bPreviousDigit || (bInRun && bNextLower))) || (bDigit && !bPreviousDigit))
			{
				Result.AppendChar(TEXT(' '));
			}
		}
		// Tracks whether the previous character was upper case, so that a run such as HTTP stays
		// together until a capital that is followed by a lower-case letter.
		bInRun = bUpper;
		Result.AppendChar(Result.Len() == 0 ? FChar::ToUpper(Char) : Char);
	}
	return Result;
}

// The object system's own classes

#define STANDIN_IMPLEMENT_INTRINSIC_CLASS(TClass, TName, TPrefix, TSuperFn, TFlags) \
	UClass* TClass::GetPrivateStaticClass() \
	{ \
		static UClass* Class = nullptr; \
		if (!Class) \
		{ \
			static const FNativeClassParams Params = {TEXT(TName), TEXT(TPrefix), TEXT("/Script/CoreUObject"), TSuperFn, nullptr, (EClassFlags)(TFlags | CLASS_Intrinsic), nullptr, (int32)sizeof(TClass), (int32)alignof(TClass), GetNativeClassConstructor<TClass>(), &TClass::AddReferencedObjects, nullptr}; \
			GetPrivateStaticClassBody(Class, Params); \
		} \
		return Class; \
	} \
	static FRegisterCompiledInInfo Z_CompiledIn_##TClass(TEXT("/Script/CoreUObject"), &TClass::StaticClass);

// Nine core classes, each building itself on its first StaticClass call and queued at library load
// through its static FRegisterCompiledInInfo; Object has no superclass, and Class is built as its
// own metaclass.
STANDIN_IMPLEMENT_INTRINSIC_CLASS(UObject, "Object", 'U', nullptr, CLASS_Abstract)
STANDIN_IMPLEMENT_INTRINSIC_CLASS(UField, "Field", 'U', &UObject::StaticClass, CLASS_Abstract)
STANDIN_IMPLEMENT_INTRINSIC_CLASS(UStruct, "Struct", 'U', &UField::StaticClass, CLASS_None)
STANDIN_IMPLEMENT_INTRINSIC_CLASS(UClass, "Class", 'U', &UStruct::StaticClass, CLASS_None)
STANDIN_IMPLEMENT_INTRINSIC_CLASS(UScriptStruct, "ScriptStruct", 'U', &UStruct::StaticClass, CLASS_None)
STANDIN_IMPLEMENT_INTRINSIC_CLASS(UFunction, "Function", 'U', &UStruct::StaticClass, CLASS_None)
STANDIN_IMPLEMENT_INTRINSIC_CLASS(UEnum, "Enum", 'U', &UField::StaticClass, CLASS_None)
STANDIN_IMPLEMENT_INTRINSIC_CLASS(UPackage, "Package", 'U', &UObject::StaticClass, CLASS_None)
STANDIN_IMPLEMENT_INTRINSIC_CLASS(UInterface, "Interface", 'U', &UObject::StaticClass, CLASS_Interface | CLASS_Abstract)
