#pragma once

#include "CoreTypes.h"

/** The parts of an engine version, in the order they are written. */
enum class EVersionComponent
{
	Major,
	Minor,
	Patch,
	Changelist,
	Branch,
};

/** An engine version's numbers: major.minor.patch and the changelist it was built from. */
class CORE_API FEngineVersionBase
{
public:
	FEngineVersionBase() = default;
	FEngineVersionBase(uint16 InMajor, uint16 InMinor, uint16 InPatch = 0, uint32 InChangelist = 0)
		: Major(InMajor), Minor(InMinor), Patch(InPatch), Changelist(InChangelist)
	{
	}

	uint16 GetMajor() const { return Major; }
	uint16 GetMinor() const { return Minor; }
	uint16 GetPatch() const { return Patch; }
	uint32 GetChangelist() const { return Changelist & 0x7fffffffu; }
	bool IsPromotedBuild() const { return GetChangelist() != 0; }
	bool IsEmpty() const { return Major == 0 && Minor == 0 && Patch == 0; }

protected:
	uint16 Major = 0;
	uint16 Minor = 0;
	uint16 Patch = 0;
	uint32 Changelist = 0;
};
