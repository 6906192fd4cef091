#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"

/** Text forms of a GUID. */
enum class EGuidFormats
{
	/** 32 hexadecimal digits: "00000000000000000000000000000000". */
	Digits,
	/** "00000000-0000-0000-0000-000000000000". */
	DigitsWithHyphens,
	/** "{00000000-0000-0000-0000-000000000000}". */
	DigitsWithHyphensInBraces,
	/** "(00000000-0000-0000-0000-000000000000)". */
	DigitsWithHyphensInParentheses,
	/** "{0x00000000,0x0000,0x0000,{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00}}". */
	HexValuesInBraces,
	/** "00000000-00000000-00000000-00000000". */
	UniqueObjectGuid,
	/** 22 characters of URL-safe base64: "AQsMCQ0PAAUKCgQEBAgADQ". */
	Short,
	/** 25 characters of base 36 (0-9, A-Z): "1DPF6ARFCM4XH5RMWPU8TGR0J". */
	Base36Encoded,
};

/** A globally unique identifier: 128 bits as four 32-bit words. The all-zero GUID is the invalid one. */
struct FGuid
{
	uint32 A = 0;
	uint32 B = 0;
	uint32 C = 0;
	uint32 D = 0;

	FGuid() = default;
	FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD)
		: A(InA)
		, B(InB)
		, C(InC)
		, D(InD)
	{
	}
	/** Reads any of the text forms; text that is none of them gives the invalid GUID. */
	explicit CORE_API FGuid(const FString& InGuidStr);

	friend bool operator==(const FGuid& X, const FGuid& Y) { return ((X.A ^ Y.A) | (X.B ^ Y.B) | (X.C ^ Y.C) | (X.D ^ Y.D)) == 0; }
	friend bool operator!=(const FGuid& X, const FGuid& Y) { return ((X.A ^ Y.A) | (X.B ^ Y.B) | (X.C ^ Y.C) | (X.D ^ Y.D)) != 0; }
	friend bool operator<(const FGuid& X, const FGuid& Y)
	{
		return ((X.A < Y.A) ? true : ((X.A > Y.A) ? false : ((X.B < Y.B) ? true : ((X.B > Y.B) ? false : ((X.C < Y.C) ? true : ((X.C > Y.C) ? false : ((X.D < Y.D) ? true : ((X.D > Y.D) ? false : false))))))));
	}

	uint32& operator[](int32 Index) { return const_cast<uint32&>(static_cast<const FGuid&>(*this)[Index]); }
	const uint32& operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 4);
		switch (Index)
		{
		case 0:
			return A;
		case 1:
			return B;
		case 2:
			return C;
		default:
			return D;
		}
	}

	void Invalidate() { A = B = C = D = 0; }
	bool IsValid() const { return ((A | B | C | D) != 0); }

	/** The 32-digit form (EGuidFormats::Digits). */
	FString ToString() const { return ToString(EGuidFormats::Digits); }
	CORE_API FString ToString(EGuidFormats Format) const;

	/** A new GUID from the operating system's random source. */
	static CORE_API FGuid NewGuid();
	/** Reads any of the text forms, told apart by length and punctuation; OutGuid is left alone on failure. */
	static CORE_API bool Parse(const FString& GuidString, FGuid& OutGuid);
	/** Reads exactly the given form; OutGuid is left alone on failure. */
	static CORE_API bool ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid);

	friend FORCEINLINE uint32 GetTypeHash(const FGuid& Guid)
	{
		return HashCombine(HashCombine(Guid.A, Guid.B), HashCombine(Guid.C, Guid.D));
	}
};

CORE_API FString LexToString(const FGuid& Value);
CORE_API void LexFromString(FGuid& Result, const TCHAR* String);
