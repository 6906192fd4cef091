/*
 * Declares the JSON value hierarchy. FJsonValue holds the kind in Type and routes every conversion
 * through virtual TryGet* methods that fail by default; the subclasses for strings, numbers,
 * numeric text, booleans, arrays, objects and null override the conversions they allow. Integer
 * reads go through TryConvertNumber, which rounds the double and rejects out-of-range results
 * before any cast. Callers choose a kind by Type, while GetType names the kind in error messages.
 */
#pragma once

#include "CoreMinimal.h"
#include "JsonGlobals.h"
#include "Serialization/JsonTypes.h"
#include <cmath>
#include <limits>

class FJsonObject;

/** A JSON value. The As* accessors log an error and give an empty value when the value is of another kind. */
class JSON_API FJsonValue
{
public:
	double AsNumber() const;
	FString AsString() const;
	bool AsBool() const;
	const TArray<TSharedPtr<FJsonValue>>& AsArray() const;
	const TSharedPtr<FJsonObject>& AsObject() const;

	/** Numbers, numeric strings and booleans give a number. */
	virtual bool TryGetNumber(double& OutNumber) const { return false; }
	bool TryGetNumber(float& OutNumber) const;
	// These integer overloads are not virtual; each reaches the virtual double overload through
	// TryConvertNumber.
	bool TryGetNumber(int8& OutNumber) const { return TryConvertNumber(OutNumber); }
	bool TryGetNumber(int16& OutNumber) const { return TryConvertNumber(OutNumber); }
	bool TryGetNumber(int32& OutNumber) const { return TryConvertNumber(OutNumber); }
	bool TryGetNumber(int64& OutNumber) const { return TryConvertNumber(OutNumber); }
	bool TryGetNumber(uint8& OutNumber) const { return TryConvertNumber(OutNumber); }
	bool TryGetNumber(uint16& OutNumber) const { return TryConvertNumber(OutNumber); }
	bool TryGetNumber(uint32& OutNumber) const { return TryConvertNumber(OutNumber); }
	bool TryGetNumber(uint64& OutNumber) const { return TryConvertNumber(OutNumber); }
	virtual bool TryGetString(FString& OutString) const { return false; }
	virtual bool TryGetBool(bool& OutBool) const { return false; }
	virtual bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const { return false; }
	virtual bool TryGetObject(const TSharedPtr<FJsonObject>*& Object) const { return false; }

	// None counts as null as well as Null.
	bool IsNull() const { return Type == EJson::Null || Type == EJson::None; }

	// Only the specializations after the class are defined, for double, FString, bool, the array
	// and the object pointer; each forwards to its As* accessor.
	template <class T>
	T AsArgumentType() const;

	static TSharedPtr<FJsonValue> Duplicate(const TSharedPtr<const FJsonValue>& Src);
	static TSharedPtr<FJsonValue> Duplicate(const TSharedPtr<FJsonValue>& Src);
	/** Deep comparison: same kind and same content (object fields in any order). */
	static bool CompareEqual(const FJsonValue& Lhs, const FJsonValue& Rhs);
	bool operator==(const FJsonValue& Rhs) const { return CompareEqual(*this, Rhs); }
	bool operator!=(const FJsonValue& Rhs) const { return !CompareEqual(*this, Rhs); }

	// Each subclass constructor overwrites this, and FJsonValueNumberString also reports Number.
	EJson Type = EJson::None;

	virtual ~FJsonValue() {}

protected:
	// Protected, and GetType is pure virtual, so only subclasses are created.
	FJsonValue() = default;

	/** The kind's name for error messages. */
	virtual FString GetType() const = 0;
	void ErrorMessage(const FString& InType) const;

	template <typename T>
	bool TryConvertNumber(T& OutNumber) const
	{
		double Number;
		if (!TryGetNumber(Number))
		{
			return false;
		}
		// Halves round away from zero, so 2.5 reads as 3 and -2.5 as -3.
		const double Rounded = Number < 0.0 ? -std::floor(-Number + 0.5) : std::floor(Number + 0.5);
		// The bounds are powers of two, which a double holds exactly: the largest 64-bit values do not (they round
		// up to 2^63 and 2^64), and converting a value out of range is undefined. NaN fails both comparisons.
		const double Lowest = (double)std::numeric_limits<T>::lowest();
		// For uint8, digits is 8, so Beyond is 256 and Lowest is 0: 255.4 rounds to 255 and
		// passes, while 255.5 rounds to 256 and fails. For int8, digits is 7, giving the range
		// -128 to 127.
		const double Beyond = std::ldexp(1.0, std::numeric_limits<T>::digits);
		if (!(Rounded >= Lowest && Rounded < Beyond))
		{
			return false;
		}
		OutNumber = (T)Rounded;
		return true;
	}
};

