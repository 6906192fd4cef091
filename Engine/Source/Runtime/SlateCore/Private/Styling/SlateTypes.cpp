/*
 * The default text style is one function-local static, built on first request.
 */
#include "Styling/SlateTypes.h"

const FTextBlockStyle& FTextBlockStyle::GetDefault()
{
	static const FTextBlockStyle Default;
	return Default;
}
