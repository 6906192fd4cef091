/*
 * Checks container and string behaviour that other code relies on. It covers removing every match,
 * adding an element taken from the same array, sorting arrays of pointers by the pointed-to value,
 * stable sorting with a predicate, case-insensitive FString keys in maps and sets, and references
 * returned by the _GetRef additions.
 */
#include "CoreMinimal.h"
#include <gtest/gtest.h>

TEST(Containers, ArrayAddRemoveAndSortPointersByValue)
{
	TArray<int32> Numbers = {5, 3, 9, 3};
	// Remove deletes every equal element and returns the count: {5,3,9,3} becomes {5,9} and
	// returns 2.
	EXPECT_EQ(Numbers.Remove(3), 2);
	Numbers.Insert(1, 0);
	Numbers.Add(Numbers[0]); // adding an element of itself must survive the growth
	ASSERT_EQ(Numbers.Num(), 4);
	EXPECT_EQ(Numbers, (TArray<int32>{1, 5, 9, 1}));

	int32 A = 3, B = 1, C = 2;
	TArray<int32*> Pointers = {&A, &B, &C};
	// Sorting pointers compares the values they point to, not addresses: A=3, B=1, C=2 sort to B,
	// C, A.
	Pointers.Sort();
	EXPECT_EQ(*Pointers[0], 1);
	EXPECT_EQ(*Pointers[2], 3);
}

TEST(Containers, ArrayOfValuesSortsWithAPredicateAndStableSortKeepsEqualsInOrder)
{
	struct FEntry
	{
		int32 Order;
		const TCHAR* Name;
	};
	const auto ByOrder = [](const FEntry& X, const FEntry& Y) { return X.Order < Y.Order; };

	TArray<FEntry> Entries = {{2, TEXT("b")}, {1, TEXT("a")}, {2, TEXT("c")}, {0, TEXT("z")}, {2, TEXT("d")}};
	// The three entries with Order 2 keep their b, c, d order.
	Entries.StableSort(ByOrder);
	TArray<FString> Names;
	for (const FEntry& Entry : Entries)
	{
		Names.Add(Entry.Name);
	}
	EXPECT_EQ(Names, (TArray<FString>{TEXT("z"), TEXT("a"), TEXT("b"), TEXT("c"), TEXT("d")}));

	TArray<int32> Numbers = {4, 8, 1};
	Numbers.Sort([](int32 X, int32 Y) { return X > Y; });
	EXPECT_EQ(Numbers, (TArray<int32>{8, 4, 1}));

	FEntry Late{5, TEXT("late")};
	FEntry Early{3, TEXT("early")};
	TArray<FEntry*> Pointers = {&Late, &Early};
	// The predicate takes references even for an array of pointers, so Early (3) comes before Late
	// (5).
	Pointers.Sort(ByOrder);
	EXPECT_EQ(Pointers[0], &Early);
}

TEST(Containers, MapKeepsInsertionOrderAndIgnoresCaseOfStringKeys)
{
	TMap<FString, int32> Map;
	Map.Add(TEXT("Zulu"), 1);
	Map.Add(TEXT("alpha"), 2);
	Map.Add(TEXT("Mike"), 3);
	// ALPHA matches alpha, so the value becomes 4 while the key keeps its first spelling and
	// place.
	Map.Add(TEXT("ALPHA"), 4);
	ASSERT_EQ(Map.Num(), 3);
	EXPECT_EQ(Map.FindRef(TEXT("Alpha")), 4);
	TArray<FString> Keys;
	Map.GetKeys(Keys);
	EXPECT_EQ(Keys[0], TEXT("Zulu"));
	EXPECT_EQ(Keys[1], TEXT("alpha"));
	EXPECT_EQ(Keys[2], TEXT("Mike"));
	Map.Remove(TEXT("zulu"));
	EXPECT_FALSE(Map.Contains(TEXT("Zulu")));
	EXPECT_EQ(*Map.Find(TEXT("mike")), 3);
}

TEST(Containers, StringAndNameCaseRules)
{
	// FString's == ignores case, but Equals is case-sensitive unless told otherwise.
	EXPECT_TRUE(FString(TEXT("Hello")) == TEXT("hELLO"));
	EXPECT_FALSE(FString(TEXT("Hello")).Equals(TEXT("hello")));
	EXPECT_TRUE(FString(TEXT("Hello")).Equals(TEXT("hello"), ESearchCase::IgnoreCase));
	EXPECT_EQ(FName(TEXT("Camera")), FName(TEXT("CAMERA")));
	EXPECT_EQ(FName(TEXT("Camera")).ToString(), TEXT("Camera"));
	EXPECT_TRUE(FName(TEXT("None")).IsNone());
	TSet<FString> Set = {TEXT("a"), TEXT("A"), TEXT("b")};
	EXPECT_EQ(Set.Num(), 2);
}

TEST(Containers, GetRefAdditionsSurviveGrowth)
{
	TArray<FString> Strings;
	for (int32 i = 0; i < 100; ++i)
	{
		// Each pass adds two strings, so value i sits at index 2*i and its "x" at 2*i+1: "99!" at
		// 198, "x" at 199.
		FString& Added = Strings.Emplace_GetRef(FString::FromInt(i));
		Added += TEXT("!");
		Strings.AddDefaulted_GetRef() = TEXT("x");
	}
	EXPECT_EQ(Strings[0], TEXT("0!"));
	EXPECT_EQ(Strings[198], TEXT("99!"));
	EXPECT_EQ(Strings[199], TEXT("x"));
}
