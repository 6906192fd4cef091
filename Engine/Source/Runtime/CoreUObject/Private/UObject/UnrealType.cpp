/*
 * Implements the reflection field classes and the property types that describe member values: type
 * identity, owner paths and metadata, text export and import, value lifetime, comparison, hashing
 * and reference collection. The ImportText_Internal methods read a value from text and return the
 * position after it, or return null after reporting through ReportImportTextError. Struct and
 * container import write into a temporary and copy it into the target only after the whole value
 * reads. Export mirrors import: nested members and elements are written with PPF_Delimited, so
 * strings, names and texts are quoted where a ',' or ')' would cut them short. Object-reference
 * properties look up classes given by C++ name lazily, on the first call that finds the class, and
 * FStructOnScope and a local scoped holder own aligned, zeroed value memory that they initialize
 * and destroy.
 */
#include "UObject/UnrealType.h"
#include "UObject/GCObject.h"
#include "UObject/Package.h"
#include "PropertyText.h"
#include "UObjectInternal.h"
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

// Field classes

FFieldClass::FFieldClass(const TCHAR* InCPPName, FFieldClass* InSuperClass)
	: Name(InCPPName[0] == TEXT('F') ? InCPPName + 1 : InCPPName)
	, SuperClass(InSuperClass)
{
}

// Walks from this class up the SuperClass chain, so a class counts as a child of itself; a null
// InClass never matches, because the loop stops before Class becomes null.
bool FFieldClass::IsChildOf(const FFieldClass* InClass) const
{
	for (const FFieldClass* Class = this; Class; Class = Class->SuperClass)
	{
		if (Class == InClass)
		{
			return true;
		}
	}
	return false;
}

// Root of the field class chain: its class has no super class, so every IsChildOf walk ends here.
// The function-local static is built once, on the first call, and is kept for the whole run.
FFieldClass* FField::StaticClass()
{
	static FFieldClass* Class = new FFieldClass(TEXT("FField"), nullptr);
	return Class;
}

