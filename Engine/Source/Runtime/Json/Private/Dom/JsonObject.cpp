/*
 * Implements FJsonObject's field accessors over its Values map. Setters wrap a C++ value in the
 * matching FJsonValue subclass and store it under the name. Getters look the name up and leave the
 * conversion to that value's As* or TryGet* methods. A name mapped to an invalid pointer counts as
 * missing. On a missing field, Get* variants log and fall back to a null value, a static empty
 * array or a static empty object, while TryGet* variants return false and leave their output
 * unwritten.
 */
#include "Dom/JsonObject.h"

// With EJson::None any kind matches. A wrong kind or a missing name logs a warning and returns a
// fresh FJsonValueNull, never an invalid pointer, so callers can dereference the result directly.
TSharedPtr<FJsonValue> FJsonObject::GetFieldOfType(const FString& FieldName, EJson JsonType) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	if (Field && Field->IsValid())
	{
		if (JsonType == EJson::None || (*Field)->Type == JsonType)
		{
			return *Field;
		}
		UE_LOG(LogJson, Warning, TEXT("Field %s is of the wrong type."), *FieldName);
	}
	else
	{
		UE_LOG(LogJson, Warning, TEXT("Field %s was not found."), *FieldName);
	}
	return MakeShared<FJsonValueNull>();
}

TSharedPtr<FJsonValue> FJsonObject::TryGetField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	return Field && Field->IsValid() ? *Field : TSharedPtr<FJsonValue>();
}

bool FJsonObject::HasField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	return Field && Field->IsValid();
}

// TMap::Add replaces the value of a name already present, so setting a field twice keeps only the
// last value; an invalid Value is stored as is and then reads as missing.
void FJsonObject::SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value)
{
	Values.Add(FieldName, Value);
}

void FJsonObject::RemoveField(const FString& FieldName)
{
	Values.Remove(FieldName);
}

// For a missing field, GetField returns a null value whose TryGetNumber fails, so AsNumber logs a
// second time and this returns 0.0; a numeric string such as "42" or a boolean also converts.
double FJsonObject::GetNumberField(const FString& FieldName) const
{
	return GetField<EJson::None>(FieldName)->AsNumber();
}

int32 FJsonObject::GetIntegerField(const FString& FieldName) const
{
	// The cast truncates toward zero, so 2.9 gives 2 and -2.9 gives -2, unlike the integer
	// TryGetNumberField overloads, which round.
	return (int32)GetNumberField(FieldName);
}

