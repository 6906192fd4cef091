/*
 * Implements the reflection types. UField keeps a key/value metadata map and finds its owners
 * through the chain of outers. UStruct owns its properties and links them into a chain that
 * carries on into the super's chain; it initializes and destroys instances by walking its own
 * properties, then each super's. UScriptStruct uses its native ops when it has them and falls back
 * to the property walk when it has none or when an op declines. UEnum keeps an ordered name/value
 * table with one metadata map per entry. UClass builds its default object under the object lock,
 * super first, and finds interfaces and functions up the chain of supers.
 */
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "UObject/Package.h"
#include "UObject/Interface.h"
#include "UObjectInternal.h"
#include "UObject/GarbageCollection.h"
#include "Templates/UniquePtr.h"
#include "CoreGlobals.h"

namespace
{
	const FString& EmptyMetaData()
	{
		// Allocated once and never freed, so the reference GetMetaData returns for a missing key
		// stays valid during static destruction.
		static const FString* Empty = new FString();
		return *Empty;
	}
}

// UField

UClass* UField::GetOwnerClass() const
{
	// The walk starts at the field itself, so a UClass returns itself.
	for (const UObject* Object = this; Object; Object = Object->GetOuter())
	{
		if (Object->IsA(UClass::StaticClass()))
		{
			return (UClass*)Object;
		}
	}
	return nullptr;
}

UStruct* UField::GetOwnerStruct() const
{
	// The walk starts at the field itself, and a class is also a struct, so a UClass or
	// UScriptStruct returns itself.
	for (const UObject* Object = this; Object; Object = Object->GetOuter())
	{
		if (Object->IsA(UStruct::StaticClass()))
		{
			return (UStruct*)Object;
		}
	}
	return nullptr;
}

const FString* UField::FindMetaData(const FName& Key) const
{
	return MetaDataMap.Find(Key);
}

const FString* UField::FindMetaData(const TCHAR* Key) const
{
	// FNAME_Find looks the name up without adding it, so querying a key nobody set does not grow
	// the name table.
	return FindMetaData(FName(Key, FNAME_Find));
}

const FString& UField::GetMetaData(const TCHAR* Key) const
{
	return GetMetaData(FName(Key, FNAME_Find));
}

const FString& UField::GetMetaData(const FName& Key) const
{
	const FString* Found = FindMetaData(Key);
	// Never returns null: a missing key yields the shared empty string.
	return Found ? *Found : EmptyMetaData();
}

void UField::SetMetaData(const TCHAR* Key, const TCHAR* InValue)
{
	// FName(Key) adds the name if needed, and TMap::Add replaces any value already stored under
	// that key.
	MetaDataMap.Add(FName(Key), FString(InValue));
}

void UField::SetMetaData(const FName& Key, const FString& InValue)
{
	MetaDataMap.Add(Key, InValue);
}

void UField::RemoveMetaData(const TCHAR* Key)
{
	MetaDataMap.Remove(FName(Key));
}

bool UField::GetBoolMetaData(const TCHAR* Key) const
{
	const FString& Value = GetMetaData(Key);
	// Only "true", in any case, reads as true; "1", "yes" and a missing key read as false.
	return Value.Equals(TEXT("true"), ESearchCase::IgnoreCase);
}

int32 UField::GetINTMetaData(const TCHAR* Key) const
{
	// A missing key reads as an empty string, which Atoi turns into 0.
	return FCString::Atoi(*GetMetaData(Key));
}

float UField::GetFloatMetaData(const TCHAR* Key) const
{
	return (float)FCString::Atod(*GetMetaData(Key));
}

FText UField::GetMetaDataText(const TCHAR* MetaDataKey, const FString LocalizationNamespace, const FString LocalizationKey) const
{
	return FText::FromString(GetMetaData(MetaDataKey));
}