// Defines StaticClass for a field type and links its class to TClass::Super::StaticClass(), so the
// FFieldClass chain follows each type's Super alias. The C++ name is passed as the class name, and
// the FFieldClass constructor drops a leading 'F': FIntProperty is named IntProperty.
#define IMPLEMENT_FIELD(TClass) \
	FFieldClass* TClass::StaticClass() \
	{ \
		static FFieldClass* Class = new FFieldClass(TEXT(#TClass), TClass::Super::StaticClass()); \
		return Class; \
	}

IMPLEMENT_FIELD(FProperty)
IMPLEMENT_FIELD(FNumericProperty)
IMPLEMENT_FIELD(FInt8Property)
IMPLEMENT_FIELD(FInt16Property)
IMPLEMENT_FIELD(FIntProperty)
IMPLEMENT_FIELD(FInt64Property)
IMPLEMENT_FIELD(FUInt16Property)
IMPLEMENT_FIELD(FUInt32Property)
IMPLEMENT_FIELD(FUInt64Property)
IMPLEMENT_FIELD(FFloatProperty)
IMPLEMENT_FIELD(FDoubleProperty)
IMPLEMENT_FIELD(FByteProperty)
IMPLEMENT_FIELD(FBoolProperty)
IMPLEMENT_FIELD(FStrProperty)
IMPLEMENT_FIELD(FNameProperty)
IMPLEMENT_FIELD(FTextProperty)
IMPLEMENT_FIELD(FEnumProperty)
IMPLEMENT_FIELD(FObjectPropertyBase)
IMPLEMENT_FIELD(FObjectProperty)
IMPLEMENT_FIELD(FWeakObjectProperty)
IMPLEMENT_FIELD(FSoftObjectProperty)
IMPLEMENT_FIELD(FClassProperty)
IMPLEMENT_FIELD(FSoftClassProperty)
IMPLEMENT_FIELD(FInterfaceProperty)
IMPLEMENT_FIELD(FStructProperty)
IMPLEMENT_FIELD(FArrayProperty)
IMPLEMENT_FIELD(FMapProperty)
IMPLEMENT_FIELD(FSetProperty)
IMPLEMENT_FIELD(FDelegateProperty)
IMPLEMENT_FIELD(FMulticastDelegateProperty)
IMPLEMENT_FIELD(FMulticastInlineDelegateProperty)

// FField

FField::FField(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags)
	: Owner(InOwner)
	, NamePrivate(InName)
	, FlagsPrivate(InObjectFlags)
{
}

// MetaDataMap is created only by SetMetaData and is owned by the field; deleting a null pointer
// does nothing, so a field without metadata needs no check.
FField::~FField()
{
	delete MetaDataMap;
}

// Follows owner links through any fields that are owned by other fields until it reaches one owned
// by a UObject, and returns that object. It returns null when the chain ends without reaching a
// UObject.
UObject* FField::GetOwnerUObject() const
{
	const FField* Field = this;
	while (Field && !Field->Owner.IsUObject())
	{
		Field = Field->Owner.ToField();
	}
	return Field ? Field->Owner.ToUObject() : nullptr;
}

UStruct* FField::GetOwnerStruct() const
{
	return Cast<UStruct>(GetOwnerUObject());
}

// Starts at the owning UObject and climbs its outers, returning the first one that is a UClass, or
// null when none is found up the chain.
UClass* FField::GetOwnerClass() const
{
	for (UObject* Object = GetOwnerUObject(); Object; Object = Object->GetOuter())
	{
		if (UClass* Class = Cast<UClass>(Object))
		{
			return Class;
		}
	}
	return nullptr;
}

// Builds the path recursively through owner fields and joins this field's name to the owner's path
// with ':'. Example: a field Health whose owner's path is /Script/Mod.Owner gives
// /Script/Mod.Owner:Health; with no owner, or an owner whose path is empty, the result is just
// Health.
FString FField::GetPathName(const UObject* StopOuter) const
{
	FString OwnerPath;
	if (FField* OwnerField = Owner.ToField())
	{
		OwnerPath = OwnerField->GetPathName(StopOuter);
	}
	else if (UObject* OwnerObject = Owner.ToUObject())
	{
		OwnerPath = OwnerObject->GetPathName(StopOuter);
	}
	return OwnerPath.IsEmpty() ? GetName() : OwnerPath + TEXT(":") + GetName();
}

FString FField::GetFullName() const
{
	// Class name, a space, then the path; this is the form used in fatal cast messages.
	return GetClass()->GetName() + TEXT(" ") + GetPathName();
}

const FString* FField::FindMetaData(const FName& Key) const
{
	// A field that never had metadata has no map and finds nothing.
	return MetaDataMap ? MetaDataMap->Find(Key) : nullptr;
}

const FString* FField::FindMetaData(const TCHAR* Key) const
{
	// FNAME_Find looks the key up without adding it to the name table, so a lookup never creates
	// names.
	return FindMetaData(FName(Key, FNAME_Find));
}

const FString& FField::GetMetaData(const TCHAR* Key) const
{
	return GetMetaData(FName(Key, FNAME_Find));
}

const FString& FField::GetMetaData(const FName& Key) const
{
	// Allocated once on the heap and never freed, so the reference returned for a missing key
	// stays valid for the whole run.
	static const FString* Empty = new FString();
	const FString* Found = FindMetaData(Key);
	return Found ? *Found : *Empty;
}

void FField::SetMetaData(const TCHAR* Key, const TCHAR* InValue)
{
	// Unlike the lookups, this form creates the FName with adding allowed, because a new key must
	// exist as a name.
	SetMetaData(FName(Key), FString(InValue));
}

void FField::SetMetaData(const FName& Key, FString&& InValue)
{
	if (!MetaDataMap)
	{
		MetaDataMap = new TMap<FName, FString>();
	}
	// TMap::Add replaces the value of a key that is already present, so setting a key twice keeps
	// the last value.
	MetaDataMap->Add(Key, MoveTemp(InValue));
}

void FField::RemoveMetaData(const TCHAR* Key)
{
	// Does nothing when no metadata was ever set.
	if (MetaDataMap)
	{
		MetaDataMap->Remove(FName(Key));
	}
}

bool FField::GetBoolMetaData(const TCHAR* Key) const
{
	// Only "true" in any letter case counts. A missing key reads as the empty string and so gives
	// false, as do "1" and "yes".
	return GetMetaData(Key).Equals(TEXT("true"), ESearchCase::IgnoreCase);
}

int32 FField::GetINTMetaData(const TCHAR* Key) const
{
	// A missing key gives 0, because Atoi of an empty string is 0; text that is not a number also
	// gives 0.
	return FCString::Atoi(*GetMetaData(Key));
}

float FField::GetFloatMetaData(const TCHAR* Key) const
{
	// Reads the text as a double and then narrows it to float; a missing key gives 0.
	return (float)FCString::Atod(*GetMetaData(Key));
}

void FField::AppendMetaData(const TMap<FName, FString>& MetaDataMapToAppend)
{
	// Each pair goes through SetMetaData, so keys already present are overwritten and the map is
	// created if needed.
	for (const TPair<FName, FString>& Pair : MetaDataMapToAppend)
	{
		SetMetaData(Pair.Key, FString(Pair.Value));
	}
}

FText FField::GetDisplayNameText() const
{
	// An explicit DisplayName entry wins over the form derived from the name.
	if (const FString* DisplayName = FindMetaData(TEXT("DisplayName")))
	{
		return FText::FromString(*DisplayName);
	}
	// Falls back to converting the field name, and tells the converter whether this field is a
	// bool property.
	return FText::FromString(UObjectInternal::NameToDisplayString(GetName(), IsA(FBoolProperty::StaticClass())));
}

FText FField::GetToolTipText(bool bShortTooltip) const
{
	return UObjectInternal::ToolTipFromMetaData(*this, bShortTooltip);
}

void CastFieldCheckedFailed(const FField* Src, const FFieldClass* ToClass)
{
	// A Fatal log ends the program. Either argument may be null and is then printed as a
	// placeholder.
	UE_LOG(LogObj, Fatal, TEXT("Cast of %s to %s failed"), Src ? *Src->GetFullName() : TEXT("nullptr"), ToClass ? *ToClass->GetName() : TEXT("None"));
}

// FProperty

FProperty::FProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags)
	: FField(InOwner, InName, InObjectFlags)
	, PropertyFlags(InFlags)
	, Offset_Internal(InOffset)
{
}

bool FProperty::SameType(const FProperty* Other) const
{
	// Compares only the exact field class, and a null Other gives false. Subclasses with inner or
	// referenced types call this first and then add their own checks.
	return Other && GetClass() == Other->GetClass();
}

void FProperty::ClearValue(void* Data) const
{
	// Generic clear: destroying first releases what the old value holds, and initializing then
	// rebuilds the fresh state. Types below that can clear more cheaply override this.
	DestroyValue(Data);
	InitializeValue(Data);
}

bool FProperty::ExportText_Direct(FString& ValueStr, const void* Data, const void* Delta, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	// When Data and Delta are the same pointer there is no separate default to compare with, so
	// the value is always written; otherwise it is written only if it differs from Delta. A null
	// Delta is handled by each Identical as the default or empty value. Returns whether text was
	// appended.
	if (Data == Delta || !Identical(Data, Delta, PortFlags))
	{
		ExportTextItem(ValueStr, Data, Delta, Parent, PortFlags, ExportRootScope);
		return true;
	}
	return false;
}

const TCHAR* FProperty::ImportText(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const
{
	// A null buffer fails at once, so the type-specific readers are only ever handed a real
	// pointer.
	if (Buffer == nullptr)
	{
		return nullptr;
	}
	return ImportText_Internal(Buffer, Data, PortFlags, OwnerObject, ErrorText);
}

void ReportImportTextError(FOutputDevice* ErrorText, const FProperty* Property, const TCHAR* Message, const TCHAR* Buffer)
{
	// Example: property Count, message x and buffer abc give "ImportText (Count): x in: abc". A
	// null property prints '?' and a null buffer prints nothing.
	const FString Line = FString::Printf(TEXT("ImportText (%s): %s in: %s"), Property ? *Property->GetName() : TEXT("?"), Message, Buffer ? Buffer : TEXT(""));
	// The message goes to the caller's output device when one is given; otherwise it is logged as
	// a warning.
	if (ErrorText)
	{
		ErrorText->Logf(TEXT("%s"), *Line);
	}
	else
	{
		UE_LOG(LogObj, Warning, TEXT("%s"), *Line);
	}
}

// Numbers

FString NumericPropertyText::Format(int64 Value)
{
	// The cast to long long matches %lld whatever type int64 is defined as.
	return FString::Printf(TEXT("%lld"), (long long)Value);
}

FString NumericPropertyText::Format(uint64 Value)
{
	return FString::Printf(TEXT("%llu"), (unsigned long long)Value);
}

FString NumericPropertyText::Format(float Value)
{
	// Six decimals as the engine writes floats; more only where six would lose the value.
	FString Text = FString::Printf(TEXT("%f"), (double)Value);
	// Round-trip check: the six-decimal text must read back as the same float. Example: 0.1f
	// writes 0.100000, which reads back as 0.1f, so that text is kept; 1e-7f writes 0.000000,
	// which reads back as 0, so the %.9g form is used instead, because nine significant digits
	// restore any float.
	if ((float)FCString::Atod(*Text) != Value)
	{
		Text = FString::Printf(TEXT("%.9g"), (double)Value);
	}
	return Text;
}

FString NumericPropertyText::Format(double Value)
{
	FString Text = FString::Printf(TEXT("%f"), Value);
	// Same round-trip rule for doubles, with seventeen significant digits, which restore any
	// double exactly. A NaN never equals itself, so a NaN always takes the second form.
	if (FCString::Atod(*Text) != Value)
	{
		Text = FString::Printf(TEXT("%.17g"), Value);
	}
	return Text;
}

namespace
{
	/** The ASCII characters of a number at Buffer (sign, digits, '.', exponent, hex). */
	std::string NumberChars(const TCHAR* Buffer)
	{
		std::string Chars;
		// Stops at the first character that is not an ASCII letter, digit, '.', '-' or '+', so
		// whitespace, ',' and ')' end the run. Letters are kept so the callers can check hex
		// digits, exponents and a trailing 'f'. Example: "-12.5f,3" gives "-12.5f".
		while (*Buffer && *Buffer < 128 && (FChar::IsAlnum(*Buffer) || *Buffer == TEXT('.') || *Buffer == TEXT('-') || *Buffer == TEXT('+')))
		{
			Chars.push_back((char)*Buffer++);
		}
		return Chars;
	}
}

const TCHAR* NumericPropertyText::ParseInteger(const TCHAR* Buffer, bool bSigned, int64& OutSigned, uint64& OutUnsigned)
{
	// Chars is a narrow copy made for the C library parsers. Each copied character is a single
	// TCHAR, so a count of characters used in Chars maps one to one back onto Buffer.
	Buffer = PropertyText::SkipWhitespace(Buffer);
	const std::string Chars = NumberChars(Buffer);
	if (Chars.empty())
	{
		return nullptr;
	}
	char* End = nullptr;
	// errno is cleared first so that an ERANGE found below can only come from this parse.
	errno = 0;
	if (bSigned)
	{
		// Base 0 lets the text choose its base: 0x1F reads as 31, and a leading 0 means octal, so
		// 010 reads as 8.
		OutSigned = (int64)std::strtoll(Chars.c_str(), &End, 0);
	}
	else
	{
		// A minus sign is refused for unsigned types, because strtoull would otherwise wrap "-1"
		// round to the largest value.
		if (Chars[0] == '-')
		{
			return nullptr;
		}
		OutUnsigned = (uint64)std::strtoull(Chars.c_str(), &End, 0);
	}
	// Fails when nothing was parsed, as with "abc", or when the number is out of range for 64
	// bits, as with "99999999999999999999".
	if (End == Chars.c_str() || errno == ERANGE)
	{
		return nullptr;
	}
	// "1.5" for an integer takes the whole part, as the engine's text import does.
	size_t Used = (size_t)(End - Chars.c_str());
	if (Used < Chars.size() && Chars[Used] == '.')
	{
		char* FloatEnd = nullptr;
		// The whole run is read again as a double. Example: for "1.5e3", strtoll stops at '.',
		// strtod takes all five characters as 1500, so 1500 is stored and Used becomes 5.
		const double AsFloat = std::strtod(Chars.c_str(), &FloatEnd);
		Used = (size_t)(FloatEnd - Chars.c_str());
		if (std::isnan(AsFloat))
		{
			return nullptr;
		}
		// Held within each type's range: casting a float that does not fit ("-2." to unsigned, "1.5e400") is undefined.
		OutSigned = AsFloat <= -9223372036854775808.0 ? std::numeric_limits<int64>::min()
			: AsFloat >= 9223372036854775808.0 ? std::numeric_limits<int64>::max() : (int64)AsFloat;
		OutUnsigned = AsFloat <= 0.0 ? 0
			: AsFloat >= 18446744073709551616.0 ? std::numeric_limits<uint64>::max() : (uint64)AsFloat;
	}
	// A letter or digit right after the number means the token is not a plain number: "12abc"
	// fails, and so does "1e3", because strtoll stops at 'e'. "12," and "12)" succeed.
	if (Used < Chars.size() && FChar::IsAlnum((TCHAR)Chars[Used]))
	{
		return nullptr;
	}
	// Returns the position just past the characters used, which leaves the caller at the
	// separator.
	return Buffer + Used;
}

const TCHAR* NumericPropertyText::ParseFloat(const TCHAR* Buffer, double& OutValue)
{
	Buffer = PropertyText::SkipWhitespace(Buffer);
	const std::string Chars = NumberChars(Buffer);
	if (Chars.empty())
	{
		return nullptr;
	}
	char* End = nullptr;
	// strtod also accepts exponents, hex floats and the words inf and nan.
	OutValue = std::strtod(Chars.c_str(), &End);
	size_t Used = (size_t)(End - Chars.c_str());
	if (Used == 0)
	{
		return nullptr;
	}
	// One trailing 'f' or 'F', as in C++ literals, is consumed: "2.5f," uses four characters and
	// returns at ','.
	if (Used < Chars.size() && (Chars[Used] == 'f' || Chars[Used] == 'F'))
	{
		++Used;
	}
	// Any other letter or digit straight after the number fails, so "2.5x" and "2.5ff" are
	// refused.
	if (Used < Chars.size() && FChar::IsAlnum((TCHAR)Chars[Used]))
	{
		return nullptr;
	}
	return Buffer + Used;
}

namespace
{
	/** Reads an enum entry by name (short or full) or by number; false when it is neither. */
	bool ImportEnumValue(const UEnum* Enum, const TCHAR*& Buffer, int64& OutValue)
	{
		// Buffer is a reference: it moves past whitespace at once, and past the value only when
		// the name form or the number form succeeds.
		Buffer = PropertyText::SkipWhitespace(Buffer);
		FString Token;
		// A quoted token is read when the text starts with a quote; otherwise an identifier is
		// read.
		const TCHAR* End = (*Buffer == TEXT('"')) ? PropertyText::ReadQuoted(Buffer, Token) : PropertyText::ReadIdentifier(Buffer, Token, true);
		if (End && !Token.IsEmpty())
		{
			// The token is given as written, short or fully qualified, and names are tried before
			// numbers.
			const int32 Index = Enum->GetIndexByNameString(Token);
			if (Index != INDEX_NONE)
			{
				OutValue = Enum->GetValueByIndex(Index);
				Buffer = End;
				return true;
			}
		}
		int64 Signed = 0;
		uint64 Unsigned = 0;
		// The number is read as signed from the same start, so hex and negative values work, but
		// only values the enum defines are accepted: for an enum with the values 0 and 1, "2"
		// fails.
		const TCHAR* NumberEnd = NumericPropertyText::ParseInteger(Buffer, true, Signed, Unsigned);
		if (NumberEnd && Enum->IsValidEnumValue(Signed))
		{
			OutValue = Signed;
			Buffer = NumberEnd;
			return true;
		}
		return false;
	}
}

FString FByteProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	// An enum-backed byte is declared through TEnumAsByte with the enum's C++ type; a plain byte
	// is uint8.
	return Enum ? FString::Printf(TEXT("TEnumAsByte<%s>"), *Enum->CppType) : FString(TEXT("uint8"));
}

void FByteProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	const uint8 Value = *(const uint8*)PropertyValue;
	FString Name;
	// A value the enum names is written by that name, and any other value as a decimal number,
	// which ImportEnumValue accepts only if the enum defines it.
	if (Enum && Enum->FindNameStringByValue(Name, Value))
	{
		ValueStr += Name;
		return;
	}
	ValueStr += FString::FromInt(Value);
}

