#include "Engine/Blueprint.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "EngineLogs.h"
#include "UObject/GCObject.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

UBlueprint::UBlueprint()
{
}

FString UBlueprint::GetGeneratedClassName() const
{
	return GetName() + TEXT("_C");
}

UClass* UBlueprint::GetBlueprintClass() const
{
	return UBlueprintGeneratedClass::StaticClass();
}

void UBlueprint::PostLoad()
{
	Super::PostLoad();
	if (!GeneratedClass)
	{
		GeneratedClass = UBlueprintGeneratedClass::CreateFromBlueprint(this, ParentClass.Get());
	}
}

UBlueprintGeneratedClass::UBlueprintGeneratedClass()
{
}

void UBlueprintGeneratedClass::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UBlueprintGeneratedClass* This = static_cast<UBlueprintGeneratedClass*>(InThis);
	Collector.AddReferencedObject(This->ClassGeneratedBy);
	Super::AddReferencedObjects(InThis, Collector);
}

UBlueprintGeneratedClass* UBlueprintGeneratedClass::CreateFromBlueprint(UBlueprint* Blueprint, UClass* Parent)
{
	if (!Blueprint)
	{
		return nullptr;
	}
	if (!Parent)
	{
		UE_LOG(LogEngine, Error, TEXT("Blueprint %s has no parent class; its class is not made."), *Blueprint->GetPathName());
		return nullptr;
	}
	if (Parent->HasAnyClassFlags(CLASS_Interface) || Parent->ClassConstructor == nullptr)
	{
		UE_LOG(LogEngine, Error, TEXT("Blueprint %s cannot derive from %s; its class is not made."), *Blueprint->GetPathName(), *Parent->GetPathName());
		return nullptr;
	}
	UPackage* Package = Blueprint->GetOutermost();
	const FName ClassName(*Blueprint->GetGeneratedClassName());
	if (UBlueprintGeneratedClass* Existing = FindObjectFast<UBlueprintGeneratedClass>(Package, ClassName))
	{
		return Existing;
	}
	UClass* ClassOfClass = Blueprint->GetBlueprintClass();
	if (!ClassOfClass || !ClassOfClass->IsChildOf(UBlueprintGeneratedClass::StaticClass()))
	{
		ClassOfClass = UBlueprintGeneratedClass::StaticClass();
	}
	UBlueprintGeneratedClass* NewClass = NewObject<UBlueprintGeneratedClass>(Package, ClassOfClass, ClassName, (EObjectFlags)(RF_Public | RF_Standalone | RF_Transactional));
	if (!NewClass)
	{
		return nullptr;
	}
	// The class makes its objects with the native parent's constructor and has exactly the parent's properties.
	NewClass->SetSuperStruct(Parent);
	NewClass->ClassFlags = (Parent->ClassFlags & CLASS_ScriptInherit) | CLASS_CompiledFromBlueprint | CLASS_Constructed;
	NewClass->ClassCastFlags = Parent->ClassCastFlags;
	NewClass->ClassConfigName = Parent->ClassConfigName;
	NewClass->ClassWithin = Parent->ClassWithin;
	NewClass->ClassConstructor = Parent->ClassConstructor;
	NewClass->ClassAddReferencedObjects = Parent->ClassAddReferencedObjects;
	NewClass->ClassGeneratedBy = Blueprint;
	NewClass->SetPropertiesSize(Parent->GetPropertiesSize());
	NewClass->SetMinAlignment(Parent->GetMinAlignment());
	NewClass->StaticLink();
	NewClass->GetDefaultObject();
	UE_LOG(LogEngine, Log, TEXT("Blueprint class %s made from %s."), *NewClass->GetPathName(), *Parent->GetPathName());
	return NewClass;
}
