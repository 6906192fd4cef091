#include "StandInPackages.h"
#include "PackageExports.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "AssetRegistry/PackageTextFormat.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "Misc/OutputDevice.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/PropertyPortFlags.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"
#include <cstddef>
#include <cstdlib>
#include <cstring>

DEFINE_LOG_CATEGORY_STATIC(LogPackageFiles, Log, All);

namespace
{
	/** Collects the reasons ImportText gives. */
	class FImportErrors : public FOutputDevice
	{
	public:
		using FOutputDevice::Serialize;
		void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override
		{
			if (!Text.IsEmpty())
			{
				Text += TEXT("; ");
			}
			Text += V;
		}
		FString Text;
	};

	struct FLoadedObject
	{
		UObject* Object;
		const FPackageTextObject* Text;
	};

	UClass* FindClassForLoad(const FString& ClassPath)
	{
		if (UClass* Class = FindObject<UClass>(nullptr, *ClassPath))
		{
			return Class;
		}
		if (!ClassPath.Contains(TEXT("/")))
		{
			// A short name ("Actor") names a class of any module.
			return FindObject<UClass>(ANY_PACKAGE, *ClassPath);
		}
		// A Blueprint class of another package ("/Game/BP_Camera.BP_Camera_C") loads that package first.
		return StaticLoadClass(UObject::StaticClass(), nullptr, *ClassPath, nullptr, LOAD_NoWarn);
	}

	void CreateObjects(const FString& PackageName, UObject* Outer, const TArray<FPackageTextObject>& TextObjects, bool bTopLevel, TArray<FLoadedObject>& OutCreated)
	{
		for (const FPackageTextObject& Text : TextObjects)
		{
			UClass* Class = FindClassForLoad(Text.ClassPath);
			if (!Class)
			{
				UE_LOG(LogPackageFiles, Error, TEXT("%s, line %d: class '%s' not found; object '%s' and what it holds are not loaded."), *PackageName, Text.Line, *Text.ClassPath, *Text.Name);
				continue;
			}
			if (Class->HasAnyClassFlags(CLASS_Abstract))
			{
				UE_LOG(LogPackageFiles, Error, TEXT("%s, line %d: class '%s' is abstract; object '%s' is not loaded."), *PackageName, Text.Line, *Text.ClassPath, *Text.Name);
				continue;
			}
			UObject* Object = StaticFindObjectFast(nullptr, Outer, FName(*Text.Name));
			if (Object && !Object->IsA(Class))
			{
				UE_LOG(LogPackageFiles, Error, TEXT("%s, line %d: '%s' exists already as a %s, not a %s; not loaded."), *PackageName, Text.Line, *Text.Name, *Object->GetClass()->GetName(), *Class->GetName());
				continue;
			}
			if (!Object)
			{
				// Objects that the enclosing object's constructor made (its components) are read into, not made again.
				FStaticConstructObjectParameters Params(Class);
				Params.Outer = Outer;
				Params.Name = FName(*Text.Name);
				Params.SetFlags = (EObjectFlags)(RF_Public | RF_WasLoaded | RF_Transactional | (bTopLevel ? RF_Standalone : RF_NoFlags));
				Object = StaticConstructObject_Internal(Params);
			}
			if (!Object)
			{
				UE_LOG(LogPackageFiles, Error, TEXT("%s, line %d: '%s' could not be made."), *PackageName, Text.Line, *Text.Name);
				continue;
			}
			Object->SetFlags(RF_WasLoaded);
			OutCreated.Add({Object, &Text});
			CreateObjects(PackageName, Object, Text.Children, false, OutCreated);
		}
	}

	/** "Translation(2)" names element 2 of a fixed-size property; a plain name, element 0. */
	void SplitPropertyKey(const FString& Key, FString& OutName, int32& OutIndex)
	{
		int32 Open = INDEX_NONE;
		OutName = Key;
		OutIndex = 0;
		if (Key.EndsWith(TEXT(")")) && Key.FindChar(TEXT('('), Open))
		{
			OutName = Key.Left(Open);
			OutIndex = FCString::Atoi(*Key.Mid(Open + 1, Key.Len() - Open - 2));
		}
	}