const TCHAR* FByteProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const
{
	if (Enum)
	{
		int64 Value = 0;
		// A separate cursor keeps Buffer at the start of the text for the error message.
		const TCHAR* Cursor = Buffer;
		if (!ImportEnumValue(Enum, Cursor, Value))
		{
			ReportImportTextError(ErrorText, this, *FString::Printf(TEXT("not a value of %s"), *Enum->GetName()), Buffer);
			return nullptr;
		}
		*(uint8*)Data = (uint8)Value;
		return Cursor;
	}
	// Without an enum, the byte is read as an ordinary unsigned number.
	return TProperty_Numeric<uint8>::ImportText_Internal(Buffer, Data, PortFlags, OwnerObject, ErrorText);
}

// Bool

FBoolProperty::FBoolProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, uint8 InByteMask, uint32 InNativeBoolSize, bool bInIsNativeBool)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags)
	, FieldSize(1)
	, ByteOffset(0)
	, ByteMask(bInIsNativeBool ? 1 : InByteMask)
	, FieldMask(bInIsNativeBool ? 0xff : InByteMask)
{
	// A bool property always occupies one byte. A native bool gets a byte mask of 1 and a field
	// mask over the whole byte; a bitfield bool uses the given mask for both.
	ElementSize = 1;
	MinAlignment = 1;
}

FString FBoolProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return IsNativeBool() ? FString(TEXT("bool")) : FString(TEXT("uint8"));
}

void FBoolProperty::InitializeValue(void* Dest) const
{
	// Clears each of the ArrayDim elements, stepping by ElementSize, which is 1.
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		SetPropertyValue((uint8*)Dest + Index * ElementSize, false);
	}
}

void FBoolProperty::CopySingleValue(void* Dest, void const* Src) const
{
	SetPropertyValue(Dest, GetPropertyValue(Src));
}

void FBoolProperty::ClearValue(void* Data) const
{
	// A bool holds no resources, so it is cleared by writing false instead of destroying and
	// initializing.
	SetPropertyValue(Data, false);
}

bool FBoolProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// A missing B counts as false, which matches the cleared state.
	return GetPropertyValue(A) == (B ? GetPropertyValue(B) : false);
}

void FBoolProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	// Writes True or False, both of which the reader below accepts.
	ValueStr += GetPropertyValue(PropertyValue) ? TEXT("True") : TEXT("False");
}

const TCHAR* FBoolProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const
{
	FString Token;
	const TCHAR* Start = PropertyText::SkipWhitespace(Buffer);
	// The word may be given quoted or bare.
	const TCHAR* End = (*Start == TEXT('"')) ? PropertyText::ReadQuoted(Start, Token) : PropertyText::ReadIdentifier(Start, Token);
	if (End)
	{
		// Matched without regard to case: true, YES and 1 all set true.
		for (const TCHAR* True : {TEXT("True"), TEXT("Yes"), TEXT("On"), TEXT("1")})
		{
			if (Token.Equals(True, ESearchCase::IgnoreCase))
			{
				SetPropertyValue(Data, true);
				return End;
			}
		}
		for (const TCHAR* False : {TEXT("False"), TEXT("No"), TEXT("Off"), TEXT("0")})
		{
			if (Token.Equals(False, ESearchCase::IgnoreCase))
			{
				SetPropertyValue(Data, false);
				return End;
			}
		}
	}
	// Reached when the token cannot be read or is none of the eight accepted words, for example 2
	// or an empty token.
	ReportImportTextError(ErrorText, this, TEXT("expected True or False"), Buffer);
	return nullptr;
}

// Strings, names, texts

namespace
{
	/**
	 * Appends a value's text, quoted where a ',' or ')' in it would end the value early (inside structs and lists,
	 * bQuoted) and wherever reading it back would take it for a quoted value (it starts with a quote).
	 */
	void AppendValueText(FString& ValueStr, const FString& Text, bool bQuoted)
	{
		// SkipWhitespace lets leading spaces before a quote count too. Example: a standalone value
		// whose text is "hi", quotes included, is written quoted, so that reading it back keeps
		// the quotes instead of giving just hi.
		if (bQuoted || *PropertyText::SkipWhitespace(*Text) == TEXT('"'))
		{
			PropertyText::AppendQuoted(ValueStr, Text);
		}
		else
		{
			ValueStr += Text;
		}
	}
}

// A missing B is compared as the empty string.
bool FStrProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// Unlike FString's ==, a property compares with case: "Foo" and "foo" are different values to save.
	return GetPropertyValue(A).Equals(B ? GetPropertyValue(B) : FString(), ESearchCase::CaseSensitive);
}

void FStrProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	// The delimited flag, which struct and container export set, decides the quoting, so this
	// value can sit next to ',' and ')'.
	AppendValueText(ValueStr, GetPropertyValue(PropertyValue), (PortFlags & PPF_Delimited) != 0);
}

const TCHAR* FStrProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const
{
	FString Value;
	// ReadString is told whether the value is delimited, so that inside a struct or list it can
	// stop at the separator; a null result is reported as an unclosed quote.
	const TCHAR* End = PropertyText::ReadString(Buffer, (PortFlags & PPF_Delimited) != 0, Value);
	if (!End)
	{
		ReportImportTextError(ErrorText, this, TEXT("unterminated quoted string"), Buffer);
		return nullptr;
	}
	SetPropertyValue(Data, Value);
	return End;
}

void FNameProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	const FName& Value = GetPropertyValue(PropertyValue);
	// The none name is written as None, which the reader maps back to none.
	AppendValueText(ValueStr, Value.IsNone() ? FString(TEXT("None")) : Value.ToString(), (PortFlags & PPF_Delimited) != 0);
}

const TCHAR* FNameProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const
{
	FString Value;
	const TCHAR* End = PropertyText::ReadString(Buffer, (PortFlags & PPF_Delimited) != 0, Value);
	if (!End)
	{
		ReportImportTextError(ErrorText, this, TEXT("unterminated quoted string"), Buffer);
		return nullptr;
	}
	// Trimmed so that padding around a name is not kept; empty text and None both give the none
	// name, so export and import agree.
	Value.TrimStartAndEndInline();
	SetPropertyValue(Data, (Value.IsEmpty() || Value == TEXT("None")) ? FName() : FName(*Value));
	return End;
}

bool FTextProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	const FText& TextA = GetPropertyValue(A);
	// Compares display strings with case; against a missing B, only an empty text is identical.
	return B ? TextA.ToString().Equals(GetPropertyValue(B).ToString(), ESearchCase::CaseSensitive) : TextA.IsEmpty();
}

uint32 FTextProperty::GetValueTypeHash(const void* Src) const
{
	// Hashes the same display string that Identical compares, so values that compare equal also
	// hash equal.
	return GetTypeHash(GetPropertyValue(Src).ToString());
}

namespace
{
	// All three names are matched with case and only when '(' follows them. NSLOCTEXT does not
	// start with LOCTEXT, so their order in this list does not change which one matches.
	const TCHAR* const TextLiteralMacros[] = {TEXT("NSLOCTEXT"), TEXT("LOCTEXT"), TEXT("INVTEXT")};

	/** The macro Text starts with when it reads as a text literal ("NSLOCTEXT(...)"), or null. */
	const TCHAR* FindTextLiteralMacro(const TCHAR* Text)
	{
		const TCHAR* Start = PropertyText::SkipWhitespace(Text);
		for (const TCHAR* Macro : TextLiteralMacros)
		{
			const int32 MacroLen = FCString::Strlen(Macro);
			// Example: "LOCTEXT (" matches, because whitespace is skipped before the '(' check,
			// but "LOCTEXTS(" does not.
			if (FCString::Strncmp(Start, Macro, MacroLen) == 0 && PropertyText::SkipWhitespace(Start + MacroLen)[0] == TEXT('('))
			{
				return Macro;
			}
		}
		return nullptr;
	}
}

void FTextProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	// A text that would read back as a literal's source is quoted even where the value stands alone.
	const FString Text = GetPropertyValue(PropertyValue).ToString();
	// Example: a text whose string is INVTEXT("a") would, if exported bare, read back as the
	// literal and become just a; quoting it keeps the whole string.
	AppendValueText(ValueStr, Text, (PortFlags & PPF_Delimited) != 0 || FindTextLiteralMacro(*Text) != nullptr);
}