FText UField::GetDisplayNameText() const
{
	if (const FString* DisplayName = FindMetaData(TEXT("DisplayName")))
	{
		return FText::FromString(*DisplayName);
	}
	// Without DisplayName metadata, the field's name converted to a display string is used.
	return FText::FromString(UObjectInternal::NameToDisplayString(GetName(), false));
}

FText UField::GetToolTipText(bool bShortTooltip) const
{
	return UObjectInternal::ToolTipFromMetaData(*this, bShortTooltip);
}

// UStruct

UStruct::~UStruct()
{
	// The struct owns every property added through AddCppProperty and deletes them here.
	for (FProperty* Property : OwnProperties)
	{
		delete Property;
	}
}

bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	// A null base gives false; otherwise a struct counts as a child of itself.
	if (SomeBase == nullptr)
	{
		return false;
	}
	for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
	{
		if (Struct == SomeBase)
		{
			return true;
		}
	}
	return false;
}

void UStruct::AddCppProperty(FProperty* Property)
{
	// The property goes into OwnProperties and also onto the end of the Next-linked child list,
	// then the whole PropertyLink chain is rebuilt, so each add costs time in proportion to the
	// properties already present.
	OwnProperties.Add(Property);
	if (LastChildProperty)
	{
		LastChildProperty->Next = Property;
	}
	else
	{
		ChildProperties = Property;
	}
	LastChildProperty = Property;
	StaticLink();
}

void UStruct::StaticLink(bool bRelinkExistingProperties)
{
	FProperty* SuperLink = SuperStruct ? SuperStruct->PropertyLink : nullptr;
	for (int32 Index = 0; Index < OwnProperties.Num(); ++Index)
	{
		// Each own property points to the next, and the last points to the head of the super's
		// chain. With own [A, B] and super head S, the chain is A→B→S.
		OwnProperties[Index]->PropertyLinkNext = Index + 1 < OwnProperties.Num() ? OwnProperties[Index + 1] : SuperLink;
	}
	// With no own properties, the chain starts at the super's head, or is null when there is no
	// super.
	PropertyLink = OwnProperties.Num() ? OwnProperties[0] : SuperLink;
}

FProperty* UStruct::FindPropertyByName(FName InName) const
{
	for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
	{
		for (FProperty* Property : Struct->OwnProperties)
		{
			// Own properties are searched before the super's, so a property in a subclass hides a
			// super's property of the same name.
			if (Property->GetFName() == InName)
			{
				return Property;
			}
		}
	}
	return nullptr;
}

void UStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	for (int32 Element = 0; Element < ArrayDim; ++Element)
	{
		// Element N starts N×PropertiesSize bytes into Dest. An ArrayDim of 0 touches nothing.
		uint8* Data = (uint8*)Dest + (SIZE_T)Element * PropertiesSize;
		for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
		{
			for (FProperty* Property : Struct->OwnProperties)
			{
				Property->InitializeValue_InContainer(Data);
			}
		}
	}
}

void UStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	for (int32 Element = 0; Element < ArrayDim; ++Element)
	{
		// Every element is destroyed, with each element's own properties before those of its
		// supers, as in InitializeStruct.
		uint8* Data = (uint8*)Dest + (SIZE_T)Element * PropertiesSize;
		for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
		{
			for (FProperty* Property : Struct->OwnProperties)
			{
				Property->DestroyValue_InContainer(Data);
			}
		}
	}
}

// UScriptStruct

UScriptStruct::~UScriptStruct()
{
	// The struct owns its native ops and deletes them with itself.
	delete CppStructOps;
}

void UScriptStruct::SetCppStructOps(ICppStructOps* InOps)
{
	// Any previous ops are deleted. Passing null leaves the size, alignment and STRUCT_Native flag
	// as they were.
	delete CppStructOps;
	CppStructOps = InOps;
	if (CppStructOps)
	{
		PropertiesSize = CppStructOps->GetSize();
		MinAlignment = CppStructOps->GetAlignment();
		StructFlags |= STRUCT_Native;
	}
}

void UScriptStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	// With native ops, the property-based initialization is skipped entirely.
	if (CppStructOps)
	{
		for (int32 Element = 0; Element < ArrayDim; ++Element)
		{
			CppStructOps->Construct((uint8*)Dest + (SIZE_T)Element * PropertiesSize);
		}
		return;
	}
	UStruct::InitializeStruct(Dest, ArrayDim);
}

void UScriptStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	if (CppStructOps)
	{
		for (int32 Element = 0; Element < ArrayDim; ++Element)
		{
			CppStructOps->Destruct((uint8*)Dest + (SIZE_T)Element * PropertiesSize);
		}
		return;
	}
	UStruct::DestroyStruct(Dest, ArrayDim);
}

void UScriptStruct::CopyScriptStruct(void* Dest, void const* Src, int32 ArrayDim) const
{
	// A false return from Copy means the ops did not copy, and the copy falls back to every field
	// the iterator yields, element by element.
	if (CppStructOps && CppStructOps->Copy(Dest, Src, ArrayDim))
	{
		return;
	}
	for (int32 Element = 0; Element < ArrayDim; ++Element)
	{
		for (TFieldIterator<FProperty> It(this); It; ++It)
		{
			It->CopyCompleteValue_InContainer((uint8*)Dest + (SIZE_T)Element * PropertiesSize, (const uint8*)Src + (SIZE_T)Element * PropertiesSize);
		}
	}
}

void UScriptStruct::ClearScriptStruct(void* Dest, int32 ArrayDim) const
{
	// Dest must already hold constructed values, since they are destroyed before being built
	// afresh.
	DestroyStruct(Dest, ArrayDim);
	InitializeStruct(Dest, ArrayDim);
}

bool UScriptStruct::CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const
{
	if (CppStructOps && CppStructOps->HasIdentical())
	{
		bool bResult = false;
		// Identical returning false means the ops declined, and the comparison falls back to the
		// properties, which stops at the first difference.
		if (CppStructOps->Identical(A, B, PortFlags, bResult))
		{
			return bResult;
		}
	}
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		// Element 0 and then elements 1 to ArrayDim−1 are compared, so every element of a fixed
		// array must match.
		if (!It->Identical_InContainer(A, B, 0, PortFlags))
		{
			return false;
		}
		for (int32 Index = 1; Index < It->ArrayDim; ++Index)
		{
			if (!It->Identical_InContainer(A, B, Index, PortFlags))
			{
				return false;
			}
		}
	}
	return true;
}

uint32 UScriptStruct::GetStructTypeHash(const void* Src) const
{
	if (CppStructOps && CppStructOps->HasGetTypeHash())
	{
		return CppStructOps->GetStructTypeHash(Src);
	}
	// The hash starts at 0 and folds in each property's value hash in iterator order, so the same
	// values always give the same hash.
	uint32 Hash = 0;
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		Hash = HashCombine(Hash, It->GetValueTypeHash(It->ContainerPtrToValuePtr<void>(Src)));
	}
	return Hash;
}

// UFunction

FProperty* UFunction::GetReturnProperty() const
{
	// Returns the first own property flagged as the return value, or null when the function
	// returns nothing.
	for (FProperty* Property : OwnProperties)
	{
		if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return Property;
		}
	}
	return nullptr;
}

UClass* UFunction::GetOwnerClass() const
{
	// Null when the outer is not a class.
	return Cast<UClass>(GetOuter());
}

void UFunction::Invoke(UObject* Obj, void* Parms) const
{
	// A function with no native body does nothing when invoked.
	if (Func)
	{
		Func(Obj, Parms);
	}
}