	void ImportObjectProperties(const FString& PackageName, const FLoadedObject& Loaded)
	{
		const FString Subject = FString::Printf(TEXT("%s: %s"), *PackageName, *Loaded.Object->GetName());
		for (const FString& Problem : FStandInPackages::ImportProperties(Loaded.Object, Loaded.Text->Properties, Subject))
		{
			UE_LOG(LogPackageFiles, Warning, TEXT("%s"), *Problem);
		}
	}

	/**
	 * A property's value as a package writes it: with each reference the package would not find again cleared (see
	 * FPackageExports::KeepsReference), in a copy; the value itself when it holds none, or when there are no exports
	 * to check against (a save game).
	 */
	class FWrittenValue
	{
	public:
		FWrittenValue(const FProperty* InProperty, void* Value, const FPackageExports* Exports)
			: Property(InProperty)
			, Data(Value)
		{
			if (!Exports)
			{
				return;
			}
			bool bClears = false;
			// Transient members of structs too: a struct's text holds every member.
			FPackageExports::VisitReferences(Property, Value, false, [Exports, &bClears](UObject* Object)
			{
				bClears |= !Exports->KeepsReference(Object);
				return true;
			});
			if (!bClears)
			{
				return;
			}
			const int32 Alignment = FMath::Max(Property->GetMinAlignment(), (int32)alignof(std::max_align_t));
			const int32 Size = (FMath::Max(Property->GetSize(), 1) + Alignment - 1) / Alignment * Alignment;
			Copy = (uint8*)std::aligned_alloc(Alignment, Size);
			std::memset(Copy, 0, Size);
			Property->InitializeValue(Copy);
			Property->CopyCompleteValue(Copy, Value);
			FPackageExports::VisitReferences(Property, Copy, false, [Exports](UObject* Object) { return Exports->KeepsReference(Object); });
			Data = Copy;
		}
		~FWrittenValue()
		{
			if (Copy)
			{
				Property->DestroyValue(Copy);
				std::free(Copy);
			}
		}
		FWrittenValue(const FWrittenValue&) = delete;
		FWrittenValue& operator=(const FWrittenValue&) = delete;

		/** Element ArrayIndex of the value. */
		const void* Get(int32 ArrayIndex) const { return (const uint8*)Data + ArrayIndex * Property->ElementSize; }

	private:
		const FProperty* Property;
		void* Data;
		uint8* Copy = nullptr;
	};

	/**
	 * The value's text for its line, written against the archetype's value. A value the line would not carry whole
	 * (a line break, blanks at either end that reading trims, an opening quote that reading takes for a quoted value)
	 * is written quoted instead.
	 */
	FString ExportValue(FProperty* Property, const void* Value, const void* Default, UObject* Object)
	{
		FString Text;
		Property->ExportTextItem(Text, Value, Default, Object, PPF_None);
		const bool bLosesText = Text.Contains(TEXT("\n")) || Text.Contains(TEXT("\r")) || Text.StartsWith(TEXT("\"")) || (Text.Len() > 0 && (FChar::IsWhitespace(Text[0]) || FChar::IsWhitespace(Text[Text.Len() - 1])));
		if (bLosesText)
		{
			Text.Reset();
			Property->ExportTextItem(Text, Value, Default, Object, PPF_Delimited);
		}
		return Text;
	}

