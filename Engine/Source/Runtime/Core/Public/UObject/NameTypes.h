#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"

/** Names the engine has built in; each value is its name's index in the name table (see NameTypes.cpp). */
enum EName
{
	NAME_None = 0,
	NAME_Stream = 1,
	NAME_DGram = 2,
};

/** Characters an object's name cannot hold. */
#define INVALID_OBJECTNAME_CHARACTERS TEXT("\"' ,/.:|&!~\n\r\t@#(){}[]=;^%$`")

/** Characters a long package name cannot hold ("/" separates its folders). */
#define INVALID_LONGPACKAGE_CHARACTERS TEXT("\\:*?\"<>|' ,.&!~\n\r\t@#")

/** The longest a name may be, its terminating zero included: the engine stops on a longer one. */
enum
{
	NAME_SIZE = 1024
};

enum EFindName
{
	FNAME_Find,
	FNAME_Add,
};

/**
 * Interned name. Two names are equal when their texts match ignoring case; each name still prints with the
 * case it was first made with in its own spelling, as the editor's case-preserving names do.
 */
class CORE_API FName
{
public:
	FName()
		: ComparisonIndex(0)
		, DisplayIndex(0)
	{
	}
	FName(EName InName)
		: ComparisonIndex((uint32)InName)
		, DisplayIndex((uint32)InName)
	{
	}
	FName(const TCHAR* Name, EFindName FindType = FNAME_Add);
	FName(const ANSICHAR* Name, EFindName FindType = FNAME_Add);
	FName(const FString& Name, EFindName FindType = FNAME_Add)
		: FName(*Name, FindType)
	{
	}

	FString ToString() const;
	void ToString(FString& Out) const { Out = ToString(); }
	void AppendString(FString& Out) const { Out += ToString(); }
	FString GetPlainNameString() const { return ToString(); }
	bool IsNone() const { return ComparisonIndex == 0; }
	bool IsValid() const { return true; }
	bool IsEqual(const FName& Other) const { return ComparisonIndex == Other.ComparisonIndex; }
	int32 Compare(const FName& Other) const;
	bool LexicalLess(const FName& Other) const { return Compare(Other) < 0; }
	uint32 GetComparisonIndex() const { return ComparisonIndex; }
	uint32 GetDisplayIndex() const { return DisplayIndex; }
	int32 GetNumber() const { return 0; }

	/**
	 * How many names of NAME_SIZE characters or more were asked for. The engine stops the process on such a name; the
	 * stand-in keeps it and counts it, so tests and fuzz targets find who made one.
	 */
	STANDIN_TEST_HOOK static int32 GetOverlongNameCount();

	bool operator==(const FName& Other) const { return ComparisonIndex == Other.ComparisonIndex; }
	bool operator!=(const FName& Other) const { return ComparisonIndex != Other.ComparisonIndex; }
	bool operator==(EName InName) const { return ComparisonIndex == (uint32)InName; }
	bool operator!=(EName InName) const { return ComparisonIndex != (uint32)InName; }
	bool operator==(const TCHAR* Other) const;
	bool operator!=(const TCHAR* Other) const { return !(*this == Other); }
	/** Fast ordering by index; use LexicalLess for alphabetical order. */
	bool FastLess(const FName& Other) const { return ComparisonIndex < Other.ComparisonIndex; }

private:
	uint32 ComparisonIndex;
	uint32 DisplayIndex;
};

FORCEINLINE uint32 GetTypeHash(const FName& Name)
{
	return Name.GetComparisonIndex();
}

FORCEINLINE bool operator<(const FName& A, const FName& B)
{
	return A.LexicalLess(B);
}

CORE_API FString LexToString(const FName& Name);
CORE_API void LexFromString(FName& OutValue, const TCHAR* Buffer);