template <> inline double FJsonValue::AsArgumentType<double>() const { return AsNumber(); }
template <> inline FString FJsonValue::AsArgumentType<FString>() const { return AsString(); }
template <> inline bool FJsonValue::AsArgumentType<bool>() const { return AsBool(); }
// Returns by value, so the array of pointers is copied while its elements stay shared.
template <> inline TArray<TSharedPtr<FJsonValue>> FJsonValue::AsArgumentType<TArray<TSharedPtr<FJsonValue>>>() const { return AsArray(); }
template <> inline TSharedPtr<FJsonObject> FJsonValue::AsArgumentType<TSharedPtr<FJsonObject>>() const { return AsObject(); }

class JSON_API FJsonValueString : public FJsonValue
{
public:
	FJsonValueString(const FString& InString)
		: Value(InString)
	{
		Type = EJson::String;
	}

	bool TryGetString(FString& OutString) const override;
	bool TryGetNumber(double& OutNumber) const override;
	bool TryGetBool(bool& OutBool) const override;

protected:
	FString GetType() const override { return TEXT("String"); }

	FString Value;
};

class JSON_API FJsonValueNumber : public FJsonValue
{
public:
	FJsonValueNumber(double InNumber)
		: Value(InNumber)
	{
		Type = EJson::Number;
	}

	bool TryGetNumber(double& OutNumber) const override;
	bool TryGetString(FString& OutString) const override;
	bool TryGetBool(bool& OutBool) const override;

protected:
	FString GetType() const override { return TEXT("Number"); }

	double Value;
};

/** A number kept as the text it was written with, so large integers keep every digit. */
class JSON_API FJsonValueNumberString : public FJsonValue
{
public:
	// Type is Number, so kind checks cannot tell this from FJsonValueNumber; Duplicate uses a
	// dynamic cast to keep the text.
	FJsonValueNumberString(const FString& InString)
		: Value(InString)
	{
		Type = EJson::Number;
	}

	bool TryGetNumber(double& OutNumber) const override;
	bool TryGetString(FString& OutString) const override;
	bool TryGetBool(bool& OutBool) const override;

protected:
	FString GetType() const override { return TEXT("NumberString"); }

	FString Value;
};

class JSON_API FJsonValueBoolean : public FJsonValue
{
public:
	FJsonValueBoolean(bool InBool)
		: Value(InBool)
	{
		Type = EJson::Boolean;
	}

	bool TryGetNumber(double& OutNumber) const override;
	bool TryGetString(FString& OutString) const override;
	bool TryGetBool(bool& OutBool) const override;

protected:
	FString GetType() const override { return TEXT("Boolean"); }

	bool Value;
};

class JSON_API FJsonValueArray : public FJsonValue
{
public:
	// Copies the array of pointers, so its elements are shared with the caller's array rather than
	// copied deeply.
	FJsonValueArray(const TArray<TSharedPtr<FJsonValue>>& InArray)
		: Value(InArray)
	{
		Type = EJson::Array;
	}

	bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const override;

protected:
	FString GetType() const override { return TEXT("Array"); }

	TArray<TSharedPtr<FJsonValue>> Value;
};

class JSON_API FJsonValueObject : public FJsonValue
{
public:
	// Shares the object with the caller; an invalid pointer is stored as is.
	FJsonValueObject(TSharedPtr<FJsonObject> InObject)
		: Value(InObject)
	{
		Type = EJson::Object;
	}

	bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const override;

protected:
	FString GetType() const override { return TEXT("Object"); }

	TSharedPtr<FJsonObject> Value;
};

// Overrides no TryGet*, so every conversion fails and every As* call logs an error.
class JSON_API FJsonValueNull : public FJsonValue
{
public:
	FJsonValueNull()
	{
		Type = EJson::Null;
	}

protected:
	FString GetType() const override { return TEXT("Null"); }
};
