#pragma once

#include "CoreMinimal.h"
#include <gtest/gtest.h>
#include <ostream>

// Lets GoogleTest show engine values in its failure messages instead of their bytes.

inline void PrintTo(const FString& Value, std::ostream* Out)
{
	*Out << '"' << TCHAR_TO_UTF8(*Value) << '"';
}

inline void PrintTo(const FName& Value, std::ostream* Out)
{
	*Out << TCHAR_TO_UTF8(*Value.ToString());
}

inline void PrintTo(const FText& Value, std::ostream* Out)
{
	*Out << '"' << TCHAR_TO_UTF8(*Value.ToString()) << '"';
}

template <typename ElementType, typename Allocator>
void PrintTo(const TArray<ElementType, Allocator>& Values, std::ostream* Out)
{
	*Out << '{';
	for (int32 Index = 0; Index < Values.Num(); ++Index)
	{
		if (Index > 0)
		{
			*Out << ", ";
		}
		::testing::internal::UniversalPrint(Values[Index], Out);
	}
	*Out << '}';
}
