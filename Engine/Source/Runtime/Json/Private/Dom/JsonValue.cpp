/*
 * Implements FJsonValue's shared accessors and each value kind's conversions. Every As* method
 * calls the matching virtual TryGet*; when the kind refuses, it logs an error naming both kinds
 * and returns a default: 0.0, an empty string, false, or a static empty array or object. The
 * subclasses decide which conversions succeed. Duplicate and CompareEqual walk arrays and objects
 * recursively, reaching nested objects through FJsonObject.
 */
#include "Dom/JsonValue.h"
#include "Dom/JsonObject.h"
#include <cstdlib>

double FJsonValue::AsNumber() const
{
	double Number = 0.0;
	if (!TryGetNumber(Number))
	{
		ErrorMessage(TEXT("Number"));
	}
	return Number;
}

FString FJsonValue::AsString() const
{
	FString String;
	if (!TryGetString(String))
	{
		ErrorMessage(TEXT("String"));
	}
	return String;
}

bool FJsonValue::AsBool() const
{
	bool Bool = false;
	if (!TryGetBool(Bool))
	{
		ErrorMessage(TEXT("Boolean"));
	}
	return Bool;
}

// On failure the reference points to a function-local static, so it stays valid after return.
const TArray<TSharedPtr<FJsonValue>>& FJsonValue::AsArray() const
{
	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	if (!TryGetArray(Array))
	{
		static const TArray<TSharedPtr<FJsonValue>> EmptyArray;
		Array = &EmptyArray;
		ErrorMessage(TEXT("Array"));
	}
	return *Array;
}

const TSharedPtr<FJsonObject>& FJsonValue::AsObject() const
{
	const TSharedPtr<FJsonObject>* Object = nullptr;
	if (!TryGetObject(Object))
	{
		static const TSharedPtr<FJsonObject> EmptyObject = MakeShared<FJsonObject>();
		Object = &EmptyObject;
		ErrorMessage(TEXT("Object"));
	}
	return *Object;
}

// Reads through the virtual double overload, so any kind that yields a double also yields a float.
bool FJsonValue::TryGetNumber(float& OutNumber) const
{
	double Number;
	if (TryGetNumber(Number))
	{
		OutNumber = (float)Number;
		return true;
	}
	return false;
}

void FJsonValue::ErrorMessage(const FString& InType) const
{
	UE_LOG(LogJson, Error, TEXT("Json Value of type '%s' used as a '%s'."), *GetType(), *InType);
}

TSharedPtr<FJsonValue> FJsonValue::Duplicate(const TSharedPtr<FJsonValue>& Src)
{
	return Duplicate(TSharedPtr<const FJsonValue>(Src));
}

// Builds a fresh value of the same kind. An invalid Src gives an invalid pointer, and Null or None
// becomes a new FJsonValueNull. Arrays and objects are copied element by element, so the copy
// shares no nested value with Src.
TSharedPtr<FJsonValue> FJsonValue::Duplicate(const TSharedPtr<const FJsonValue>& Src)
{
	if (!Src.IsValid())
	{
		return TSharedPtr<FJsonValue>();
	}
	switch (Src->Type)
	{
		case EJson::String: return MakeShared<FJsonValueString>(Src->AsString());
		case EJson::Number:
		{
			// A number kept as text stays text, so its digits survive the copy.
			if (const FJsonValueNumberString* NumberString = dynamic_cast<const FJsonValueNumberString*>(Src.Get()))
			{
				return MakeShared<FJsonValueNumberString>(NumberString->AsString());
			}
			// A plain FJsonValueNumber always succeeds here.
			double Number = 0.0;
			Src->TryGetNumber(Number);
			return MakeShared<FJsonValueNumber>(Number);
		}
		case EJson::Boolean: return MakeShared<FJsonValueBoolean>(Src->AsBool());
		case EJson::Array:
		{
			TArray<TSharedPtr<FJsonValue>> Elements;
			for (const TSharedPtr<FJsonValue>& Element : Src->AsArray())
			{
				Elements.Add(Duplicate(Element));
			}
			return MakeShared<FJsonValueArray>(Elements);
		}
		case EJson::Object:
		{
			TSharedPtr<FJsonObject> Copy = MakeShared<FJsonObject>();
			FJsonObject::Duplicate(TSharedPtr<const FJsonObject>(Src->AsObject()), Copy);
			return MakeShared<FJsonValueObject>(Copy);
		}
		default: return MakeShared<FJsonValueNull>();
	}
}

