#pragma once

#include "CoreTypes.h"

namespace ETextComparisonLevel
{
	/** How strictly two display texts must match, from base letters only to every difference. */
	enum Type
	{
		/** The culture's default, which is Tertiary. */
		Default,
		/** Base letters only: case is ignored. */
		Primary,
		/** Base letters and accents: case is still ignored. */
		Secondary,
		/** Case matters. */
		Tertiary,
		Quaternary,
		Quinary,
	};
}