const TCHAR* FTextProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const
{
	// NSLOCTEXT("Namespace", "Key", "Source"), LOCTEXT("Key", "Source") and INVTEXT("Source") keep their source text.
	const TCHAR* Start = PropertyText::SkipWhitespace(Buffer);
	if (const TCHAR* Macro = FindTextLiteralMacro(Start))
	{
		// Moves past the macro name and any whitespace after it, and the +1 then steps over the
		// '(' that FindTextLiteralMacro found.
		const TCHAR* Cursor = PropertyText::SkipWhitespace(Start + FCString::Strlen(Macro)) + 1;
		FString Argument;
		for (;;)
		{
			Cursor = PropertyText::SkipWhitespace(Cursor);
			// Every argument must be a quoted string. Argument is overwritten each time, so the
			// last one, the source text, is kept: NSLOCTEXT("NS", "Key", "Hello") gives Hello.
			// Namespace and key are not stored.
			Cursor = PropertyText::ReadQuoted(Cursor, Argument);
			if (!Cursor)
			{
				ReportImportTextError(ErrorText, this, TEXT("malformed text literal"), Buffer);
				return nullptr;
			}
			Cursor = PropertyText::SkipWhitespace(Cursor);
			if (*Cursor == TEXT(','))
			{
				++Cursor;
				continue;
			}
			if (*Cursor == TEXT(')'))
			{
				// FromString builds the text from the source string alone.
				SetPropertyValue(Data, FText::FromString(Argument));
				return Cursor + 1;
			}
			// Any character other than ',' or ')' after an argument fails, for example when the
			// closing ')' is missing.
			ReportImportTextError(ErrorText, this, TEXT("malformed text literal"), Buffer);
			return nullptr;
		}
	}
	FString Value;
	// Any other text is read like a string, quoted or bare.
	const TCHAR* End = PropertyText::ReadString(Buffer, (PortFlags & PPF_Delimited) != 0, Value);
	if (!End)
	{
		ReportImportTextError(ErrorText, this, TEXT("unterminated quoted string"), Buffer);
		return nullptr;
	}
	SetPropertyValue(Data, FText::FromString(Value));
	return End;
}

// Enums

FEnumProperty::FEnumProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum, FNumericProperty* InUnderlyingProp)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags)
	, UnderlyingProp(nullptr)
	, Enum(InEnum)
{
	// Copies the underlying type's size and alignment into this property.
	SetUnderlyingProperty(InUnderlyingProp);
}

FEnumProperty::~FEnumProperty()
{
	// The underlying property is owned by the enum property.
	delete UnderlyingProp;
}

void FEnumProperty::SetUnderlyingProperty(FNumericProperty* InUnderlyingProp)
{
	// The previous underlying property is deleted before the new one is taken, so ownership passes
	// to this property. A null argument leaves ElementSize and MinAlignment as they were.
	delete UnderlyingProp;
	UnderlyingProp = InUnderlyingProp;
	if (UnderlyingProp)
	{
		ElementSize = UnderlyingProp->ElementSize;
		MinAlignment = UnderlyingProp->GetMinAlignment();
	}
}

FString FEnumProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	// The C++ type comes from the enum; without an enum, uint8 is used.
	return Enum ? Enum->CppType : FString(TEXT("uint8"));
}

void FEnumProperty::InitializeValue(void* Dest) const
{
	// This method and those below go through UnderlyingProp, so they require it to be set. Values
	// are handled as signed 64-bit integers, so the width of the underlying numeric type does not
	// matter here.
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		UnderlyingProp->SetIntPropertyValue((uint8*)Dest + Index * ElementSize, (int64)0);
	}
}

void FEnumProperty::CopySingleValue(void* Dest, void const* Src) const
{
	UnderlyingProp->CopySingleValue(Dest, Src);
}

void FEnumProperty::ClearValue(void* Data) const
{
	UnderlyingProp->SetIntPropertyValue(Data, (int64)0);
}

bool FEnumProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// A missing B counts as 0, the initialized value.
	return UnderlyingProp->GetSignedIntPropertyValue(A) == (B ? UnderlyingProp->GetSignedIntPropertyValue(B) : 0);
}

uint32 FEnumProperty::GetValueTypeHash(const void* Src) const
{
	// Hashes the same integer that Identical compares.
	return GetTypeHash(UnderlyingProp->GetSignedIntPropertyValue(Src));
}

void FEnumProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	// Read as signed, so a negative enum value keeps its sign both in the name lookup and in the
	// number form.
	const int64 Value = UnderlyingProp->GetSignedIntPropertyValue(PropertyValue);
	FString Name;
	if (Enum && Enum->FindNameStringByValue(Name, Value))
	{
		ValueStr += Name;
		return;
	}
	// A value with no entry is written as a number; on reading, ImportEnumValue accepts it only if
	// the enum defines it.
	ValueStr += NumericPropertyText::Format(Value);
}

const TCHAR* FEnumProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const
{
	int64 Value = 0;
	const TCHAR* Cursor = Buffer;
	// Without an enum nothing is accepted, not even a number.
	if (!Enum || !ImportEnumValue(Enum, Cursor, Value))
	{
		ReportImportTextError(ErrorText, this, *FString::Printf(TEXT("not a value of %s"), Enum ? *Enum->GetName() : TEXT("the enum")), Buffer);
		return nullptr;
	}
	UnderlyingProp->SetIntPropertyValue(Data, Value);
	return Cursor;
}

// Object references

FObjectPropertyBase::FObjectPropertyBase(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UClass* InClass)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags)
	, PropertyClass(InClass)
{
}

namespace
{
	/** Finds a class by its C++ name ("UTexture" or "ATexture" give the class "Texture"). */
	UClass* FindClassByCppName(const FString& CppName)
	{
		FString Name = CppName;
		if (Name.Len() > 1 && (Name[0] == TEXT('U') || Name[0] == TEXT('A') || Name[0] == TEXT('I')) && FChar::IsUpper(Name[1]))
		{
			Name = Name.RightChop(1);
		}
		// ANY_PACKAGE searches every loaded package; the result is null when no loaded class has
		// that name.
		return FindObject<UClass>(ANY_PACKAGE, *Name);
	}

	/** Sets Class from its lazily given C++ name once that class exists; the name is dropped when found. */
	void ResolveLazyClass(UClass*& Class, FString& LazyCppName)
	{
		// Retried on each call until the class is found; once it is found the name is cleared, so
		// later calls do nothing.
		if (Class == nullptr && !LazyCppName.IsEmpty())
		{
			if (UClass* Found = FindClassByCppName(LazyCppName))
			{
				Class = Found;
				LazyCppName.Empty();
			}
		}
	}

	/** "TWeakObjectPtr<UFoo>": a template of the class, or of its lazily given name before the class exists. */
	FString TemplateOfClass(const TCHAR* Template, const UClass* Class, const FString& LazyCppName)
	{
		// With a class, the prefix and name come from it. Before the class exists, the lazy C++
		// name is used as given, prefix included, so both cases give the same text, for example
		// TSoftObjectPtr<UTexture>.
		return FString::Printf(TEXT("%s<%s%s>"), Template, Class ? Class->GetPrefixCPP() : TEXT(""), Class ? *Class->GetName() : *LazyCppName);
	}
}

void FObjectPropertyBase::ResolveLazyTypes() const
{
	// The const_cast is needed because this runs from const methods and updates the cached class.
	// The name is also passed as a non-const reference from a const method, so it must be a
	// mutable member.
	ResolveLazyClass(const_cast<FObjectPropertyBase*>(this)->PropertyClass, LazyPropertyClassName);
}

FString FObjectPropertyBase::GetExportPath(const UObject* Object, const UObject* Parent, const UObject* ExportRootScope, const uint32 PortFlags)
{
	// Full path name, or None for null, which ImportText_Internal reads back as null.
	return Object ? Object->GetPathName() : FString(TEXT("None"));
}

void FObjectPropertyBase::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	ValueStr += GetExportPath(GetObjectPropertyValue(PropertyValue), Parent, ExportRootScope, PortFlags);
}

bool FObjectPropertyBase::AllowObjectValue(UObject* Object) const
{
	ResolveLazyTypes();
	// Null is always allowed. While the class is unresolved any object passes, because there is no
	// class to check it against.
	return Object == nullptr || PropertyClass == nullptr || Object->IsA(PropertyClass);
}

UObject* FObjectPropertyBase::FindImportedObject(const FString& Text, uint32 PortFlags) const
{
	ResolveLazyTypes();
	// Tries three lookups in order. First the text as a full path among loaded objects; then, for
	// a short name with no '.' or '/', a search of every package filtered by PropertyClass; then,
	// for text starting with '/' or holding an apostrophe, a quiet StaticLoadObject. Example:
	// Texture finds a loaded object by its short name, while /Game/T.T, not yet loaded, gets
	// loaded.
	UObject* Found = StaticFindObject(nullptr, nullptr, *Text);
	if (Found == nullptr && !Text.Contains(TEXT(".")) && !Text.Contains(TEXT("/")))
	{
		// A short name: classes and other top-level objects of any package.
		Found = StaticFindObject(PropertyClass, ANY_PACKAGE, *Text);
	}
	if (Found == nullptr && (Text.StartsWith(TEXT("/")) || Text.Contains(TEXT("'"))))
	{
		Found = StaticLoadObject(PropertyClass, nullptr, *Text, nullptr, LOAD_NoWarn);
	}
	return Found;
}

const TCHAR* FObjectPropertyBase::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const
{
	FString Text;
	const TCHAR* End = PropertyText::ReadString(Buffer, (PortFlags & PPF_Delimited) != 0, Text);
	if (!End)
	{
		ReportImportTextError(ErrorText, this, TEXT("unterminated quoted path"), Buffer);
		return nullptr;
	}
	Text.TrimStartAndEndInline();
	// Empty and None both mean no object, and store null without any lookup.
	if (Text.IsEmpty() || Text == TEXT("None"))
	{
		SetObjectPropertyValue(Data, nullptr);
		return End;
	}
	UObject* Object = FindImportedObject(Text, PortFlags);
	if (Object == nullptr)
	{
		ReportImportTextError(ErrorText, this, *FString::Printf(TEXT("no object '%s'"), *Text), Buffer);
		return nullptr;
	}
	// The found object must also suit the property: its class, or for class properties, which
	// override AllowObjectValue, the meta class.
	if (!AllowObjectValue(Object))
	{
		ReportImportTextError(ErrorText, this, *FString::Printf(TEXT("%s is not a %s"), *Object->GetFullName(), *GetNameSafe(PropertyClass)), Buffer);
		return nullptr;
	}
	SetObjectPropertyValue(Data, Object);
	return End;
}