	/** The property lines of Object (see FStandInPackages::ExportProperties), with the references Exports would not keep written as None. */
	void ExportPropertyLines(UObject* Object, const FPackageExports* Exports, TArray<TPair<FString, FString>>& OutLines)
	{
		const UObject* Archetype = Object->GetArchetype();
		for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
		{
			FProperty* Property = *It;
			if (Property->HasAnyPropertyFlags(CPF_Transient))
			{
				continue;
			}
			const FWrittenValue Written(Property, Property->ContainerPtrToValuePtr<void>(Object), Exports);
			for (int32 ArrayIndex = 0; ArrayIndex < Property->ArrayDim; ++ArrayIndex)
			{
				const void* Value = Written.Get(ArrayIndex);
				const void* Default = Archetype ? Property->ContainerPtrToValuePtr<void>(Archetype, ArrayIndex) : nullptr;
				// Compared with the archetype, not with a zero value: a false whose default is true is a value to keep.
				if (Default && Property->Identical(Value, Default))
				{
					continue;
				}
				const FString Key = Property->ArrayDim == 1 ? Property->GetName() : FString::Printf(TEXT("%s(%d)"), *Property->GetName(), ArrayIndex);
				OutLines.Emplace(Key, ExportValue(Property, Value, Default, Object));
			}
		}
	}

	void ExportObject(UObject* Object, const FPackageExports& Exports, FPackageTextObject& Out)
	{
		Out.ClassPath = Object->GetClass()->GetPathName();
		Out.Name = Object->GetName();
		ExportPropertyLines(Object, &Exports, Out.Properties);
		for (UObject* Child : Exports.GetExportsWithOuter(Object))
		{
			ExportObject(Child, Exports, Out.Children.AddDefaulted_GetRef());
		}
	}

	/** Moves a package whose objects are gone out of the way of a new load of the same name. */
	void MoveAsideIfDestroyed(const FString& PackageName)
	{
		UPackage* Existing = FindPackage(nullptr, *PackageName);
		if (!Existing)
		{
			return;
		}
		bool bHasLiveObjects = false;
		ForEachObjectWithOuter(Existing, [&bHasLiveObjects](UObject* Object)
		{
			bHasLiveObjects |= !Object->IsPendingKill();
		}, false);
		if (!bHasLiveObjects)
		{
			static int32 TrashCounter = 0;
			const FString TrashName = FString::Printf(TEXT("/Temp/Trash_%d_%s"), ++TrashCounter, *FPackageName::GetShortName(PackageName));
			Existing->Rename(*TrashName, nullptr, REN_DontCreateRedirectors);
			Existing->MarkPendingKill();
		}
	}
}

void FStandInPackages::RegisterPackageLoader()
{
	SetPackageLoader([](UClass* Class, const FString& ObjectPath, uint32 LoadFlags) -> UObject*
	{
		const FString PackageName = FPackageName::ObjectPathToPackageName(ObjectPath);
		if (!PackageName.StartsWith(TEXT("/")) || PackageName.StartsWith(TEXT("/Script/")))
		{
			return nullptr;
		}
		UPackage* Package = FindPackage(nullptr, *PackageName);
		if (!Package)
		{
			Package = LoadPackageFile(PackageName, LoadFlags);
		}
		if (!Package)
		{
			return nullptr;
		}
		if (ObjectPath == PackageName)
		{
			// A package name alone names the package, or, when another class is asked for, the asset named like it.
			if (Class == nullptr || Package->IsA(Class))
			{
				return Package;
			}
			return StaticFindObject(Class, Package, *FPackageName::GetShortName(PackageName));
		}
		return StaticFindObject(Class, nullptr, *ObjectPath);
	});
	SetPackageSaver([](UPackage* Package, UObject* Base, EObjectFlags TopLevelFlags, const FString& Filename, uint32 SaveFlags, FString& OutError)
	{
		return SavePackage(Package, Base, TopLevelFlags, Filename, &OutError, SaveFlags);
	});
}

void FStandInPackages::UnregisterPackageLoader()
{
	SetPackageLoader(nullptr);
	SetPackageSaver(nullptr);
}

UPackage* FStandInPackages::LoadPackageFile(const FString& LongPackageName, uint32 LoadFlags)
{
	FString Filename;
	if (!FPackageName::DoesPackageExist(LongPackageName, nullptr, &Filename))
	{
		UE_LOG(LogPackageFiles, Verbose, TEXT("Package %s has no file."), *LongPackageName);
		return nullptr;
	}
	return LoadPackageFromFile(LongPackageName, Filename, LoadFlags);
}

