#pragma once

#include "CoreMinimal.h"

/** Which assets a query wants; every non-empty list must match (an asset matches a list when it matches one entry). */
struct ASSETREGISTRY_API FARFilter
{
	TArray<FName> PackageNames;
	TArray<FName> PackagePaths;
	TArray<FName> ObjectPaths;
	/** Short class names ("World"). */
	TArray<FName> ClassNames;
	/** Assets having the tag; with a value, that value (compared ignoring case). */
	TMap<FName, FString> TagsAndValues;
	TSet<FName> RecursiveClassesExclusionSet;
	bool bRecursivePaths = false;
	bool bRecursiveClasses = false;
	bool bIncludeOnlyOnDiskAssets = false;

	bool IsEmpty() const
	{
		return PackageNames.Num() == 0 && PackagePaths.Num() == 0 && ObjectPaths.Num() == 0 && ClassNames.Num() == 0 && TagsAndValues.Num() == 0;
	}
	void Clear() { *this = FARFilter(); }
};
