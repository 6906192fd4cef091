#include "UObject/Object.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "UObjectInternal.h"

namespace
{
	thread_local FObjectInitializer* GTopInitializer = nullptr;
}

// Construction

FObjectInitializer::FObjectInitializer()
	: Previous(GTopInitializer)
{
	GTopInitializer = this;
}

FObjectInitializer::~FObjectInitializer()
{
	GTopInitializer = Previous;
}

FObjectInitializer& FObjectInitializer::Get()
{
	checkf(GTopInitializer != nullptr, TEXT("FObjectInitializer::Get() is only available while NewObject constructs an object"));
	return *GTopInitializer;
}

FObjectInitializer const& FObjectInitializer::SetDefaultSubobjectClass(FName SubobjectName, UClass* InClass) const
{
	SubobjectClassOverrides.Add(SubobjectName, InClass);
	return *this;
}

FObjectInitializer const& FObjectInitializer::DoNotCreateDefaultSubobject(FName SubobjectName) const
{
	SubobjectsNotToCreate.Add(SubobjectName);
	return *this;
}

UObject* FObjectInitializer::CreateDefaultSubobject(UObject* InOuter, FName SubobjectFName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired, bool bIsTransient) const
{
	if (SubobjectsNotToCreate.Contains(SubobjectFName))
	{
		if (!bIsRequired)
		{
			return nullptr;
		}
		UE_LOG(LogObj, Warning, TEXT("Subobject %s of %s is required and is made even though a subclass asked not to"), *SubobjectFName.ToString(), *GetNameSafe(InOuter));
	}
	UClass* ClassToCreate = ClassToCreateByDefault;
	if (UClass* const* Override = SubobjectClassOverrides.Find(SubobjectFName))
	{
		ClassToCreate = *Override;
	}
	if (ClassToCreate == nullptr || (ReturnType && !ClassToCreate->IsChildOf(ReturnType)))
	{
		UE_LOG(LogObj, Error, TEXT("Cannot make subobject %s of %s: class %s is not a %s"), *SubobjectFName.ToString(), *GetNameSafe(InOuter), *GetNameSafe(ClassToCreate), *GetNameSafe(ReturnType));
		return nullptr;
	}
	if (ClassToCreate->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogObj, Error, TEXT("Cannot make subobject %s of %s: class %s is abstract"), *SubobjectFName.ToString(), *GetNameSafe(InOuter), *ClassToCreate->GetName());
		return nullptr;
	}
	EObjectFlags SubobjectFlags = (EObjectFlags)(RF_DefaultSubObject | (InOuter ? (InOuter->GetFlags() & (RF_Public | RF_Transient)) : RF_NoFlags));
	if (InOuter && InOuter->HasAnyFlags((EObjectFlags)(RF_ClassDefaultObject | RF_ArchetypeObject)))
	{
		SubobjectFlags |= RF_ArchetypeObject;
	}
	if (bIsTransient)
	{
		SubobjectFlags |= RF_Transient;
	}
	FStaticConstructObjectParameters Params(ClassToCreate);
	Params.Outer = InOuter;
	Params.Name = SubobjectFName;
	Params.SetFlags = SubobjectFlags;
	return StaticConstructObject_Internal(Params);
}

UObject::UObject()
{
	InitFromCurrentInitializer();
}

UObject::UObject(const FObjectInitializer& ObjectInitializer)
{
	InitFromCurrentInitializer();
}

void UObject::InitFromCurrentInitializer()
{
	FObjectInitializer* Initializer = GTopInitializer;
	checkf(Initializer != nullptr && !Initializer->bClaimed, TEXT("UObjects are made with NewObject (or CreateDefaultSubobject), never with new or on the stack"));
	Initializer->bClaimed = true;
	Initializer->Obj = this;
	ObjectFlags = Initializer->Flags;
	ClassPrivate = Initializer->Class;
	NamePrivate = Initializer->Name;
	OuterPrivate = Initializer->Outer;
	InternalIndex = FUObjectArray::Get().AllocateIndex(this);
	if (ObjectFlags & RF_MarkAsRootSet)
	{
		ObjectFlags &= ~RF_MarkAsRootSet;
		AddToRoot();
	}
	if ((ObjectFlags & RF_ClassDefaultObject) && ClassPrivate)
	{
		// Visible at once, so code the constructor runs can already reach the class default object.
		ClassPrivate->ClassDefaultObject = this;
	}
	FUObjectHashTables::Get().Add(this);
}

