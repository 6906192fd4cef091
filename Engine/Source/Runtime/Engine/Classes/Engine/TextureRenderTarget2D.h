#pragma once

#include "CoreMinimal.h"
#include "Engine/TextureRenderTarget.h"
#include "PixelFormat.h"
#include "Templates/UniquePtr.h"
#include "TextureRenderTarget2D.generated.h"

class FTextureRenderTarget2DResource;

/** The texel formats a render target can have. */
UENUM(BlueprintType)
enum ETextureRenderTargetFormat
{
	RTF_R8,
	RTF_RG8,
	RTF_RGBA8,
	RTF_RGBA8_SRGB,
	RTF_R16f,
	RTF_RG16f,
	RTF_RGBA16f,
	RTF_R32f,
	RTF_RG32f,
	RTF_RGBA32f,
	RTF_RGB10A2,
};

/**
 * A 2D render target. Its resource holds real pixels: cleared to ClearColor when the target gets its size (loading,
 * InitAutoFormat, UpdateResource) and holding afterwards whatever code draws into it. Nothing renders the scene
 * into it here.
 */
UCLASS(BlueprintType)
class ENGINE_API UTextureRenderTarget2D : public UTextureRenderTarget
{
	GENERATED_BODY()

public:
	UTextureRenderTarget2D();
	~UTextureRenderTarget2D() override;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = TextureRenderTarget2D, AssetRegistrySearchable)
	int32 SizeX = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = TextureRenderTarget2D, AssetRegistrySearchable)
	int32 SizeY = 0;

	/** The colour every pixel takes when the target is cleared. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = TextureRenderTarget2D)
	FLinearColor ClearColor;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = TextureRenderTarget2D, AssetRegistrySearchable)
	TEnumAsByte<ETextureRenderTargetFormat> RenderTargetFormat = RTF_RGBA16f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = TextureRenderTarget2D, AssetRegistrySearchable)
	uint8 bAutoGenerateMips : 1;

	/** Draws in linear gamma whatever the format. */
	UPROPERTY()
	uint8 bForceLinearGamma : 1;

	/** The texel format InitCustomFormat chose; PF_Unknown picks it from RenderTargetFormat. */
	EPixelFormat OverrideFormat = PF_Unknown;

	/** Gives the target a size (and a format picked for it) and clears it. */
	void InitAutoFormat(uint32 InSizeX, uint32 InSizeY);
	/** Gives the target a size and a texel format, and clears it. */
	void InitCustomFormat(uint32 InSizeX, uint32 InSizeY, EPixelFormat InOverrideFormat, bool bInForceLinearGamma);
	/** Makes the resource again; clears it to ClearColor when asked (the engine always does for a new size). */
	void UpdateResourceImmediate(bool bClearRenderTarget = true);

	void UpdateResource() override;
	FTextureRenderTargetResource* GameThread_GetRenderTargetResource() override;
	void PostLoad() override;

private:
	TUniquePtr<FTextureRenderTarget2DResource> Resource;
};