FString FObjectProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	ResolveLazyTypes();
	// Example: a class Texture with the prefix U gives UTexture*; before the class resolves, the
	// lazy C++ name is used with '*' after it.
	return PropertyClass ? FString(PropertyClass->GetPrefixCPP()) + PropertyClass->GetName() + TEXT("*") : LazyPropertyClassName + TEXT("*");
}

void FObjectProperty::AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		// The slot is passed by reference so the collector can change the stored pointer.
		UObject*& Reference = *(UObject**)((uint8*)Value + Index * ElementSize);
		Collector.AddReferencedObject(Reference, ReferencingObject, this);
	}
}

bool FObjectProperty::SameType(const FProperty* Other) const
{
	// The cast is reached only after FProperty::SameType has found the same field class, because
	// && stops at the first false; the referenced classes must then match too.
	return FProperty::SameType(Other) && ((const FObjectProperty*)Other)->PropertyClass == PropertyClass;
}

FString FWeakObjectProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	ResolveLazyTypes();
	return TemplateOfClass(TEXT("TWeakObjectPtr"), PropertyClass, LazyPropertyClassName);
}

bool FWeakObjectProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// Compares the referenced objects; a missing B counts as null.
	return GetObjectPropertyValue(A) == (B ? GetObjectPropertyValue(B) : nullptr);
}

FString FSoftObjectProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	ResolveLazyTypes();
	return TemplateOfClass(TEXT("TSoftObjectPtr"), PropertyClass, LazyPropertyClassName);
}

void FSoftObjectProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	const FSoftObjectPath& Path = ((const FSoftObjectPtr*)PropertyValue)->ToSoftObjectPath();
	// A null path is written bare as None even inside structs and lists; any other path is quoted
	// there.
	AppendValueText(ValueStr, Path.IsNull() ? FString(TEXT("None")) : Path.ToString(), (PortFlags & PPF_Delimited) && !Path.IsNull());
}

const TCHAR* FSoftObjectProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const
{
	FString Text;
	const TCHAR* End = PropertyText::ReadString(Buffer, (PortFlags & PPF_Delimited) != 0, Text);
	if (!End)
	{
		ReportImportTextError(ErrorText, this, TEXT("unterminated quoted path"), Buffer);
		return nullptr;
	}
	FSoftObjectPath Path;
	// The text is given to SetPath as read, without trimming or a check for None.
	Path.SetPath(Text);
	*(FSoftObjectPtr*)Data = Path;
	return End;
}

FString FClassProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	ResolveLazyTypes();
	// Only a property marked as a UObject wrapper is declared as TSubclassOf with its meta class;
	// any other is plain UClass*.
	if (HasAnyPropertyFlags(CPF_UObjectWrapper))
	{
		return TemplateOfClass(TEXT("TSubclassOf"), MetaClass, LazyMetaClassName);
	}
	return TEXT("UClass*");
}

void FClassProperty::ResolveLazyTypes() const
{
	// Resolves the meta class, which is what GetCPPType and AllowObjectValue check for this type.
	ResolveLazyClass(const_cast<FClassProperty*>(this)->MetaClass, LazyMetaClassName);
}

bool FClassProperty::AllowObjectValue(UObject* Object) const
{
	ResolveLazyTypes();
	UClass* Class = Cast<UClass>(Object);
	// A non-null value must be a class, and when the meta class is known it must be that class or
	// derive from it.
	return Object == nullptr || (Class && (MetaClass == nullptr || Class->IsChildOf(MetaClass)));
}

bool FClassProperty::SameType(const FProperty* Other) const
{
	// Builds on the object property check, so the property class and the meta class must both
	// match.
	return FObjectProperty::SameType(Other) && ((const FClassProperty*)Other)->MetaClass == MetaClass;
}

FString FSoftClassProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	ResolveLazyTypes();
	return TemplateOfClass(TEXT("TSoftClassPtr"), MetaClass, LazyMetaClassName);
}

void FSoftClassProperty::ResolveLazyTypes() const
{
	ResolveLazyClass(const_cast<FSoftClassProperty*>(this)->MetaClass, LazyMetaClassName);
}

bool FSoftClassProperty::AllowObjectValue(UObject* Object) const
{
	UClass* Class = Cast<UClass>(Object);
	// Same rule as FClassProperty: null, or a class at or below MetaClass when MetaClass is set.
	return Object == nullptr || (Class && (MetaClass == nullptr || Class->IsChildOf(MetaClass)));
}

// Interfaces

void FInterfaceProperty::ResolveLazyTypes() const
{
	ResolveLazyClass(const_cast<FInterfaceProperty*>(this)->InterfaceClass, LazyInterfaceClassName);
}

FString FInterfaceProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	ResolveLazyTypes();
	return FString::Printf(TEXT("TScriptInterface<I%s>"), InterfaceClass ? *InterfaceClass->GetName() : *LazyInterfaceClassName);
}

void FInterfaceProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	// Only the object is written, as its path or None; the interface pointer is looked up again
	// when reading.
	ValueStr += FObjectPropertyBase::GetExportPath(GetPropertyValue(PropertyValue).GetObject());
}

const TCHAR* FInterfaceProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const
{
	FString Text;
	const TCHAR* End = PropertyText::ReadString(Buffer, (PortFlags & PPF_Delimited) != 0, Text);
	if (!End)
	{
		ReportImportTextError(ErrorText, this, TEXT("unterminated quoted path"), Buffer);
		return nullptr;
	}
	Text.TrimStartAndEndInline();
	// The value is overwritten only on success or for None.
	FScriptInterface& Value = *GetPropertyValuePtr(Data);
	if (Text.IsEmpty() || Text == TEXT("None"))
	{
		Value = FScriptInterface();
		return End;
	}
	ResolveLazyTypes();
	// Only an object already loaded and found by full path is accepted; nothing is loaded here,
	// unlike with object properties.
	UObject* Object = StaticFindObject(nullptr, nullptr, *Text);
	// GetInterfaceAddress gives the object's interface pointer, or null when the object does not
	// implement the interface; a missing object and a missing interface report the same error.
	void* Interface = Object ? Object->GetInterfaceAddress(InterfaceClass) : nullptr;
	if (Interface == nullptr)
	{
		ReportImportTextError(ErrorText, this, *FString::Printf(TEXT("no object '%s' implementing %s"), *Text, *GetNameSafe(InterfaceClass)), Buffer);
		return nullptr;
	}
	// Both the object and its interface pointer are stored.
	Value = FScriptInterface(Object, Interface);
	return End;
}

void FInterfaceProperty::AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		FScriptInterface& Interface = *(FScriptInterface*)((uint8*)Value + Index * ElementSize);
		UObject*& Object = Interface.GetObjectRef();
		Collector.AddReferencedObject(Object, ReferencingObject, this);
		// If the collector cleared the object, the interface pointer is cleared as well, so the
		// two halves stay consistent.
		if (Object == nullptr)
		{
			Interface.SetInterface(nullptr);
		}
	}
}

// Structs

FStructProperty::FStructProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UScriptStruct* InStruct)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags)
	, Struct(InStruct)
{
	// A null struct gives size 0 and alignment 1; the other methods dereference Struct and need it
	// set.
	ElementSize = Struct ? Struct->GetStructureSize() : 0;
	MinAlignment = Struct ? Struct->GetMinAlignment() : 1;
}

FString FStructProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return Struct ? FString(TEXT("F")) + Struct->GetName() : FString(TEXT("FStruct"));
}

void FStructProperty::InitializeValue(void* Dest) const
{
	// Initializes all ArrayDim elements in one call, as DestroyValue destroys them.
	Struct->InitializeStruct(Dest, ArrayDim);
}

void FStructProperty::DestroyValue(void* Dest) const
{
	Struct->DestroyStruct(Dest, ArrayDim);
}

void FStructProperty::CopySingleValue(void* Dest, void const* Src) const
{
	// A copy onto itself is skipped.
	if (Dest != Src)
	{
		Struct->CopyScriptStruct(Dest, Src, 1);
	}
}

void FStructProperty::ClearValue(void* Data) const
{
	// Clears one element by the struct's own rules.
	Struct->ClearScriptStruct(Data, 1);
}

bool FStructProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	if (B)
	{
		return Struct->CompareScriptStruct(A, B, PortFlags);
	}
	// Without B, the value is compared with a freshly initialized struct, so a struct holding
	// default values is identical to a missing one.
	FStructOnScope Defaults(Struct);
	return Struct->CompareScriptStruct(A, Defaults.GetStructMemory(), PortFlags);
}

uint32 FStructProperty::GetValueTypeHash(const void* Src) const
{
	return Struct->GetStructTypeHash(Src);
}

void FStructProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	Struct->ExportText(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope);
}

const TCHAR* FStructProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const
{
	// The property name is passed so that errors at struct level can say which member they
	// concern.
	return Struct->ImportText(Buffer, Data, OwnerObject, PortFlags, ErrorText, GetName());
}

bool FStructProperty::ContainsObjectReference(bool bStrongOnly) const
{
	// A struct may hold containers of itself; a struct under inspection counts as holding nothing more.
	thread_local TArray<const UScriptStruct*> StructsBeingChecked;
	if (Struct == nullptr || StructsBeingChecked.Contains(Struct))
	{
		return false;
	}
	// A native hook that adds referenced objects counts as holding references without looking at
	// the members. The check comes before the push, so this early return leaves the stack
	// untouched.
	if (Struct->GetCppStructOps() && Struct->GetCppStructOps()->HasAddStructReferencedObjects())
	{
		return true;
	}
	// Pushed before the member walk and popped after it, so a nested member of the same struct
	// type returns false instead of recursing without end. The loop stops at the first member that
	// holds a reference.
	StructsBeingChecked.Add(Struct);
	bool bContains = false;
	for (TFieldIterator<FProperty> It(Struct); It && !bContains; ++It)
	{
		bContains = It->ContainsObjectReference(bStrongOnly);
	}
	StructsBeingChecked.Pop();
	return bContains;
}

