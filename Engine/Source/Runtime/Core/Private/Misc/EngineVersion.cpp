/*
 * Holds an engine version as major, minor, patch, changelist and branch, and provides two fixed
 * process-wide values: the running version and the oldest compatible one. Every write goes through
 * Set, which turns each '+' in the branch into '/', so a stored branch never holds '+'. ToString
 * renders the fields up to a chosen component. Parse reads back
 * "major.minor.patch[-changelist[+branch]]" and touches its output only when the whole text is
 * accepted. Equality compares all five fields, branch included.
 */
#include "Misc/EngineVersion.h"

#include "Misc/CString.h"

FEngineVersion::FEngineVersion(uint16 InMajor, uint16 InMinor, uint16 InPatch, uint32 InChangelist, const FString& InBranch)
{
	Set(InMajor, InMinor, InPatch, InChangelist, InBranch);
}

// A function-local static, so it is built once on the first call and the same object is returned
// after that.
const FEngineVersion& FEngineVersion::Current()
{
	// The engine this stand-in plays: the last release of 4.27, built outside the engine's own changelists.
	static const FEngineVersion Version(4, 27, 2, 0, TEXT("++UE4+Release-4.27"));
	return Version;
}

// Same branch as Current but with patch 0, so any 4.27 patch release compares against this one
// value.
const FEngineVersion& FEngineVersion::CompatibleWith()
{
	static const FEngineVersion Version(4, 27, 0, 0, TEXT("++UE4+Release-4.27"));
	return Version;
}

void FEngineVersion::Set(uint16 InMajor, uint16 InMinor, uint16 InPatch, uint32 InChangelist, const FString& InBranch)
{
	Major = InMajor;
	Minor = InMinor;
	Patch = InPatch;
	Changelist = InChangelist;
	// Replaces every '+', so "++UE4+Release-4.27" is stored as "//UE4/Release-4.27".
	Branch = InBranch.Replace(TEXT("+"), TEXT("/"));
}

void FEngineVersion::Empty()
{
	Set(0, 0, 0, 0, FString());
}

FString FEngineVersion::ToString(EVersionComponent LastComponent) const
{
	FString Result = FString::Printf(TEXT("%u"), (uint32)Major);
	// Each step appends one more component, relying on the enum order Major < Minor < Patch <
	// Changelist < Branch; for example, Patch on the current version gives "4.27.2". The branch is
	// added only when it is non-empty.
	if (LastComponent >= EVersionComponent::Minor)
	{
		Result += FString::Printf(TEXT(".%u"), (uint32)Minor);
	}
	if (LastComponent >= EVersionComponent::Patch)
	{
		Result += FString::Printf(TEXT(".%u"), (uint32)Patch);
	}
	if (LastComponent >= EVersionComponent::Changelist)
	{
		Result += FString::Printf(TEXT("-%u"), GetChangelist());
	}
	if (LastComponent >= EVersionComponent::Branch && !Branch.IsEmpty())
	{
		Result += TEXT("+") + GetBranch();
	}
	return Result;
}

bool FEngineVersion::Parse(const FString& Text, FEngineVersion& OutVersion)
{
	// major.minor.patch[-changelist[+branch]], each number only digits and within its type.
	uint32 Numbers[4] = {0, 0, 0, 0};
	int32 Position = 0;
	const int32 Length = Text.Len();
	// Parts 0 to 2 are required and each is preceded by '.', except the first. Part 3, the
	// changelist, is optional but must follow '-', so "4.27.2+X" fails because a branch needs a
	// changelist first.
	for (int32 Part = 0; Part < 4; ++Part)
	{
		if (Part == 3)
		{
			// Text that ends right after the patch is accepted with changelist 0.
			if (Position >= Length)
			{
				break;
			}
			if (Text[Position] != '-')
			{
				return false;
			}
			++Position;
		}
		else if (Part > 0)
		{
			if (Position >= Length || Text[Position] != '.')
			{
				return false;
			}
			++Position;
		}
		const int32 Start = Position;
		uint64 Value = 0;
		// At most 10 digits are taken, so Value stays far below the uint64 limit. An 11-digit run
		// stops here and then fails on the next separator check or the '+' check.
		while (Position < Length && Text[Position] >= '0' && Text[Position] <= '9' && Position - Start < 10)
		{
			Value = Value * 10 + (Text[Position] - '0');
			++Position;
		}
		// Rejects an empty digit run, a first three part above 65535, or a changelist above
		// 0x7fffffff; for example, "4.27.70000" fails.
		if (Position == Start || Value > (Part < 3 ? 0xffffu : 0x7fffffffu))
		{
			return false;
		}
		Numbers[Part] = (uint32)Value;
	}
	FString Branch;
	// Anything left must start with '+'. The rest is taken verbatim as the branch and may be
	// empty.
	if (Position < Length)
	{
		if (Text[Position] != '+')
		{
			return false;
		}
		Branch = Text.Mid(Position + 1);
	}
	// Reached only on success, so OutVersion is unchanged after any false return.
	OutVersion.Set((uint16)Numbers[0], (uint16)Numbers[1], (uint16)Numbers[2], Numbers[3], Branch);
	return true;
}

bool FEngineVersion::operator==(const FEngineVersion& Other) const
{
	return Major == Other.Major && Minor == Other.Minor && Patch == Other.Patch && Changelist == Other.Changelist && Branch == Other.Branch;
}