bool UFunction::IsSignatureCompatibleWith(const UFunction* OtherFunction) const
{
	if (OtherFunction == nullptr)
	{
		return false;
	}
	if (OtherFunction == this)
	{
		return true;
	}
	const TArray<FProperty*>& Mine = OwnProperties;
	const TArray<FProperty*>& Theirs = OtherFunction->GetOwnProperties();
	TArray<FProperty*> MyParms;
	TArray<FProperty*> TheirParms;
	// Only parameters are compared, not local properties, and their names are ignored: position,
	// type and the four parameter flags must agree.
	for (FProperty* Property : Mine)
	{
		if (Property->HasAnyPropertyFlags(CPF_Parm))
		{
			MyParms.Add(Property);
		}
	}
	for (FProperty* Property : Theirs)
	{
		if (Property->HasAnyPropertyFlags(CPF_Parm))
		{
			TheirParms.Add(Property);
		}
	}
	if (MyParms.Num() != TheirParms.Num())
	{
		return false;
	}
	const EPropertyFlags Relevant = (EPropertyFlags)(CPF_Parm | CPF_OutParm | CPF_ReturnParm | CPF_ReferenceParm);
	for (int32 Index = 0; Index < MyParms.Num(); ++Index)
	{
		if (!MyParms[Index]->SameType(TheirParms[Index]) || (MyParms[Index]->PropertyFlags & Relevant) != (TheirParms[Index]->PropertyFlags & Relevant))
		{
			return false;
		}
	}
	return true;
}

void UFunction::AddCppProperty(FProperty* Property)
{
	UStruct::AddCppProperty(Property);
	if (Property->HasAnyPropertyFlags(CPF_Parm))
	{
		++NumParms;
	}
	if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
	{
		// The return value's offset is stored as 16 bits.
		ReturnValueOffset = (uint16)Property->GetOffset_ForUFunction();
	}
	if (Property->HasAnyPropertyFlags(CPF_OutParm))
	{
		FunctionFlags |= FUNC_HasOutParms;
	}
}

void UFunction::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	// A parameter frame holds only the parameters; there are no supers to walk.
	for (FProperty* Property : OwnProperties)
	{
		Property->InitializeValue_InContainer(Dest);
	}
}

// UEnum

bool UEnum::SetEnums(TArray<TPair<FName, int64>>& InNames, ECppForm InCppForm, bool bAddMaxKeyIfMissing)
{
	// The table is copied as given. With values {0, 1, 5}, the added MAX entry gets 6. An empty or
	// all-negative table gives MAX the value 0, because MaxValue starts at 0.
	Names = InNames;
	CppForm = InCppForm;
	if (bAddMaxKeyIfMissing && !ContainsExistingMax())
	{
		int64 MaxValue = 0;
		for (const TPair<FName, int64>& Pair : Names)
		{
			MaxValue = FMath::Max(MaxValue, Pair.Value + 1);
		}
		Names.Emplace(FName(*GenerateFullEnumName(*(GetName() + TEXT("_MAX")))), MaxValue);
	}
	// Each name gets its own metadata map, and this is done after MAX is added so MAX gets one
	// too.
	EntryMetaData.SetNum(Names.Num());
	return true;
}

bool UEnum::ContainsExistingMax() const
{
	// FNAME_Find avoids creating the name; if no such name exists, no entry can match.
	const FName MaxName(*GenerateFullEnumName(*(GetName() + TEXT("_MAX"))), FNAME_Find);
	for (const TPair<FName, int64>& Pair : Names)
	{
		if (Pair.Key == MaxName)
		{
			return true;
		}
	}
	return false;
}

FString UEnum::GenerateFullEnumName(const TCHAR* InEnumName) const
{
	// Regular enums keep the bare name; any other form is prefixed, so "A" becomes "EFoo::A".
	if (CppForm == ECppForm::Regular)
	{
		return FString(InEnumName);
	}
	return GetName() + TEXT("::") + InEnumName;
}

FName UEnum::GetNameByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? Names[Index].Key : FName();
}

FName UEnum::GetNameByValue(int64 InValue) const
{
	return GetNameByIndex(GetIndexByValue(InValue));
}

int64 UEnum::GetValueByIndex(int32 Index) const
{
	// Out of range gives INDEX_NONE as int64, which reads the same as an entry whose value is -1.
	return Names.IsValidIndex(Index) ? Names[Index].Value : (int64)INDEX_NONE;
}