void FStructProperty::AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		// Visits each fixed-array element: first the members that hold references, each at its own
		// offset inside the element, then the struct's native hook if it has one.
		void* StructValue = (uint8*)Value + Index * ElementSize;
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			if (It->ContainsObjectReference())
			{
				It->AddReferencedObjectsInValue(It->ContainerPtrToValuePtr<void>(StructValue), Collector, ReferencingObject);
			}
		}
		if (Struct->GetCppStructOps() && Struct->GetCppStructOps()->HasAddStructReferencedObjects())
		{
			Struct->GetCppStructOps()->AddStructReferencedObjects(StructValue, Collector);
		}
	}
}

bool FStructProperty::SameType(const FProperty* Other) const
{
	// Both the field class and the struct type must match.
	return FProperty::SameType(Other) && ((const FStructProperty*)Other)->Struct == Struct;
}

void UScriptStruct::ExportText(FString& ValueStr, const void* Value, const void* Defaults, UObject* OwnerObject, int32 PortFlags, UObject* ExportRootScope, bool bAllowNativeOverride) const
{
	// A native exporter may decline by returning false, in which case the member-by-member form
	// below is written.
	if (bAllowNativeOverride && CppStructOps && CppStructOps->HasExportTextItem())
	{
		if (CppStructOps->ExportTextItem(ValueStr, Value, Defaults, OwnerObject, PortFlags, ExportRootScope))
		{
			return;
		}
	}
	ValueStr += TEXT("(");
	bool bFirst = true;
	// Example: members X=1 and Y=2 against defaults X=1 and Y=0 write (Y=2), and an element of a
	// fixed array is written with its index, as in Z[1]=3. Members equal to their defaults are
	// left out, and with no Defaults every member is written.
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		FProperty* Property = *It;
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			const void* MemberValue = Property->ContainerPtrToValuePtr<void>(Value, Index);
			const void* MemberDefault = Defaults ? Property->ContainerPtrToValuePtr<void>(Defaults, Index) : nullptr;
			if (MemberDefault && Property->Identical(MemberValue, MemberDefault, PortFlags))
			{
				continue;
			}
			if (!bFirst)
			{
				ValueStr += TEXT(",");
			}
			bFirst = false;
			ValueStr += Property->GetName();
			if (Property->ArrayDim > 1)
			{
				ValueStr += FString::Printf(TEXT("[%d]"), Index);
			}
			ValueStr += TEXT("=");
			// PPF_Delimited makes string-like members quote themselves, so that commas inside them
			// do not end the member.
			Property->ExportTextItem(ValueStr, MemberValue, MemberDefault, OwnerObject, PortFlags | PPF_Delimited, ExportRootScope);
		}
	}
	ValueStr += TEXT(")");
}

const TCHAR* UScriptStruct::ImportText(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText, const FString& StructName, bool bAllowNativeOverride) const
{
	Buffer = PropertyText::SkipWhitespace(Buffer);
	// The native importer is tried only for text that does not start with '(', so the
	// parenthesized form always uses the generic reader. If the native importer fails, the generic
	// reader then requires '(' and reports the error.
	if (bAllowNativeOverride && CppStructOps && CppStructOps->HasImportTextItem() && *Buffer != TEXT('('))
	{
		const TCHAR* Cursor = Buffer;
		if (CppStructOps->ImportTextItem(Cursor, Value, PortFlags, OwnerObject, ErrorText))
		{
			return Cursor;
		}
	}
	if (*Buffer != TEXT('('))
	{
		ReportImportTextError(ErrorText, nullptr, *FString::Printf(TEXT("%s: expected '(' to start a %s"), *StructName, *GetName()), Buffer);
		return nullptr;
	}
	// Read into a copy, so a value that cannot be read leaves the struct as it was.
	FStructOnScope Temp(this);
	// The copy starts from the current value, so members the text does not name keep their values.
	CopyScriptStruct(Temp.GetStructMemory(), Value);
	const TCHAR* Cursor = Buffer + 1;
	for (;;)
	{
		Cursor = PropertyText::SkipWhitespace(Cursor);
		// A ')' here closes the struct, which allows both () and a trailing comma, as in (X=1,).
		if (*Cursor == TEXT(')'))
		{
			++Cursor;
			break;
		}
		FString MemberName;
		Cursor = PropertyText::ReadIdentifier(Cursor, MemberName);
		int32 ArrayIndex = 0;
		if (*Cursor == TEXT('['))
		{
			// Atoi reads the digits after '['; the scan then moves past ']', or to the end of the
			// text if there is none. Example: Z[2]=5 sets element 2, and Z[x] gives index 0.
			ArrayIndex = FCString::Atoi(Cursor + 1);
			while (*Cursor && *Cursor != TEXT(']'))
			{
				++Cursor;
			}
			if (*Cursor)
			{
				++Cursor;
			}
		}
		Cursor = PropertyText::SkipWhitespace(Cursor);
		// A member name must be followed, after optional whitespace, by '='.
		if (MemberName.IsEmpty() || *Cursor != TEXT('='))
		{
			ReportImportTextError(ErrorText, nullptr, *FString::Printf(TEXT("%s: expected Member=Value in a %s"), *StructName, *GetName()), Buffer);
			return nullptr;
		}
		++Cursor;
		// With FNAME_Find, a member name never seen as a name finds no property instead of adding
		// a name.
		FProperty* Property = FindPropertyByName(FName(*MemberName, FNAME_Find));
		if (Property == nullptr || ArrayIndex < 0 || ArrayIndex >= Property->ArrayDim)
		{
			// The engine skips members it does not know (renamed or removed) and says so.
			UE_LOG(LogObj, Warning, TEXT("%s: %s has no member %s; its value is skipped"), *StructName, *GetName(), *MemberName);
			// SkipValue moves past the unknown member's value so the remaining members still read.
			Cursor = PropertyText::SkipValue(Cursor);
			if (!Cursor)
			{
				ReportImportTextError(ErrorText, nullptr, *FString::Printf(TEXT("%s: malformed value"), *StructName), Buffer);
				return nullptr;
			}
		}
		else
		{
			// Each member reads into the temporary copy with PPF_Delimited, so string-like members
			// stop at ',' or ')'. A member that fails returns null at once, and the target is not
			// touched.
			Cursor = Property->ImportText(Cursor, Property->ContainerPtrToValuePtr<void>(Temp.GetStructMemory(), ArrayIndex), PortFlags | PPF_Delimited, OwnerObject, ErrorText);
			if (!Cursor)
			{
				return nullptr;
			}
		}
		Cursor = PropertyText::SkipWhitespace(Cursor);
		if (*Cursor == TEXT(','))
		{
			++Cursor;
			continue;
		}
		if (*Cursor == TEXT(')'))
		{
			++Cursor;
			break;
		}
		ReportImportTextError(ErrorText, nullptr, *FString::Printf(TEXT("%s: expected ',' or ')' in a %s"), *StructName, *GetName()), Buffer);
		return nullptr;
	}
	// Only a struct read to its closing ')' is copied into the target.
	CopyScriptStruct(Value, Temp.GetStructMemory());
	return Cursor;
}

// Containers

namespace
{
	/** Reads "(e1,e2,...)", handing each element's text start to ReadElement (which returns the text after it). */
	template <typename ReadElementType>
	const TCHAR* ImportList(const TCHAR* Buffer, const FProperty* Property, FOutputDevice* ErrorText, ReadElementType ReadElement)
	{
		Buffer = PropertyText::SkipWhitespace(Buffer);
		if (*Buffer != TEXT('('))
		{
			ReportImportTextError(ErrorText, Property, TEXT("expected '(' to start a list"), Buffer);
			return nullptr;
		}
		// An empty list, (), returns at once without calling ReadElement.
		const TCHAR* Cursor = PropertyText::SkipWhitespace(Buffer + 1);
		if (*Cursor == TEXT(')'))
		{
			return Cursor + 1;
		}
		for (;;)
		{
			// ReadElement gets the start of the element and returns the position after it, or null
			// after reporting its own error.
			Cursor = ReadElement(PropertyText::SkipWhitespace(Cursor));
			if (!Cursor)
			{
				return nullptr;
			}
			Cursor = PropertyText::SkipWhitespace(Cursor);
			if (*Cursor == TEXT(','))
			{
				++Cursor;
				continue;
			}
			if (*Cursor == TEXT(')'))
			{
				return Cursor + 1;
			}
			// The error text points at the start of the list rather than at the bad character.
			ReportImportTextError(ErrorText, Property, TEXT("expected ',' or ')' in a list"), Buffer);
			return nullptr;
		}
	}

	/** Zeroed memory for a value of Size bytes, aligned for the value and for pointers; released with std::free. */
	uint8* AllocateValueMemory(int32 Size, int32 MinAlignment)
	{
		// Alignment is at least that of a pointer, and the size is rounded up to a multiple of it,
		// as std::aligned_alloc requires; a size of zero becomes one. Example: size 12 with
		// alignment 4 on a 64-bit platform gives alignment 8 and 16 bytes.
		const int32 Alignment = FMath::Max(MinAlignment, (int32)alignof(void*));
		const int32 AlignedSize = (FMath::Max(Size, 1) + Alignment - 1) / Alignment * Alignment;
		uint8* Memory = (uint8*)std::aligned_alloc(Alignment, AlignedSize);
		// Zeroed so that the type's initialization starts from a known state.
		std::memset(Memory, 0, AlignedSize);
		return Memory;
	}

	/** Memory for one value of a property, constructed and destroyed with it. */
	class FPropertyValueOnScope
	{
	public:
		// Allocates and initializes in the constructor, and destroys and frees in the destructor.
		explicit FPropertyValueOnScope(const FProperty* InProperty)
			: Property(InProperty)
			, Memory(AllocateValueMemory(InProperty->GetSize(), InProperty->GetMinAlignment()))
		{
			Property->InitializeValue(Memory);
		}
		~FPropertyValueOnScope()
		{
			// Destruction runs first, while the memory still holds the value, because it may
			// release what the value owns.
			Property->DestroyValue(Memory);
			std::free(Memory);
		}
		uint8* Get() const { return Memory; }

