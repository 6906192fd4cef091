#pragma once

#include "CoreMinimal.h"

/** What every platform's HTTP support shares: text encodings for URLs. */
class HTTP_API FGenericPlatformHttp
{
public:
	/**
	 * The text as one URL component: its UTF-8 bytes, every byte but the letters, digits and "-_.~" written as "%XX".
	 */
	static FString UrlEncode(const FString& UnencodedString);
};