UPackage* FStandInPackages::LoadPackageFromFile(const FString& LongPackageName, const FString& Filename, uint32 LoadFlags)
{
	TArray<FPackageTextObject> TextObjects;
	FString Error;
	if (!FPackageTextFormat::ParseFile(Filename, TextObjects, Error))
	{
		UE_LOG(LogPackageFiles, Error, TEXT("Package %s cannot be loaded: %s"), *LongPackageName, *Error);
		return nullptr;
	}
	UPackage* Package = CreatePackage(*LongPackageName);
	if (!Package)
	{
		return nullptr;
	}
	Package->FileName = FName(*Filename);
	if (Filename.EndsWith(FPackageName::GetMapPackageExtension()))
	{
		Package->SetPackageFlags(PKG_ContainsMap);
	}

	TArray<FLoadedObject> Loaded;
	CreateObjects(LongPackageName, Package, TextObjects, true, Loaded);
	for (const FLoadedObject& Object : Loaded)
	{
		ImportObjectProperties(LongPackageName, Object);
	}
	// Innermost first: an object's PostLoad may rely on what it holds being ready.
	for (int32 Index = Loaded.Num() - 1; Index >= 0; --Index)
	{
		Loaded[Index].Object->PostLoad();
	}
	for (const FLoadedObject& Object : Loaded)
	{
		if (Object.Object->GetOuter() == Package)
		{
			FCoreUObjectDelegates::OnAssetLoaded.Broadcast(Object.Object);
		}
	}
	Package->SetDirtyFlag(false);
	UE_LOG(LogPackageFiles, Log, TEXT("Loaded package %s (%d objects) from %s."), *LongPackageName, Loaded.Num(), *Filename);
	return Package;
}

bool FStandInPackages::SavePackage(UPackage* Package, UObject* Base, EObjectFlags TopLevelFlags, const FString& InFilename, FString* OutError, uint32 SaveFlags)
{
	auto Fail = [OutError, Package](const FString& Reason)
	{
		UE_LOG(LogPackageFiles, Error, TEXT("Package %s was not saved: %s"), *GetNameSafe(Package), *Reason);
		if (OutError)
		{
			*OutError = Reason;
		}
		return false;
	};
	if (!Package)
	{
		return Fail(TEXT("no package"));
	}
	if (Package == GetTransientPackage() || Package->HasAnyPackageFlags(PKG_PlayInEditor | PKG_CompiledIn))
	{
		return Fail(TEXT("transient, script and play-in-editor packages are not saved"));
	}
	FString Filename = InFilename;
	if (Filename.IsEmpty())
	{
		const FString Extension = UWorld::FindWorldInPackage(Package) ? FPackageName::GetMapPackageExtension() : FPackageName::GetAssetPackageExtension();
		if (!FPackageName::TryConvertLongPackageNameToFilename(Package->GetName(), Filename, Extension))
		{
			return Fail(FString::Printf(TEXT("'%s' is not under a mounted content root"), *Package->GetName()));
		}
	}
	if (Base && !Base->IsIn(Package))
	{
		return Fail(FString::Printf(TEXT("%s is not in the package"), *Base->GetPathName()));
	}
	const FPackageExports Exports(Package, Base, TopLevelFlags);
	TArray<FPackageTextObject> TextObjects;
	for (UObject* Object : Exports.GetExportsWithOuter(Package))
	{
		FPackageTextObject& Text = TextObjects.AddDefaulted_GetRef();
		ExportObject(Object, Exports, Text);
		// The registry data goes into the package as the engine's does, so a scan finds it without loading.
		TArray<UObject::FAssetRegistryTag> Tags;
		Object->GetAssetRegistryTags(Tags);
		for (const UObject::FAssetRegistryTag& Tag : Tags)
		{
			if (!Tag.Name.IsNone() && !Tag.Value.IsEmpty())
			{
				Text.AssetRegistryTags.Emplace(Tag.Name.ToString(), Tag.Value);
			}
		}
	}
	FString Error;
	if (!FPackageTextFormat::WriteFile(Filename, TextObjects, Error))
	{
		return Fail(Error);
	}
	Package->FileName = FName(*Filename);
	if (!(SaveFlags & SAVE_KeepDirty))
	{
		Package->SetDirtyFlag(false);
	}
	UE_LOG(LogPackageFiles, Log, TEXT("Saved package %s to %s."), *Package->GetName(), *Filename);
	// The registry keeps the package files that lie under the content roots, as the editor's watch of those folders
	// does: a package saved elsewhere (a temporary package written to Saved/, as the movie-render queue's manifest is),
	// or under a name that is no package file's (a save to a temporary file first), is none of its business.
	FString SavedPackageName;
	IAssetRegistry* Registry = IAssetRegistry::Get();
	if (Registry && FPackageName::IsPackageExtension(*FPaths::GetExtension(Filename, true)) && FPackageName::TryConvertFilenameToLongPackageName(Filename, SavedPackageName))
	{
		Registry->ScanFilesSynchronous({Filename}, true);
	}
	return true;
}

