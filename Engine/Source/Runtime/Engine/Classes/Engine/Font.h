#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Font.generated.h"

/** A font asset; the stand-in draws no glyphs, so it holds only its size. */
UCLASS(BlueprintType)
class ENGINE_API UFont : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = Font)
	float LegacyFontSize = 9.f;
};