	private:
		const FProperty* Property;
		uint8* Memory;
	};
}

FArrayProperty::FArrayProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, const FScriptArrayOps* InOps)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags)
	, ArrayOps(InOps)
{
	// The ops describe the container's layout; the ArrayDim loops below step by that size.
	ElementSize = InOps->Size;
	MinAlignment = InOps->Alignment;
}

FArrayProperty::~FArrayProperty()
{
	// Inner is owned by the array property.
	delete Inner;
}

FString FArrayProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	// With ExtendedTypeText given, the inner type goes there: an array of a type T returns TArray
	// and sets <T>.
	if (ExtendedTypeText)
	{
		*ExtendedTypeText = FString::Printf(TEXT("<%s>"), *Inner->GetCPPType());
	}
	return TEXT("TArray");
}

void FArrayProperty::InitializeValue(void* Dest) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		ArrayOps->Construct((uint8*)Dest + Index * ElementSize);
	}
}

void FArrayProperty::DestroyValue(void* Dest) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		ArrayOps->Destruct((uint8*)Dest + Index * ElementSize);
	}
}

void FArrayProperty::CopySingleValue(void* Dest, void const* Src) const
{
	if (Dest != Src)
	{
		ArrayOps->Copy(Dest, Src);
	}
}

void FArrayProperty::ClearValue(void* Data) const
{
	// Resizing to zero empties one array.
	ArrayOps->Resize(Data, 0);
}

bool FArrayProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptArrayHelper HelperA(this, A);
	const int32 Num = HelperA.Num();
	// A missing B counts as an empty array.
	if (B == nullptr)
	{
		return Num == 0;
	}
	FScriptArrayHelper HelperB(this, B);
	if (Num != HelperB.Num())
	{
		return false;
	}
	// Elements are compared in order, so the same elements in a different order are not identical.
	for (int32 Index = 0; Index < Num; ++Index)
	{
		if (!Inner->Identical(HelperA.GetRawPtr(Index), HelperB.GetRawPtr(Index), PortFlags))
		{
			return false;
		}
	}
	return true;
}

void FArrayProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	FScriptArrayHelper Helper(this, PropertyValue);
	ValueStr += TEXT("(");
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		if (Index > 0)
		{
			ValueStr += TEXT(",");
		}
		// No defaults are passed for elements, so each is written in full and delimited. Example:
		// elements 1 and 2 give (1,2), and no elements give ().
		Inner->ExportTextItem(ValueStr, Helper.GetRawPtr(Index), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
	}
	ValueStr += TEXT(")");
}

const TCHAR* FArrayProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const
{
	// Reads into a fresh empty array, appending each element and reading it in place. The whole
	// array replaces Data only when the list reads completely, so a failed read leaves Data as it
	// was.
	FPropertyValueOnScope Temp(this);
	FScriptArrayHelper Helper(this, Temp.Get());
	const TCHAR* End = ImportList(Buffer, this, ErrorText, [&](const TCHAR* ElementText) -> const TCHAR* {
		const int32 Index = Helper.AddValue();
		return Inner->ImportText(ElementText, Helper.GetRawPtr(Index), PortFlags | PPF_Delimited, OwnerObject, ErrorText);
	});
	if (End)
	{
		CopySingleValue(Data, Temp.Get());
	}
	return End;
}

void FArrayProperty::AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const
{
	for (int32 Dim = 0; Dim < ArrayDim; ++Dim)
	{
		FScriptArrayHelper Helper(this, (uint8*)Value + Dim * ElementSize);
		for (int32 Index = 0; Index < Helper.Num(); ++Index)
		{
			Inner->AddReferencedObjectsInValue(Helper.GetRawPtr(Index), Collector, ReferencingObject);
		}
	}
}

bool FArrayProperty::SameType(const FProperty* Other) const
{
	// Array types match when their inner types match.
	return FProperty::SameType(Other) && Inner->SameType(((const FArrayProperty*)Other)->Inner);
}

int32 FScriptArrayHelper::AddValue()
{
	// Returns the index of the new element, the last one.
	const int32 Index = Num();
	Resize(Index + 1);
	return Index;
}

int32 FScriptArrayHelper::AddValues(int32 Count)
{
	// Returns the index of the first new element: with 3 elements, AddValues(2) returns 3 and
	// leaves 5.
	const int32 Index = Num();
	Resize(Index + Count);
	return Index;
}

FMapProperty::FMapProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, const FScriptMapOps* InOps)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags)
	, MapOps(InOps)
{
	ElementSize = InOps->Size;
	MinAlignment = InOps->Alignment;
}

FMapProperty::~FMapProperty()
{
	// The key and value properties are owned by the map property.
	delete KeyProp;
	delete ValueProp;
}

FString FMapProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	// The key and value types go to ExtendedTypeText as <K, V>.
	if (ExtendedTypeText)
	{
		*ExtendedTypeText = FString::Printf(TEXT("<%s, %s>"), *KeyProp->GetCPPType(), *ValueProp->GetCPPType());
	}
	return TEXT("TMap");
}

void FMapProperty::InitializeValue(void* Dest) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		MapOps->Construct((uint8*)Dest + Index * ElementSize);
	}
}

void FMapProperty::DestroyValue(void* Dest) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		MapOps->Destruct((uint8*)Dest + Index * ElementSize);
	}
}

void FMapProperty::CopySingleValue(void* Dest, void const* Src) const
{
	if (Dest != Src)
	{
		MapOps->Copy(Dest, Src);
	}
}

void FMapProperty::ClearValue(void* Data) const
{
	// Removes every pair.
	MapOps->Empty(Data);
}

bool FMapProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptMapHelper HelperA(this, A);
	if (B == nullptr)
	{
		return HelperA.Num() == 0;
	}
	FScriptMapHelper HelperB(this, B);
	if (HelperA.Num() != HelperB.Num())
	{
		return false;
	}
	// Order does not matter: each pair of A is looked up by key in B, and with equal counts every
	// key must be found with an identical value. Keys are matched by the map's own lookup and
	// values by ValueProp.
	for (int32 Index = 0; Index < HelperA.Num(); ++Index)
	{
		uint8* OtherValue = HelperB.FindValueFromKey(HelperA.GetKeyPtr(Index));
		if (OtherValue == nullptr || !ValueProp->Identical(HelperA.GetValuePtr(Index), OtherValue, PortFlags))
		{
			return false;
		}
	}
	return true;
}

void FMapProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	FScriptMapHelper Helper(this, PropertyValue);
	ValueStr += TEXT("(");
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		if (Index > 0)
		{
			ValueStr += TEXT(",");
		}
		// Each pair is written as (Key, Value) with a space after the comma: ((a, 1),(b, 2)).
		ValueStr += TEXT("(");
		KeyProp->ExportTextItem(ValueStr, Helper.GetKeyPtr(Index), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
		ValueStr += TEXT(", ");
		ValueProp->ExportTextItem(ValueStr, Helper.GetValuePtr(Index), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
		ValueStr += TEXT(")");
	}
	ValueStr += TEXT(")");
}

const TCHAR* FMapProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const
{
	FPropertyValueOnScope Temp(this);
	FScriptMapHelper Helper(this, Temp.Get());
	const TCHAR* End = ImportList(Buffer, this, ErrorText, [&](const TCHAR* PairText) -> const TCHAR* {
		if (*PairText != TEXT('('))
		{
			ReportImportTextError(ErrorText, this, TEXT("expected '(' to start a key and value"), PairText);
			return nullptr;
		}
		// The key is read into its own temporary, then FindOrAdd finds or makes its entry before
		// the value is read into it. A key given twice has its value read again into the same
		// entry, so the last value stands.
		FPropertyValueOnScope Key(KeyProp);
		const TCHAR* Cursor = KeyProp->ImportText(PairText + 1, Key.Get(), PortFlags | PPF_Delimited, OwnerObject, ErrorText);
		// Whitespace between the key and the ',' is allowed.
		Cursor = Cursor ? PropertyText::SkipWhitespace(Cursor) : nullptr;
		if (!Cursor || *Cursor != TEXT(','))
		{
			ReportImportTextError(ErrorText, this, TEXT("expected (Key, Value)"), PairText);
			return nullptr;
		}
		uint8* Value = Helper.FindOrAdd(Key.Get());
		Cursor = ValueProp->ImportText(Cursor + 1, Value, PortFlags | PPF_Delimited, OwnerObject, ErrorText);
		Cursor = Cursor ? PropertyText::SkipWhitespace(Cursor) : nullptr;
		if (!Cursor || *Cursor != TEXT(')'))
		{
			ReportImportTextError(ErrorText, this, TEXT("expected ')' after a value"), PairText);
			return nullptr;
		}
		return Cursor + 1;
	});
	// As with arrays, Data changes only after every pair has read.
	if (End)
	{
		CopySingleValue(Data, Temp.Get());
	}
	return End;
}

void FMapProperty::AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const
{
	// Asked once per call, so keys or values that hold no references are not visited at all.
	const bool bKeys = KeyProp->ContainsObjectReference();
	const bool bValues = ValueProp->ContainsObjectReference();
	for (int32 Dim = 0; Dim < ArrayDim; ++Dim)
	{
		FScriptMapHelper Helper(this, (uint8*)Value + Dim * ElementSize);
		for (int32 Index = 0; Index < Helper.Num(); ++Index)
		{
			if (bKeys)
			{
				KeyProp->AddReferencedObjectsInValue(Helper.GetKeyPtr(Index), Collector, ReferencingObject);
			}
			if (bValues)
			{
				ValueProp->AddReferencedObjectsInValue(Helper.GetValuePtr(Index), Collector, ReferencingObject);
			}
		}
	}
}

bool FMapProperty::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && KeyProp->SameType(((const FMapProperty*)Other)->KeyProp) && ValueProp->SameType(((const FMapProperty*)Other)->ValueProp);
}