UObject::~UObject()
{
	FUObjectHashTables::Get().Remove(this);
	if (ClassPrivate && ClassPrivate->ClassDefaultObject == this)
	{
		ClassPrivate->ClassDefaultObject = nullptr;
	}
	FUObjectArray::Get().FreeIndex(InternalIndex);
}

// Identity

FString UObject::GetName() const
{
	return NamePrivate.IsNone() ? FString(TEXT("None")) : NamePrivate.ToString();
}

FString UObject::GetPathName(const UObject* StopOuter) const
{
	if (this == StopOuter)
	{
		return FString(TEXT("None"));
	}
	FString Result;
	if (OuterPrivate && OuterPrivate != StopOuter)
	{
		Result = OuterPrivate->GetPathName(StopOuter);
		// An object inside a package's object is a subobject: "Package.Object:Subobject".
		UObject* OuterOuter = OuterPrivate->GetOuter();
		const bool bSubobject = !OuterPrivate->IsA(UPackage::StaticClass()) && OuterOuter && OuterOuter->IsA(UPackage::StaticClass());
		Result += bSubobject ? TEXT(":") : TEXT(".");
	}
	Result += GetName();
	return Result;
}

FString UObject::GetFullName(const UObject* StopOuter) const
{
	return (ClassPrivate ? ClassPrivate->GetName() : FString(TEXT("None"))) + TEXT(" ") + GetPathName(StopOuter);
}

UPackage* UObject::GetOutermost() const
{
	UObject* Top = const_cast<UObject*>(this);
	while (Top->GetOuter())
	{
		Top = Top->GetOuter();
	}
	return Top->IsA(UPackage::StaticClass()) ? (UPackage*)Top : nullptr;
}

UObject* UObject::GetOutermostObject() const
{
	UObject* Top = const_cast<UObject*>(this);
	while (Top->GetOuter() && !Top->GetOuter()->IsA(UPackage::StaticClass()))
	{
		Top = Top->GetOuter();
	}
	return Top;
}

UObject* UObject::GetTypedOuter(UClass* Target) const
{
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer->IsA(Target))
		{
			return Outer;
		}
	}
	return nullptr;
}

bool UObject::IsIn(const UObject* SomeOuter) const
{
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer == SomeOuter)
		{
			return true;
		}
	}
	return SomeOuter == nullptr;
}

bool UObject::IsA(const UClass* SomeBase) const
{
	return SomeBase && ClassPrivate && ClassPrivate->IsChildOf(SomeBase);
}

void* UObject::GetInterfaceAddress(UClass* InterfaceClass)
{
	if (InterfaceClass == nullptr)
	{
		return nullptr;
	}
	// An exact entry gives the right pointer even for interfaces that inherit from others.
	for (UClass* Class = ClassPrivate; Class; Class = Class->GetSuperClass())
	{
		for (const FImplementedInterface& Interface : Class->Interfaces)
		{
			if (Interface.Class == InterfaceClass && Interface.Caster)
			{
				return Interface.Caster(this);
			}
		}
	}
	for (UClass* Class = ClassPrivate; Class; Class = Class->GetSuperClass())
	{
		for (const FImplementedInterface& Interface : Class->Interfaces)
		{
			if (Interface.Class && Interface.Class->IsChildOf(InterfaceClass) && Interface.Caster)
			{
				return Interface.Caster(this);
			}
		}
	}
	return nullptr;
}

// Flags

EInternalObjectFlags UObject::GetInternalFlags() const
{
	FUObjectItem* Item = UObjectInternal::GetItem(this);
	return Item ? Item->Flags : EInternalObjectFlags::None;
}

void UObject::SetInternalFlags(EInternalObjectFlags FlagsToSet) const
{
	if (FUObjectItem* Item = UObjectInternal::GetItem(this))
	{
		Item->Flags |= FlagsToSet;
	}
}

