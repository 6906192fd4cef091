#pragma once

#include "CoreMinimal.h"

/** The default names the stage manager proposes for new poses. */
namespace NorvoStageNames
{
	/** "Stage" first. */
	extern const TCHAR* const DefaultName;

	/**
	 * The name after LastName: "Stage" with none (or after "Zero"); otherwise the part before the last "-" with the
	 * number after it counted up ("Set-9" gives "Set-10", "Set-x" gives "Set-1"), or LastName with "-1" when it has
	 * no "-". The number is read as the C library's atoi reads it, but counted exactly however many digits it has.
	 */
	FString NextDefaultName(const FString* LastName);

	/** The decimal text of the number Text starts with (atoi's reading, 0 without digits) plus one. */
	FString IncrementLeadingInteger(const FString& Text);
}