int32 UEnum::GetIndexByValue(int64 InValue) const
{
	// A linear search; when values repeat, the first entry with the value wins.
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		if (Names[Index].Value == InValue)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

int32 UEnum::GetIndexByNameString(const FString& InSearchString, EGetByNameFlags::Type Flags) const
{
	const FString SearchString = InSearchString.TrimStartAndEnd();
	const ESearchCase::Type SearchCase = (Flags & EGetByNameFlags::CaseSensitive) ? ESearchCase::CaseSensitive : ESearchCase::IgnoreCase;
	// A short name ("A") matches "EFoo::A"; a full name matches itself.
	FString ShortSearch = SearchString;
	// For "EFoo::A", the part before the last "::" must be this enum's name under the flag's case
	// rule, and the search goes on with "A". Stored names are compared in short form, so both
	// regular and prefixed entries match.
	int32 Separator = SearchString.Find(TEXT("::"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	if (Separator != INDEX_NONE)
	{
		const FString EnumPart = SearchString.Left(Separator);
		if (!EnumPart.Equals(GetName(), SearchCase))
		{
			if (Flags & EGetByNameFlags::ErrorIfNotFound)
			{
				UE_LOG(LogClass, Warning, TEXT("Enum name '%s' names another enum than %s"), *SearchString, *GetName());
			}
			return INDEX_NONE;
		}
		ShortSearch = SearchString.Mid(Separator + 2);
	}
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		if (GetNameStringByIndex(Index).Equals(ShortSearch, SearchCase))
		{
			return Index;
		}
	}
	if (Flags & EGetByNameFlags::ErrorIfNotFound)
	{
		UE_LOG(LogClass, Warning, TEXT("Enum %s has no entry '%s'"), *GetName(), *SearchString);
	}
	return INDEX_NONE;
}

int32 UEnum::GetIndexByName(const FName InName, EGetByNameFlags::Type Flags) const
{
	// None never matches and never logs.
	return InName.IsNone() ? INDEX_NONE : GetIndexByNameString(InName.ToString(), Flags);
}

int64 UEnum::GetValueByName(const FName InName, EGetByNameFlags::Type Flags) const
{
	const int32 Index = GetIndexByName(InName, Flags);
	return Index == INDEX_NONE ? (int64)INDEX_NONE : Names[Index].Value;
}

int64 UEnum::GetValueByNameString(const FString& SearchString, EGetByNameFlags::Type Flags) const
{
	const int32 Index = GetIndexByNameString(SearchString, Flags);
	return Index == INDEX_NONE ? (int64)INDEX_NONE : Names[Index].Value;
}

FString UEnum::GetNameStringByIndex(int32 InIndex) const
{
	if (!Names.IsValidIndex(InIndex))
	{
		return FString();
	}
	const FString Full = Names[InIndex].Key.ToString();
	// Everything up to the last "::" is dropped: "EFoo::A" gives "A".
	const int32 Separator = Full.Find(TEXT("::"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	return Separator == INDEX_NONE ? Full : Full.Mid(Separator + 2);
}

FString UEnum::GetNameStringByValue(int64 InValue) const
{
	return GetNameStringByIndex(GetIndexByValue(InValue));
}

bool UEnum::FindNameStringByValue(FString& Out, int64 InValue) const
{
	const int32 Index = GetIndexByValue(InValue);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	Out = GetNameStringByIndex(Index);
	return true;
}

FText UEnum::GetDisplayNameTextByIndex(int32 InIndex) const
{
	if (!Names.IsValidIndex(InIndex))
	{
		return FText::GetEmpty();
	}
	// An entry's DisplayName metadata wins; otherwise its short name is used.
	if (EntryMetaData.IsValidIndex(InIndex))
	{
		if (const FString* DisplayName = EntryMetaData[InIndex].Find(FName(TEXT("DisplayName"))))
		{
			return FText::FromString(*DisplayName);
		}
	}
	return FText::FromString(GetNameStringByIndex(InIndex));
}

FText UEnum::GetDisplayNameTextByValue(int64 InValue) const
{
	return GetDisplayNameTextByIndex(GetIndexByValue(InValue));
}

bool UEnum::FindDisplayNameTextByValue(FText& Out, int64 InValue) const
{
	const int32 Index = GetIndexByValue(InValue);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	Out = GetDisplayNameTextByIndex(Index);
	return true;
}

int64 UEnum::GetMaxEnumValue() const
{
	// Starts at 0, so an enum whose values are all negative reports 0. A MAX entry, if present, is
	// included.
	int64 MaxValue = 0;
	for (const TPair<FName, int64>& Pair : Names)
	{
		MaxValue = FMath::Max(MaxValue, Pair.Value);
	}
	return MaxValue;
}

bool UEnum::IsValidEnumValue(int64 InValue) const
{
	return GetIndexByValue(InValue) != INDEX_NONE;
}

bool UEnum::IsValidEnumName(FName InName) const
{
	return GetIndexByName(InName) != INDEX_NONE;
}

FString UEnum::GetMetaData(const TCHAR* Key, int32 NameIndex, bool bAllowRemap) const
{
	// INDEX_NONE addresses the enum's own metadata rather than an entry's.
	if (NameIndex == INDEX_NONE)
	{
		return UField::GetMetaData(Key);
	}
	if (EntryMetaData.IsValidIndex(NameIndex))
	{
		if (const FString* Found = EntryMetaData[NameIndex].Find(FName(Key)))
		{
			return *Found;
		}
	}
	return FString();
}

bool UEnum::HasMetaData(const TCHAR* Key, int32 NameIndex) const
{
	if (NameIndex == INDEX_NONE)
	{
		return UField::HasMetaData(Key);
	}
	return EntryMetaData.IsValidIndex(NameIndex) && EntryMetaData[NameIndex].Contains(FName(Key));
}

void UEnum::SetMetaData(const TCHAR* Key, const TCHAR* InValue, int32 NameIndex)
{
	if (NameIndex == INDEX_NONE)
	{
		UField::SetMetaData(Key, InValue);
		return;
	}
	// Other negative indices are ignored. A valid index past the end grows EntryMetaData to fit
	// it.
	if (NameIndex >= 0)
	{
		if (EntryMetaData.Num() <= NameIndex)
		{
			EntryMetaData.SetNum(NameIndex + 1);
		}
		EntryMetaData[NameIndex].Add(FName(Key), FString(InValue));
	}
}

void UEnum::RemoveMetaData(const TCHAR* Key, int32 NameIndex)
{
	if (NameIndex == INDEX_NONE)
	{
		UField::RemoveMetaData(Key);
	}
	else if (EntryMetaData.IsValidIndex(NameIndex))
	{
		EntryMetaData[NameIndex].Remove(FName(Key));
	}
}

UEnum* UEnum::FindEnumByPathOrName(const TCHAR* EnumPath)
{
	// The name is first tried as a path with no outer, then looked for in any package.
	UEnum* Found = FindObject<UEnum>(nullptr, EnumPath);
	return Found ? Found : FindObject<UEnum>(ANY_PACKAGE, EnumPath);
}

// UClass

UClass::~UClass()
{
}

const TCHAR* UClass::GetPrefixCPP() const
{
	// Only 'A' and 'I' are kept; any other prefix reads as "U".
	switch (PrefixCPP)
	{
	case TEXT('A'):
		return TEXT("A");
	case TEXT('I'):
		return TEXT("I");
	default:
		return TEXT("U");
	}
}

FName UClass::GetDefaultObjectName() const
{
	return FName(*GetDefaultObjectNameForClass(this));
}

FString GetDefaultObjectNameForClass(const UClass* Class)
{
	// A null class gives "Default__None".
	return FString(TEXT("Default__")) + (Class ? Class->GetName() : FString(TEXT("None")));
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	// The first test avoids locking once the default object exists, and the test under the lock
	// covers a concurrent creation. Null is returned when creation is not asked for or the class
	// has no constructor.
	if (ClassDefaultObject == nullptr && bCreateIfNeeded)
	{
		// Off the game thread the collector's lock comes before the objects' lock, in the order a collection takes
		// them: the other way round, a collection that starts meanwhile and this construction wait on each other.
		TUniquePtr<FGCScopeGuard> GCGuard;
		if (!IsInGameThread())
		{
			GCGuard = MakeUnique<FGCScopeGuard>();
		}
		std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
		if (ClassDefaultObject == nullptr && ClassConstructor != nullptr)
		{
			// The super class's defaults come first, as the engine makes them.
			if (UClass* Super = GetSuperClass())
			{
				// The mutex is recursive, so this nested call may take it again while it is held
				// here.
				Super->GetDefaultObject(true);
			}
			if (ClassDefaultObject == nullptr)
			{
				FStaticConstructObjectParameters Params(this);
				Params.Outer = GetOuter();
				Params.Name = GetDefaultObjectName();
				Params.SetFlags = (EObjectFlags)(RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject);
				StaticConstructObject_Internal(Params);
			}
		}
	}
	return ClassDefaultObject;
}

bool UClass::ImplementsInterface(const UClass* SomeInterface) const
{
	// A null class, or a class that is not an interface, is never implemented.
	if (SomeInterface == nullptr || !SomeInterface->HasAnyClassFlags(CLASS_Interface))
	{
		return false;
	}
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		// An interface class implements itself and the interfaces it derives from.
		if (Class->HasAnyClassFlags(CLASS_Interface) && Class->IsChildOf(SomeInterface) && SomeInterface != UInterface::StaticClass())
		{
			return true;
		}
		for (const FImplementedInterface& Interface : Class->Interfaces)
		{
			// A listed interface matches when it is the given interface or derives from it.
			if (Interface.Class && Interface.Class->IsChildOf(SomeInterface))
			{
				return true;
			}
		}
	}
	return false;
}

void UClass::AddInterface(const FImplementedInterface& Interface)
{
	// A class already listed is ignored and the first entry is kept.
	for (const FImplementedInterface& Existing : Interfaces)
	{
		if (Existing.Class == Interface.Class)
		{
			return;
		}
	}
	Interfaces.Add(Interface);
}

UFunction* UClass::FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper) const
{
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		if (UFunction* const* Found = Class->FuncMap.Find(InName))
		{
			return *Found;
		}
		// With ExcludeSuper, only this class's own map is searched.
		if (IncludeSuper == EIncludeSuperFlag::ExcludeSuper)
		{
			break;
		}
	}
	return nullptr;
}

void UClass::AddFunctionToFunctionMap(UFunction* Function, FName FuncName)
{
	// Adding under a name already present replaces the function stored there.
	FuncMap.Add(FuncName, Function);
}

void GetStructFunctionsForIteration(const UStruct* Struct, TArray<UFunction*>& OutFunctions)
{
	// Only classes contribute. The functions are appended in map order without clearing
	// OutFunctions, and other structs leave it unchanged.
	if (const UClass* Class = Cast<UClass>(Struct))
	{
		for (const TPair<FName, UFunction*>& Pair : Class->GetFunctionMap())
		{
			OutFunctions.Add(Pair.Value);
		}
	}
}

void CastCheckedFailed(const UObject* Object, const UClass* ToClass)
{
	// Both cases log as Fatal, with a separate message for a null object.
	if (Object == nullptr)
	{
		UE_LOG(LogObj, Fatal, TEXT("CastChecked: the object is null"));
	}
	else
	{
		UE_LOG(LogObj, Fatal, TEXT("Cast of %s to %s failed"), *Object->GetFullName(), *GetNameSafe(ToClass));
	}
}
