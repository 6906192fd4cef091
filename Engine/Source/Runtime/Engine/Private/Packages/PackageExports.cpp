#include "PackageExports.h"
#include "UObject/Package.h"
#include "UObject/ScriptInterface.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

namespace
{
	void VisitElement(const FProperty* Property, void* Element, bool bSavedOnly, TFunctionRef<bool(UObject*)> Keep)
	{
		if (CastField<FSoftObjectProperty>(Property))
		{
			// A path: it names an object without holding it.
			return;
		}
		if (const FObjectPropertyBase* ObjectProperty = CastField<FObjectPropertyBase>(Property))
		{
			UObject* Object = ObjectProperty->GetObjectPropertyValue(Element);
			if (Object && !Keep(Object))
			{
				ObjectProperty->SetObjectPropertyValue(Element, nullptr);
			}
		}
		else if (CastField<FInterfaceProperty>(Property))
		{
			FScriptInterface& Interface = *(FScriptInterface*)Element;
			UObject* Object = Interface.GetObject();
			if (Object && !Keep(Object))
			{
				Interface.SetObject(nullptr);
				Interface.SetInterface(nullptr);
			}
		}
		else if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
		{
			if (!StructProperty->Struct)
			{
				return;
			}
			for (TFieldIterator<FProperty> It(StructProperty->Struct); It; ++It)
			{
				if (!(bSavedOnly && It->HasAnyPropertyFlags(CPF_Transient)))
				{
					FPackageExports::VisitReferences(*It, It->ContainerPtrToValuePtr<void>(Element), bSavedOnly, Keep);
				}
			}
		}
		else if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
		{
			FScriptArrayHelper Helper(ArrayProperty, Element);
			for (int32 Index = 0; Index < Helper.Num(); ++Index)
			{
				FPackageExports::VisitReferences(ArrayProperty->Inner, Helper.GetRawPtr(Index), bSavedOnly, Keep);
			}
		}
		else if (const FMapProperty* MapProperty = CastField<FMapProperty>(Property))
		{
			FScriptMapHelper Helper(MapProperty, Element);
			for (int32 Index = 0; Index < Helper.Num(); ++Index)
			{
				FPackageExports::VisitReferences(MapProperty->KeyProp, Helper.GetKeyPtr(Index), bSavedOnly, Keep);
				FPackageExports::VisitReferences(MapProperty->ValueProp, Helper.GetValuePtr(Index), bSavedOnly, Keep);
			}
		}
		else if (const FSetProperty* SetProperty = CastField<FSetProperty>(Property))
		{
			FScriptSetHelper Helper(SetProperty, Element);
			for (int32 Index = 0; Index < Helper.Num(); ++Index)
			{
				FPackageExports::VisitReferences(SetProperty->ElementProp, Helper.GetElementPtr(Index), bSavedOnly, Keep);
			}
		}
	}

	bool IsTransientOrPendingKill(const UObject* Object, const UObject* StopAt)
	{
		for (const UObject* Each = Object; Each && Each != StopAt; Each = Each->GetOuter())
		{
			if (Each->HasAnyFlags(RF_Transient) || Each->IsPendingKill())
			{
				return true;
			}
		}
		return false;
	}
}

FPackageExports::FPackageExports(UPackage* InPackage, UObject* Base, EObjectFlags TopLevelFlags)
	: Package(InPackage)
{
	Add(Base);
	if (TopLevelFlags != RF_NoFlags)
	{
		// By path, so that a package with several assets is written the same way whatever order they were made in.
		TArray<UObject*> TopLevel;
		ForEachObjectWithOuter(Package, [&TopLevel, TopLevelFlags](UObject* Object)
		{
			if (Object->HasAnyFlags(TopLevelFlags))
			{
				TopLevel.Add(Object);
			}
		}, true);
		TopLevel.Sort([](const UObject& A, const UObject& B) { return A.GetPathName() < B.GetPathName(); });
		for (UObject* Object : TopLevel)
		{
			Add(Object);
		}
	}
	for (int32 Next = 0; Next < Reached.Num(); ++Next)
	{
		UObject* Object = Reached[Next];
		for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
		{
			if (!It->HasAnyPropertyFlags(CPF_Transient))
			{
				VisitReferences(*It, It->ContainerPtrToValuePtr<void>(Object), true, [this](UObject* Referenced)
				{
					Add(Referenced);
					return true;
				});
			}
		}
	}
	for (UObject* Object : Reached)
	{
		ExportsByOuter.FindOrAdd(Object->GetOuter()).Add(Object);
	}
}

bool FPackageExports::CanExport(const UObject* Object) const
{
	return Object && Object != Package && Object->IsIn(Package) && !Object->HasAnyFlags(RF_ClassDefaultObject) && !IsTransientOrPendingKill(Object, Package);
}

void FPackageExports::Add(UObject* Object)
{
	if (!Object || ReachedSet.Contains(Object) || !CanExport(Object))
	{
		return;
	}
	// The objects that hold it are written around it.
	if (Object->GetOuter() != Package)
	{
		Add(Object->GetOuter());
	}
	Object->PreSave(nullptr);
	ReachedSet.Add(Object);
	Reached.Add(Object);
}

bool FPackageExports::Contains(const UObject* Object) const
{
	return ReachedSet.Contains(Object);
}

TArray<UObject*> FPackageExports::GetExportsWithOuter(const UObject* Outer) const
{
	const TArray<UObject*>* Exports = ExportsByOuter.Find(Outer);
	return Exports ? *Exports : TArray<UObject*>();
}

bool FPackageExports::KeepsReference(const UObject* Object) const
{
	if (!Object || Object == Package)
	{
		return true;
	}
	if (Object->IsIn(Package))
	{
		return Contains(Object);
	}
	const UPackage* Outermost = Object->GetOutermost();
	if (Outermost && Outermost->HasAnyPackageFlags(PKG_CompiledIn))
	{
		// The engine's own types and their defaults carry the transient flag, yet every package may name them.
		return true;
	}
	return Outermost != GetTransientPackage() && !IsTransientOrPendingKill(Object, nullptr);
}

void FPackageExports::VisitReferences(const FProperty* Property, void* Value, bool bSavedOnly, TFunctionRef<bool(UObject*)> Keep)
{
	for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
	{
		VisitElement(Property, (uint8*)Value + Index * Property->ElementSize, bSavedOnly, Keep);
	}
}
