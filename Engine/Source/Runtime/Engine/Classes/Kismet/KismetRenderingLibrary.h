#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "KismetRenderingLibrary.generated.h"

class UCanvas;
class UTextureRenderTarget2D;

/** What a begun canvas drawing needs to be ended. */
USTRUCT(BlueprintType)
struct ENGINE_API FDrawToRenderTargetContext
{
	GENERATED_BODY()

	UPROPERTY()
	UTextureRenderTarget2D* RenderTarget = nullptr;

	UPROPERTY()
	int32 DrawEventIndex = 0;
};

/** Drawing into render targets from Blueprints and code. */
UCLASS()
class ENGINE_API UKismetRenderingLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/** Sets every pixel of the target to ClearColor. */
	UFUNCTION(BlueprintCallable, Category = "Rendering", meta = (Keywords = "ClearRenderTarget", WorldContext = "WorldContextObject"))
	static void ClearRenderTarget2D(UObject* WorldContextObject, UTextureRenderTarget2D* TextureRenderTarget, FLinearColor ClearColor = FLinearColor(0.f, 0.f, 0.f, 1.f));

	/**
	 * Starts drawing into the target through a canvas. Canvas is null (with the reason in the log) without a world or
	 * a target with pixels; Size receives the target's size. End with EndDrawCanvasToRenderTarget.
	 */
	UFUNCTION(BlueprintCallable, Category = "Rendering", meta = (Keywords = "BeginDrawCanvasToRenderTarget", WorldContext = "WorldContextObject"))
	static void BeginDrawCanvasToRenderTarget(UObject* WorldContextObject, UTextureRenderTarget2D* TextureRenderTarget, UCanvas*& Canvas, FVector2D& Size, FDrawToRenderTargetContext& Context);

	UFUNCTION(BlueprintCallable, Category = "Rendering", meta = (Keywords = "EndDrawCanvasToRenderTarget", WorldContext = "WorldContextObject"))
	static void EndDrawCanvasToRenderTarget(UObject* WorldContextObject, const FDrawToRenderTargetContext& Context);
};