void FStandInPackages::ExportProperties(UObject* Object, TArray<TPair<FString, FString>>& OutLines)
{
	ExportPropertyLines(Object, nullptr, OutLines);
}

TArray<FString> FStandInPackages::ImportProperties(UObject* Object, const TArray<TPair<FString, FString>>& Lines, const FString& Subject)
{
	TArray<FString> Problems;
	for (const TPair<FString, FString>& Line : Lines)
	{
		FString Name;
		int32 ArrayIndex = 0;
		SplitPropertyKey(Line.Key, Name, ArrayIndex);
		FProperty* Property = Object->GetClass()->FindPropertyByName(FName(*Name));
		if (!Property || Property->HasAnyPropertyFlags(CPF_Transient))
		{
			Problems.Add(FString::Printf(TEXT("%s has no %sproperty '%s'; the line is ignored."), *Subject, Property ? TEXT("saved ") : TEXT(""), *Line.Key));
			continue;
		}
		if (ArrayIndex < 0 || ArrayIndex >= Property->ArrayDim)
		{
			Problems.Add(FString::Printf(TEXT("%s: %s has %d elements, not an element %d; the line is ignored."), *Subject, *Name, Property->ArrayDim, ArrayIndex));
			continue;
		}
		FImportErrors Errors;
		if (!Property->ImportText(*Line.Value, Property->ContainerPtrToValuePtr<void>(Object, ArrayIndex), PPF_None, Object, &Errors))
		{
			Problems.Add(FString::Printf(TEXT("%s: %s cannot be read from '%s'%s%s; it keeps its value."), *Subject, *Line.Key, *Line.Value, Errors.Text.IsEmpty() ? TEXT("") : TEXT(": "), *Errors.Text));
		}
	}
	return Problems;
}

UWorld* FStandInPackages::LoadMap(const FString& MapName, EWorldType::Type WorldType, FString& OutError)
{
	FString PackageName;
	if (!FPackageName::TryConvertToLongPackageName(MapName, PackageName))
	{
		OutError = FString::Printf(TEXT("'%s' is neither a map package nor a file under a mounted content folder"), *MapName);
		return nullptr;
	}
	if (!FPackageName::DoesPackageExist(PackageName))
	{
		OutError = FString::Printf(TEXT("the map %s has no file"), *PackageName);
		return nullptr;
	}
	MoveAsideIfDestroyed(PackageName);
	UPackage* Package = FindPackage(nullptr, *PackageName);
	if (!Package)
	{
		Package = LoadPackageFile(PackageName, LOAD_None);
	}
	UWorld* World = UWorld::FindWorldInPackage(Package);
	if (!World)
	{
		OutError = Package ? FString::Printf(TEXT("the package %s holds no world"), *PackageName) : FString::Printf(TEXT("the package %s could not be read"), *PackageName);
		return nullptr;
	}
	World->WorldType = WorldType;
	World->InitWorld();
	FWorldDelegates::OnPostWorldCreation.Broadcast(World);
	return World;
}