void UObject::ClearInternalFlags(EInternalObjectFlags FlagsToClear) const
{
	if (FUObjectItem* Item = UObjectInternal::GetItem(this))
	{
		Item->Flags &= ~FlagsToClear;
	}
}

bool UObject::HasAnyInternalFlags(EInternalObjectFlags FlagsToCheck) const
{
	return (GetInternalFlags() & FlagsToCheck) != EInternalObjectFlags::None;
}

bool UObject::IsTemplate(EObjectFlags TemplateTypes) const
{
	for (const UObject* Object = this; Object; Object = Object->GetOuter())
	{
		if (Object->HasAnyFlags(TemplateTypes))
		{
			return true;
		}
	}
	return false;
}

UObject* UObject::GetArchetype() const
{
	if (!ClassPrivate || HasAnyFlags(RF_ClassDefaultObject))
	{
		return nullptr;
	}
	if (HasAnyFlags(RF_DefaultSubObject) && OuterPrivate)
	{
		const UObject* OuterArchetype = OuterPrivate->HasAnyFlags((EObjectFlags)(RF_ClassDefaultObject | RF_ArchetypeObject)) ? nullptr : OuterPrivate->GetArchetype();
		UObject* Subobject = OuterArchetype ? StaticFindObjectFast(nullptr, const_cast<UObject*>(OuterArchetype), NamePrivate) : nullptr;
		if (Subobject && Subobject->GetClass() == ClassPrivate)
		{
			return Subobject;
		}
	}
	return ClassPrivate->GetDefaultObject();
}

bool UObject::IsPendingKill() const
{
	return HasAnyInternalFlags(EInternalObjectFlags::PendingKill);
}

void UObject::MarkPendingKill()
{
	if (IsRooted())
	{
		UE_LOG(LogObj, Error, TEXT("%s is in the root set and cannot be marked pending kill"), *GetFullName());
		return;
	}
	SetInternalFlags(EInternalObjectFlags::PendingKill);
}

void UObject::ClearPendingKill()
{
	ClearInternalFlags(EInternalObjectFlags::PendingKill);
}

bool UObject::IsUnreachable() const
{
	return HasAnyInternalFlags(EInternalObjectFlags::Unreachable);
}

bool UObject::IsPendingKillOrUnreachable() const
{
	return HasAnyInternalFlags(EInternalObjectFlags::PendingKill | EInternalObjectFlags::Unreachable);
}

bool UObject::IsValidLowLevel() const
{
	return FUObjectArray::Get().IsLiveObject(this) && ClassPrivate != nullptr;
}

void UObject::AddToRoot()
{
	SetInternalFlags(EInternalObjectFlags::RootSet);
}

void UObject::RemoveFromRoot()
{
	ClearInternalFlags(EInternalObjectFlags::RootSet);
}

bool UObject::IsRooted() const
{
	return HasAnyInternalFlags(EInternalObjectFlags::RootSet);
}

// Lifetime

void UObject::PostInitProperties()
{
}

void UObject::PostLoad()
{
	ClearFlags(RF_NeedPostLoad);
}

void UObject::BeginDestroy()
{
	SetFlags(RF_BeginDestroyed);
}

void UObject::FinishDestroy()
{
	SetFlags(RF_FinishDestroyed);
}

bool UObject::ConditionalBeginDestroy()
{
	if (HasAnyFlags(RF_BeginDestroyed))
	{
		return false;
	}
	BeginDestroy();
	if (!HasAnyFlags(RF_BeginDestroyed))
	{
		UE_LOG(LogObj, Error, TEXT("%s failed to route BeginDestroy (a BeginDestroy override did not call Super::BeginDestroy)"), *GetFullName());
		SetFlags(RF_BeginDestroyed);
	}
	return true;
}

bool UObject::ConditionalFinishDestroy()
{
	if (HasAnyFlags(RF_FinishDestroyed))
	{
		return false;
	}
	if (!HasAnyFlags(RF_BeginDestroyed))
	{
		ConditionalBeginDestroy();
	}
	FinishDestroy();
	if (!HasAnyFlags(RF_FinishDestroyed))
	{
		UE_LOG(LogObj, Error, TEXT("%s failed to route FinishDestroy (a FinishDestroy override did not call Super::FinishDestroy)"), *GetFullName());
		SetFlags(RF_FinishDestroyed);
	}
	return true;
}

