#pragma once

#include "HAL/Platform.h"

template <typename T, typename Allocator = void>
class TArray;
/** The allocator of arrays that may hold more than 2^31 elements (images, files); a tag here. */
class FDefaultAllocator64;
template <typename T>
using TArray64 = TArray<T, FDefaultAllocator64>;
template <typename KeyType, typename ValueType, typename SetAllocator = void, typename KeyFuncs = void>
class TMap;
template <typename ElementType, typename KeyFuncs = void, typename Allocator = void>
class TSet;
template <typename T>
class TArrayView;
class FString;
class FName;
class FText;