namespace
{
	// Shared by every TryGetNumberField overload; the integer overloads of
	// FJsonValue::TryGetNumber round and range-check, so a field holding 300 fails for uint8 and
	// leaves OutNumber untouched.
	template <typename T>
	bool TryGetNumberFieldImpl(const FJsonObject& Object, const FString& FieldName, T& OutNumber)
	{
		const TSharedPtr<FJsonValue> Field = Object.TryGetField(FieldName);
		return Field.IsValid() && Field->TryGetNumber(OutNumber);
	}
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, float& OutNumber) const { return TryGetNumberFieldImpl(*this, FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(const FString& FieldName, double& OutNumber) const { return TryGetNumberFieldImpl(*this, FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(const FString& FieldName, int8& OutNumber) const { return TryGetNumberFieldImpl(*this, FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(const FString& FieldName, int16& OutNumber) const { return TryGetNumberFieldImpl(*this, FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(const FString& FieldName, int32& OutNumber) const { return TryGetNumberFieldImpl(*this, FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(const FString& FieldName, int64& OutNumber) const { return TryGetNumberFieldImpl(*this, FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(const FString& FieldName, uint8& OutNumber) const { return TryGetNumberFieldImpl(*this, FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(const FString& FieldName, uint16& OutNumber) const { return TryGetNumberFieldImpl(*this, FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(const FString& FieldName, uint32& OutNumber) const { return TryGetNumberFieldImpl(*this, FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(const FString& FieldName, uint64& OutNumber) const { return TryGetNumberFieldImpl(*this, FieldName, OutNumber); }

void FJsonObject::SetNumberField(const FString& FieldName, double Number)
{
	Values.Add(FieldName, MakeShared<FJsonValueNumber>(Number));
}

// Booleans give "true" or "false" and numbers go through SanitizeFloat; a missing field logs twice
// and gives an empty string.
FString FJsonObject::GetStringField(const FString& FieldName) const
{
	return GetField<EJson::None>(FieldName)->AsString();
}

bool FJsonObject::TryGetStringField(const FString& FieldName, FString& OutString) const
{
	const TSharedPtr<FJsonValue> Field = TryGetField(FieldName);
	return Field.IsValid() && Field->TryGetString(OutString);
}

// All or nothing: Strings is built separately and moved into OutArray only when every element
// converts, so a failure leaves OutArray as it was. Booleans count as strings, so ["a", true]
// gives ["a", "true"], while a null element fails the whole call.
bool FJsonObject::TryGetStringArrayField(const FString& FieldName, TArray<FString>& OutArray) const
{
	const TSharedPtr<FJsonValue> Field = TryGetField(FieldName);
	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	if (!Field.IsValid() || !Field->TryGetArray(Array))
	{
		return false;
	}
	TArray<FString> Strings;
	for (const TSharedPtr<FJsonValue>& Element : *Array)
	{
		FString String;
		if (!Element.IsValid() || !Element->TryGetString(String))
		{
			return false;
		}
		Strings.Add(String);
	}
	OutArray = MoveTemp(Strings);
	return true;
}

void FJsonObject::SetStringField(const FString& FieldName, const FString& StringValue)
{
	Values.Add(FieldName, MakeShared<FJsonValueString>(StringValue));
}

bool FJsonObject::GetBoolField(const FString& FieldName) const
{
	return GetField<EJson::None>(FieldName)->AsBool();
}

bool FJsonObject::TryGetBoolField(const FString& FieldName, bool& OutBool) const
{
	const TSharedPtr<FJsonValue> Field = TryGetField(FieldName);
	return Field.IsValid() && Field->TryGetBool(OutBool);
}

void FJsonObject::SetBoolField(const FString& FieldName, bool InValue)
{
	Values.Add(FieldName, MakeShared<FJsonValueBoolean>(InValue));
}

const TArray<TSharedPtr<FJsonValue>>& FJsonObject::GetArrayField(const FString& FieldName) const
{
	// The value is kept by the object, so the reference stays valid as long as the field does.
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	if (Field && Field->IsValid() && (*Field)->Type == EJson::Array)
	{
		return (*Field)->AsArray();
	}
	UE_LOG(LogJson, Warning, TEXT("Field %s was not found or is no array."), *FieldName);
	// One static array, returned by const reference, serves every failed call.
	static const TArray<TSharedPtr<FJsonValue>> EmptyArray;
	return EmptyArray;
}

// OutArray points into the stored value, so it stays valid only while that field's value lives.
bool FJsonObject::TryGetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	return Field && Field->IsValid() && (*Field)->TryGetArray(OutArray);
}

void FJsonObject::SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Array)
{
	Values.Add(FieldName, MakeShared<FJsonValueArray>(Array));
}

const TSharedPtr<FJsonObject>& FJsonObject::GetObjectField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	if (Field && Field->IsValid() && (*Field)->Type == EJson::Object)
	{
		return (*Field)->AsObject();
	}
	UE_LOG(LogJson, Warning, TEXT("Field %s was not found or is no object."), *FieldName);
	// Every failed call returns this same static pointer to one empty object, created the first
	// time it is needed.
	static const TSharedPtr<FJsonObject> EmptyObject = MakeShared<FJsonObject>();
	return EmptyObject;
}

bool FJsonObject::TryGetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>*& OutObject) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	return Field && Field->IsValid() && (*Field)->TryGetObject(OutObject);
}

// An invalid pointer becomes a JSON null, so HasField is true but HasTypedField<EJson::Object> is
// false and GetObjectField logs.
void FJsonObject::SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& JsonObject)
{
	if (JsonObject.IsValid())
	{
		Values.Add(FieldName, MakeShared<FJsonValueObject>(JsonObject));
	}
	else
	{
		Values.Add(FieldName, MakeShared<FJsonValueNull>());
	}
}

// Copies each field deeply into Dest through SetField: fields of Dest with the same name are
// replaced, and its other fields are kept. Nested objects come back here through
// FJsonValue::Duplicate. An invalid Source or Dest makes this do nothing.
void FJsonObject::Duplicate(const TSharedPtr<const FJsonObject>& Source, const TSharedPtr<FJsonObject>& Dest)
{
	if (!Source.IsValid() || !Dest.IsValid())
	{
		return;
	}
	for (const auto& Pair : Source->Values)
	{
		Dest->SetField(Pair.Key, FJsonValue::Duplicate(TSharedPtr<const FJsonValue>(Pair.Value)));
	}
}

// Only converts Source to a const pointer, so the call resolves to the overload above.
void FJsonObject::Duplicate(const TSharedPtr<FJsonObject>& Source, TSharedPtr<FJsonObject>& Dest)
{
	Duplicate(TSharedPtr<const FJsonObject>(Source), Dest);
}
