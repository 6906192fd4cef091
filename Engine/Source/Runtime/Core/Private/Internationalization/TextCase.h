#pragma once

#include "CoreTypes.h"

/**
 * Unicode case mapping for display text. FString's own case rules stay ASCII-only as the engine's are; text
 * shown to people maps every letter the C library's UTF-8 locale knows.
 */
namespace TextCase
{
	TCHAR ToUpper(TCHAR Char);
	TCHAR ToLower(TCHAR Char);
}