bool UObject::Rename(const TCHAR* InName, UObject* NewOuter, ERenameFlags Flags)
{
	const FName NewName = InName ? FName(InName) : MakeUniqueObjectName(NewOuter ? NewOuter : OuterPrivate, ClassPrivate);
	UObject* TargetOuter = NewOuter ? NewOuter : OuterPrivate;
	if (UObject* Existing = StaticFindObjectFast(nullptr, TargetOuter, NewName))
	{
		if (Existing != this)
		{
			if (!(Flags & REN_Test))
			{
				UE_LOG(LogObj, Error, TEXT("Cannot rename %s to %s: an object of that name already exists in %s"), *GetPathName(), *NewName.ToString(), *GetPathNameSafe(TargetOuter));
			}
			return false;
		}
	}
	if (Flags & REN_Test)
	{
		return true;
	}
	UObject* OldOuter = OuterPrivate;
	const FName OldName = NamePrivate;
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	FUObjectHashTables::Get().Remove(this);
	NamePrivate = NewName;
	OuterPrivate = TargetOuter;
	FUObjectHashTables::Get().Add(this);
	PostRename(OldOuter, OldName);
	return true;
}

bool UObject::Modify(bool bAlwaysMarkDirty)
{
	if (bAlwaysMarkDirty)
	{
		MarkPackageDirty();
	}
	FCoreUObjectDelegates::OnObjectModified.Broadcast(this);
	return false;
}

bool UObject::MarkPackageDirty() const
{
	if (HasAnyFlags(RF_Transient))
	{
		return false;
	}
	UPackage* Package = GetOutermost();
	return Package ? Package->MarkPackageDirty() : false;
}

UWorld* UObject::GetWorld() const
{
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		return nullptr;
	}
	return OuterPrivate ? OuterPrivate->GetWorld() : nullptr;
}

bool UObject::IsAsset() const
{
	return !HasAnyFlags((EObjectFlags)(RF_Transient | RF_ClassDefaultObject)) && OuterPrivate && OuterPrivate->IsA(UPackage::StaticClass()) && GetOutermost() != GetTransientPackage();
}

void UObject::GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const
{
	for (TFieldIterator<FProperty> It(GetClass()); It; ++It)
	{
		FProperty* Property = *It;
		if (!Property->HasAnyPropertyFlags(CPF_AssetRegistrySearchable) || Property->ArrayDim != 1)
		{
			continue;
		}
		FString Value;
		// The value itself, not its difference from nothing: a tag of false or 0 is a value to find assets by.
		Property->ExportTextItem(Value, Property->ContainerPtrToValuePtr<void>(this), nullptr, const_cast<UObject*>(this), PPF_None);
		const bool bNumeric = Property->IsA(FNumericProperty::StaticClass()) && !Property->IsA(FByteProperty::StaticClass());
		OutTags.Add(FAssetRegistryTag(Property->GetFName(), Value, bNumeric ? FAssetRegistryTag::TT_Numerical : FAssetRegistryTag::TT_Alphabetical));
	}
}

#if WITH_EDITOR
void UObject::PreEditChange(FProperty* PropertyAboutToChange)
{
	Modify();
	FCoreUObjectDelegates::OnPreObjectPropertyChanged.Broadcast(this);
}

void UObject::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	FCoreUObjectDelegates::OnObjectPropertyChanged.Broadcast(this, PropertyChangedEvent);
}

void UObject::PostEditChangeChainProperty(FPropertyChangedChainEvent& PropertyChangedEvent)
{
	PostEditChangeProperty(PropertyChangedEvent);
}

bool UObject::CanEditChange(const FProperty* InProperty) const
{
	return InProperty && !InProperty->HasAnyPropertyFlags(CPF_EditConst);
}
#endif

// Reflection

