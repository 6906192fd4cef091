/*
 * Declares the Blueprint enum of source-control providers; Perforce is its only value.
 */
#pragma once

#include "CoreMinimal.h"
#include "NorvoSourceControlProviderProtocol.generated.h"

UENUM(BlueprintType)
enum class ENorvoSourceControlProviderProtocol : uint8
{
	ZVP_Perforce = 0 UMETA(DisplayName = "Perforce"),
};
