#pragma once

#include "HAL/Platform.h"

template <typename T, typename Allocator = void>
class TArray;
template <typename KeyType, typename ValueType, typename SetAllocator = void, typename KeyFuncs = void>
class TMap;
template <typename ElementType, typename KeyFuncs = void, typename Allocator = void>
class TSet;
template <typename T>
class TArrayView;
class FString;
class FName;
class FText;