UFunction* UObject::FindFunction(FName InName) const
{
	if (ClassPrivate == nullptr)
	{
		return nullptr;
	}
	if (UFunction* Function = ClassPrivate->FindFunctionByName(InName))
	{
		return Function;
	}
	for (UClass* Class = ClassPrivate; Class; Class = Class->GetSuperClass())
	{
		for (const FImplementedInterface& Interface : Class->Interfaces)
		{
			if (UFunction* Function = Interface.Class ? Interface.Class->FindFunctionByName(InName) : nullptr)
			{
				return Function;
			}
		}
	}
	return nullptr;
}

UFunction* UObject::FindFunctionChecked(FName InName) const
{
	UFunction* Function = FindFunction(InName);
	checkf(Function != nullptr, TEXT("Failed to find function %s in %s"), *InName.ToString(), *GetFullName());
	return Function;
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	if (Function)
	{
		Function->Invoke(this, Parms);
	}
}

bool UObject::ProcessConsoleExec(const TCHAR* Cmd, FOutputDevice& Ar, UObject* Executor)
{
	return CallFunctionByNameWithArguments(Cmd, Ar, Executor);
}

// Subobjects

UObject* UObject::CreateDefaultSubobject(FName SubobjectFName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired, bool bIsTransient)
{
	FObjectInitializer* Initializer = GTopInitializer;
	if (Initializer && Initializer->GetObj() == this)
	{
		return Initializer->CreateDefaultSubobject(this, SubobjectFName, ReturnType, ClassToCreateByDefault, bIsRequired, bIsTransient);
	}
	// Outside this object's constructor there are no subclass overrides to honour.
	FObjectInitializer Plain;
	Plain.bClaimed = true;
	return Plain.CreateDefaultSubobject(this, SubobjectFName, ReturnType, ClassToCreateByDefault, bIsRequired, bIsTransient);
}

UObject* UObject::GetDefaultSubobjectByName(FName ToFind)
{
	UObject* Found = StaticFindObjectFast(nullptr, this, ToFind);
	return Found && Found->HasAnyFlags(RF_DefaultSubObject) ? Found : nullptr;
}

void UObject::GetDefaultSubobjects(TArray<UObject*>& OutDefaultSubobjects)
{
	OutDefaultSubobjects.Reset();
	ForEachObjectWithOuter(this, [&OutDefaultSubobjects](UObject* Object) {
		if (Object->HasAnyFlags(RF_DefaultSubObject))
		{
			OutDefaultSubobjects.Add(Object);
		}
	}, false);
}

// Globals

bool IsValid(const UObject* Test)
{
	return Test != nullptr && FUObjectArray::Get().IsLiveObject(Test) && !Test->IsPendingKillOrUnreachable();
}

FString GetPathNameSafe(const UObject* Object)
{
	return Object ? Object->GetPathName() : FString(TEXT("None"));
}

FString GetFullNameSafe(const UObject* Object)
{
	return Object ? Object->GetFullName() : FString(TEXT("None"));
}

bool UObjectInternal::IsConstructingObject()
{
	return GTopInitializer != nullptr;
}

FUObjectItem* UObjectInternal::GetItem(const UObject* Object)
{
	if (Object == nullptr)
	{
		return nullptr;
	}
	FUObjectItem* Item = FUObjectArray::Get().IndexToItem((int32)Object->GetUniqueID());
	return Item && Item->Object == Object ? Item : nullptr;
}

FObjectInitializer* UObjectInternal::BeginTypeConstruction(UClass* MetaClass, UObject* Outer, FName Name, EObjectFlags Flags)
{
	FObjectInitializer* Initializer = new FObjectInitializer();
	FObjectInitializerAccess::Setup(*Initializer, MetaClass, Outer, Name, Flags);
	return Initializer;
}

void UObjectInternal::EndTypeConstruction(FObjectInitializer* Initializer)
{
	delete Initializer;
}

void UObjectInternal::SetOuterAndRehash(UObject* Object, UObject* NewOuter)
{
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	FUObjectHashTables::Get().Remove(Object);
	FObjectInitializerAccess::SetOuter(Object, NewOuter);
	FUObjectHashTables::Get().Add(Object);
}
