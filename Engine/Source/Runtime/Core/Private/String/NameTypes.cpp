/*
 * Interns names in one process-wide table guarded by a mutex. Each FName keeps two indices into
 * the table's spellings: ComparisonIndex is shared by every spelling that lower-cases alike, and
 * DisplayIndex belongs to the exact spelling. Equality uses the first index and ToString uses the
 * second.
 */
#include "UObject/NameTypes.h"
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
	// Uses the ASCII-only ToLower, so table keys agree with Stricmp.
	std::u16string Lowered(const TCHAR* Text)
	{
		std::u16string Result;
		for (; *Text; ++Text)
		{
			Result.push_back(FChar::ToLower(*Text));
		}
		return Result;
	}

	/** The process-wide name table: one entry per exact spelling and one comparison entry per lower-cased text. */
	struct FNameTable
	{
		std::mutex Mutex;
		// Entries are only ever appended, so an index taken once stays valid.
		std::vector<FString> Spellings;
		std::unordered_map<std::u16string, uint32> SpellingIndices;
		std::unordered_map<std::u16string, uint32> ComparisonIndices;

		FNameTable()
		{
			// The built-in names take the indices their EName values give them.
			for (const char16_t* BuiltIn : {u"None", u"Stream", u"DGram"})
			{
				const uint32 Index = (uint32)Spellings.size();
				Spellings.push_back(FString(BuiltIn));
				SpellingIndices[BuiltIn] = Index;
				ComparisonIndices[Lowered(BuiltIn)] = Index;
			}
		}

		static FNameTable& Get()
		{
			// Allocated once and never deleted, so the table outlives every static destructor that
			// might still read names.
			static FNameTable* Table = new FNameTable();
			return *Table;
		}
	};

	std::atomic<int32> OverlongNames {0};
}

int32 FName::GetOverlongNameCount()
{
	return OverlongNames.load();
}

FName::FName(const TCHAR* Name, EFindName FindType)
	: FName()
{
	if (!Name || !*Name)
	{
		return;
	}
	// An overlong name is still interned in full; it is only counted.
	if (FCString::Strlen(Name) >= NAME_SIZE)
	{
		++OverlongNames;
	}
	FNameTable& Table = FNameTable::Get();
	const std::u16string Key = Lowered(Name);
	std::lock_guard<std::mutex> Lock(Table.Mutex);
	auto Comparison = Table.ComparisonIndices.find(Key);
	if (Comparison == Table.ComparisonIndices.end())
	{
		// With FNAME_Find, an unknown name leaves the object as FName() built it.
		if (FindType == FNAME_Find)
		{
			return;
		}
		const uint32 NewIndex = (uint32)Table.Spellings.size();
		Table.Spellings.push_back(FString(Name));
		Table.SpellingIndices[std::u16string(Name)] = NewIndex;
		// The first spelling seen becomes the comparison entry. Interning "Foo" and then "FOO"
		// gives both names ComparisonIndex 3, since built-ins use 0 to 2, while their DisplayIndex
		// values are 3 and 4.
		Comparison = Table.ComparisonIndices.emplace(Key, NewIndex).first;
	}
	ComparisonIndex = Comparison->second;
	auto Spelling = Table.SpellingIndices.find(std::u16string(Name));
	if (Spelling == Table.SpellingIndices.end())
	{
		const uint32 NewIndex = (uint32)Table.Spellings.size();
		Table.Spellings.push_back(FString(Name));
		Spelling = Table.SpellingIndices.emplace(std::u16string(Name), NewIndex).first;
	}
	DisplayIndex = Spelling->second;
}

FName::FName(const ANSICHAR* Name, EFindName FindType)
	: FName(*FString(Name), FindType)
{
}

FString FName::ToString() const
{
	FNameTable& Table = FNameTable::Get();
	std::lock_guard<std::mutex> Lock(Table.Mutex);
	return Table.Spellings[DisplayIndex];
}

int32 FName::Compare(const FName& Other) const
{
	if (ComparisonIndex == Other.ComparisonIndex)
	{
		return 0;
	}
	// Different comparison indices still need an order, so the texts are compared
	// case-insensitively.
	return FCString::Stricmp(*ToString(), *Other.ToString());
}

bool FName::operator==(const TCHAR* Other) const
{
	// A null Other is treated as an empty string.
	return FCString::Stricmp(*ToString(), Other ? Other : TEXT("")) == 0 || (IsNone() && (!Other || !*Other));
}

FString LexToString(const FName& Name)
{
	return Name.ToString();
}

void LexFromString(FName& OutValue, const TCHAR* Buffer)
{
	OutValue = FName(Buffer);
}
