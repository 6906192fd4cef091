#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/EngineVersionBase.h"

/** An engine version with the branch it was built in; Current is the running engine's. */
class CORE_API FEngineVersion : public FEngineVersionBase
{
public:
	FEngineVersion() = default;
	FEngineVersion(uint16 InMajor, uint16 InMinor, uint16 InPatch, uint32 InChangelist, const FString& InBranch);

	/** The running engine's version. */
	static const FEngineVersion& Current();
	/** The oldest version whose packages this engine reads as its own. */
	static const FEngineVersion& CompatibleWith();

	void Set(uint16 InMajor, uint16 InMinor, uint16 InPatch, uint32 InChangelist, const FString& InBranch);
	void Empty();

	/** "4.27.2-0+++UE4+Release-4.27", up to and including LastComponent ("4.27" for Minor). */
	FString ToString(EVersionComponent LastComponent = EVersionComponent::Branch) const;
	/** Reads the text ToString writes (the changelist and branch may be left out); false when it is no version. */
	static bool Parse(const FString& Text, FEngineVersion& OutVersion);

	/** The branch name with "+" for "/" as the version text carries it: "++UE4+Release-4.27". */
	FString GetBranch() const { return Branch.Replace(TEXT("/"), TEXT("+")); }
	const FString& GetBranchDescriptor() const { return Branch; }

	bool operator==(const FEngineVersion& Other) const;
	bool operator!=(const FEngineVersion& Other) const { return !(*this == Other); }

private:
	FString Branch;
};
