#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Texture.generated.h"

/** An image a material can sample: a texture asset, a render target, a media texture. */
UCLASS(Abstract, BlueprintType)
class ENGINE_API UTexture : public UObject
{
	GENERATED_BODY()

public:
	UTexture();

	/** The texels are in sRGB space. */
	UPROPERTY(EditAnywhere, AssetRegistrySearchable, AdvancedDisplay, Category = Texture)
	uint8 SRGB : 1;

	/** Makes the texture's resource again from its settings. */
	virtual void UpdateResource() {}
};