void FScriptMapHelper::AddPair(const void* KeyPtr, const void* ValuePtr)
{
	// A key already present keeps its entry, and the new value is copied over the old one.
	uint8* Value = FindOrAdd(KeyPtr);
	ValueProp->CopySingleValue(Value, ValuePtr);
}

void FScriptMapHelper::RemoveAt(int32 Index, int32 Count)
{
	// Removes at the same Index up to Count times, stopping as soon as Index is no longer valid.
	for (int32 Removed = 0; Removed < Count && IsValidIndex(Index); ++Removed)
	{
		Property->MapOps->RemoveAt(Map, Index);
	}
}

FSetProperty::FSetProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, const FScriptSetOps* InOps)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags)
	, SetOps(InOps)
{
	ElementSize = InOps->Size;
	MinAlignment = InOps->Alignment;
}

FSetProperty::~FSetProperty()
{
	// The element property is owned by the set property.
	delete ElementProp;
}

FString FSetProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	if (ExtendedTypeText)
	{
		*ExtendedTypeText = FString::Printf(TEXT("<%s>"), *ElementProp->GetCPPType());
	}
	return TEXT("TSet");
}

void FSetProperty::InitializeValue(void* Dest) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		SetOps->Construct((uint8*)Dest + Index * ElementSize);
	}
}

void FSetProperty::DestroyValue(void* Dest) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		SetOps->Destruct((uint8*)Dest + Index * ElementSize);
	}
}

void FSetProperty::CopySingleValue(void* Dest, void const* Src) const
{
	if (Dest != Src)
	{
		SetOps->Copy(Dest, Src);
	}
}

void FSetProperty::ClearValue(void* Data) const
{
	SetOps->Empty(Data);
}

bool FSetProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptSetHelper HelperA(this, A);
	if (B == nullptr)
	{
		return HelperA.Num() == 0;
	}
	FScriptSetHelper HelperB(this, B);
	if (HelperA.Num() != HelperB.Num())
	{
		return false;
	}
	// Tests membership only: with equal counts, every element of A must be in B, in any order.
	for (int32 Index = 0; Index < HelperA.Num(); ++Index)
	{
		if (!HelperB.Contains(HelperA.GetElementPtr(Index)))
		{
			return false;
		}
	}
	return true;
}

void FSetProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	FScriptSetHelper Helper(this, PropertyValue);
	ValueStr += TEXT("(");
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		if (Index > 0)
		{
			ValueStr += TEXT(",");
		}
		ElementProp->ExportTextItem(ValueStr, Helper.GetElementPtr(Index), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
	}
	ValueStr += TEXT(")");
}

const TCHAR* FSetProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const
{
	FPropertyValueOnScope Temp(this);
	FScriptSetHelper Helper(this, Temp.Get());
	const TCHAR* End = ImportList(Buffer, this, ErrorText, [&](const TCHAR* ElementText) -> const TCHAR* {
		// Each element reads into its own temporary and is added only if it read; the temporary is
		// destroyed when the lambda returns.
		FPropertyValueOnScope Element(ElementProp);
		const TCHAR* Cursor = ElementProp->ImportText(ElementText, Element.Get(), PortFlags | PPF_Delimited, OwnerObject, ErrorText);
		if (Cursor)
		{
			Helper.AddElement(Element.Get());
		}
		return Cursor;
	});
	if (End)
	{
		CopySingleValue(Data, Temp.Get());
	}
	return End;
}

void FSetProperty::AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const
{
	for (int32 Dim = 0; Dim < ArrayDim; ++Dim)
	{
		FScriptSetHelper Helper(this, (uint8*)Value + Dim * ElementSize);
		for (int32 Index = 0; Index < Helper.Num(); ++Index)
		{
			ElementProp->AddReferencedObjectsInValue(Helper.GetElementPtr(Index), Collector, ReferencingObject);
		}
	}
}

bool FSetProperty::SameType(const FProperty* Other) const
{
	// Set types match when their element types match.
	return FProperty::SameType(Other) && ElementProp->SameType(((const FSetProperty*)Other)->ElementProp);
}

void FScriptSetHelper::RemoveAt(int32 Index, int32 Count)
{
	for (int32 Removed = 0; Removed < Count && IsValidIndex(Index); ++Removed)
	{
		Property->SetOps->RemoveAt(Set, Index);
	}
}

// Delegates

void FDelegateProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	ValueStr += GetPropertyValue(PropertyValue).ToString();
}

const TCHAR* FDelegateProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const
{
	// Delegates export as text but never import; any attempt is reported and fails.
	ReportImportTextError(ErrorText, this, TEXT("delegates cannot be read from text"), Buffer);
	return nullptr;
}

namespace
{
	/** The delegate a call names: the value itself when given, else the property's value in Parent. */
	FMulticastScriptDelegate* FindMulticastDelegate(const FMulticastInlineDelegateProperty* Property, UObject* Parent, void* PropertyValue)
	{
		// A value pointer wins; otherwise the delegate is found at this property's offset in
		// Parent. With neither, the callers below do nothing.
		if (PropertyValue)
		{
			return (FMulticastScriptDelegate*)PropertyValue;
		}
		return Parent ? Property->ContainerPtrToValuePtr<FMulticastScriptDelegate>(Parent) : nullptr;
	}
}

void FMulticastInlineDelegateProperty::AddDelegate(FScriptDelegate ScriptDelegate, UObject* Parent, void* PropertyValue) const
{
	if (FMulticastScriptDelegate* Delegate = FindMulticastDelegate(this, Parent, PropertyValue))
	{
		// AddUnique skips a delegate that is already bound, so adding it twice leaves one binding.
		Delegate->AddUnique(ScriptDelegate);
	}
}

void FMulticastInlineDelegateProperty::RemoveDelegate(const FScriptDelegate& ScriptDelegate, UObject* Parent, void* PropertyValue) const
{
	if (FMulticastScriptDelegate* Delegate = FindMulticastDelegate(this, Parent, PropertyValue))
	{
		Delegate->Remove(ScriptDelegate);
	}
}

void FMulticastInlineDelegateProperty::ClearDelegate(UObject* Parent, void* PropertyValue) const
{
	if (FMulticastScriptDelegate* Delegate = FindMulticastDelegate(this, Parent, PropertyValue))
	{
		Delegate->Clear();
	}
}

void FMulticastInlineDelegateProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	ValueStr += GetPropertyValue(PropertyValue).ToString();
}

const TCHAR* FMulticastInlineDelegateProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const
{
	ReportImportTextError(ErrorText, this, TEXT("delegates cannot be read from text"), Buffer);
	return nullptr;
}

// Change events

int32 FPropertyChangedEvent::GetArrayIndex(const FString& InName) const
{
	// Without an object iterator, the first object's indices are used.
	const int32 ObjectIndex = ObjectIteratorIndex == INDEX_NONE ? 0 : ObjectIteratorIndex;
	if (ArrayIndicesPerObject.IsValidIndex(ObjectIndex))
	{
		// Indices are kept per object by property name; a name that was not recorded gives
		// INDEX_NONE.
		if (const int32* Found = ArrayIndicesPerObject[ObjectIndex].Find(InName))
		{
			return *Found;
		}
	}
	return INDEX_NONE;
}

FName FPropertyChangedEvent::GetPropertyName() const
{
	// No property gives the none name instead of failing.
	return Property ? Property->GetFName() : FName();
}

FName FPropertyChangedEvent::GetMemberPropertyName() const
{
	return MemberProperty ? MemberProperty->GetFName() : FName();
}

// Struct memory

FStructOnScope::FStructOnScope(const UStruct* InScriptStruct)
	: ScriptStruct(InScriptStruct)
	, OwnsMemory(true)
{
	// A null struct gets no memory, and Reset then has nothing to free.
	if (ScriptStruct)
	{
		// Uses the same aligned, zeroed allocation as property values, so Reset frees it with
		// std::free.
		SampleStructMemory = AllocateValueMemory(ScriptStruct->GetStructureSize(), ScriptStruct->GetMinAlignment());
		ScriptStruct->InitializeStruct(SampleStructMemory);
	}
}

// Wraps memory owned elsewhere, which is never destroyed or freed here.
FStructOnScope::FStructOnScope(const UStruct* InScriptStruct, uint8* InData)
	: ScriptStruct(InScriptStruct)
	, SampleStructMemory(InData)
	, OwnsMemory(false)
{
}

FStructOnScope::~FStructOnScope()
{
	Reset();
}

FStructOnScope::FStructOnScope(FStructOnScope&& InOther)
	: ScriptStruct(InOther.ScriptStruct)
	, SampleStructMemory(InOther.SampleStructMemory)
	, OwnsMemory(InOther.OwnsMemory)
{
	// The source is left empty and not owning, so its destructor does nothing.
	InOther.ScriptStruct = nullptr;
	InOther.SampleStructMemory = nullptr;
	InOther.OwnsMemory = false;
}

FStructOnScope& FStructOnScope::operator=(FStructOnScope&& InOther)
{
	// A move onto itself is ignored; otherwise the current memory is released before the other's
	// is taken.
	if (this != &InOther)
	{
		Reset();
		ScriptStruct = InOther.ScriptStruct;
		SampleStructMemory = InOther.SampleStructMemory;
		OwnsMemory = InOther.OwnsMemory;
		InOther.ScriptStruct = nullptr;
		InOther.SampleStructMemory = nullptr;
		InOther.OwnsMemory = false;
	}
	return *this;
}

void FStructOnScope::Reset()
{
	// Only owned memory is destroyed and freed, while borrowed memory is simply dropped; all three
	// fields are cleared either way.
	if (OwnsMemory && SampleStructMemory && ScriptStruct)
	{
		ScriptStruct->DestroyStruct(SampleStructMemory);
		std::free(SampleStructMemory);
	}
	SampleStructMemory = nullptr;
	ScriptStruct = nullptr;
	OwnsMemory = false;
}