// Kinds must match first, so the string "1" never equals the number 1. An FJsonValueNumberString
// "1.0" equals an FJsonValueNumber 1, because both are EJson::Number and compare as doubles.
// Arrays compare in order; objects need the same field count and each field of Lhs found in Rhs.
bool FJsonValue::CompareEqual(const FJsonValue& Lhs, const FJsonValue& Rhs)
{
	if (Lhs.Type != Rhs.Type)
	{
		return false;
	}
	switch (Lhs.Type)
	{
		case EJson::None:
		case EJson::Null: return true;
		case EJson::String: return Lhs.AsString().Equals(Rhs.AsString(), ESearchCase::CaseSensitive);
		case EJson::Number: return Lhs.AsNumber() == Rhs.AsNumber();
		case EJson::Boolean: return Lhs.AsBool() == Rhs.AsBool();
		case EJson::Array:
		{
			const TArray<TSharedPtr<FJsonValue>>& A = Lhs.AsArray();
			const TArray<TSharedPtr<FJsonValue>>& B = Rhs.AsArray();
			if (A.Num() != B.Num())
			{
				return false;
			}
			for (int32 Index = 0; Index < A.Num(); ++Index)
			{
				// An invalid element equals only another invalid element at the same index.
				if (A[Index].IsValid() != B[Index].IsValid() || (A[Index].IsValid() && !CompareEqual(*A[Index], *B[Index])))
				{
					return false;
				}
			}
			return true;
		}
		case EJson::Object:
		{
			const TSharedPtr<FJsonObject>& A = Lhs.AsObject();
			const TSharedPtr<FJsonObject>& B = Rhs.AsObject();
			if (A.IsValid() != B.IsValid())
			{
				return false;
			}
			if (!A.IsValid())
			{
				return true;
			}
			if (A->Values.Num() != B->Values.Num())
			{
				return false;
			}
			for (const auto& Pair : A->Values)
			{
				const TSharedPtr<FJsonValue>* Other = B->Values.Find(Pair.Key);
				if (!Other || Pair.Value.IsValid() != Other->IsValid() || (Pair.Value.IsValid() && !CompareEqual(*Pair.Value, **Other)))
				{
					return false;
				}
			}
			return true;
		}
	}
	return false;
}

bool FJsonValueString::TryGetString(FString& OutString) const
{
	OutString = Value;
	return true;
}

// IsNumeric turns away text such as "12abc", so strtod only parses checked strings; "12.5" gives
// 12.5.
bool FJsonValueString::TryGetNumber(double& OutNumber) const
{
	if (Value.IsNumeric())
	{
		OutNumber = std::strtod(TCHAR_TO_UTF8(*Value), nullptr);
		return true;
	}
	return false;
}

// Always succeeds, since any text converts through ToBool.
bool FJsonValueString::TryGetBool(bool& OutBool) const
{
	OutBool = Value.ToBool();
	return true;
}

bool FJsonValueNumber::TryGetNumber(double& OutNumber) const
{
	OutNumber = Value;
	return true;
}

bool FJsonValueNumber::TryGetString(FString& OutString) const
{
	OutString = FString::SanitizeFloat(Value, 0);
	return true;
}

bool FJsonValueNumber::TryGetBool(bool& OutBool) const
{
	OutBool = Value != 0.0;
	return true;
}

bool FJsonValueNumberString::TryGetNumber(double& OutNumber) const
{
	if (Value.IsNumeric())
	{
		OutNumber = std::strtod(TCHAR_TO_UTF8(*Value), nullptr);
		return true;
	}
	return false;
}

bool FJsonValueNumberString::TryGetString(FString& OutString) const
{
	OutString = Value;
	return true;
}

// Numeric text is tested against zero, so "0.0" is false; other text falls back to ToBool, so this
// never fails.
bool FJsonValueNumberString::TryGetBool(bool& OutBool) const
{
	double Number = 0.0;
	if (TryGetNumber(Number))
	{
		OutBool = Number != 0.0;
		return true;
	}
	OutBool = Value.ToBool();
	return true;
}

bool FJsonValueBoolean::TryGetNumber(double& OutNumber) const
{
	OutNumber = Value ? 1.0 : 0.0;
	return true;
}

bool FJsonValueBoolean::TryGetString(FString& OutString) const
{
	OutString = Value ? TEXT("true") : TEXT("false");
	return true;
}

bool FJsonValueBoolean::TryGetBool(bool& OutBool) const
{
	OutBool = Value;
	return true;
}

// The pointer is to this value's own array and is valid only while this value lives.
bool FJsonValueArray::TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	OutArray = &Value;
	return true;
}

bool FJsonValueObject::TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const
{
	OutObject = &Value;
	return true;
}
