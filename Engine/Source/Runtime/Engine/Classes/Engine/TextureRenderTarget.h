#pragma once

#include "CoreMinimal.h"
#include "Engine/Texture.h"
#include "TextureRenderTarget.generated.h"

class FTextureRenderTargetResource;

/** A texture that can be drawn into. */
UCLASS(Abstract)
class ENGINE_API UTextureRenderTarget : public UTexture
{
	GENERATED_BODY()

public:
	/** Gamma the target is drawn in; 0 uses the engine's. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = RenderTarget)
	float TargetGamma = 0.f;

	/** The resource to read and draw through on the game thread; null until the target has a size. */
	virtual FTextureRenderTargetResource* GameThread_GetRenderTargetResource() { return nullptr; }
};
