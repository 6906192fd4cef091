#include "Kismet/KismetRenderingLibrary.h"
#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "TextureResource.h"
#include "UObject/Package.h"

namespace
{
	FTextureRenderTarget2DResource* PixelsOf(UTextureRenderTarget2D* Target)
	{
		// A 2D render target's resource is always the 2D kind.
		return Target ? static_cast<FTextureRenderTarget2DResource*>(Target->GameThread_GetRenderTargetResource()) : nullptr;
	}
}

void UKismetRenderingLibrary::ClearRenderTarget2D(UObject* WorldContextObject, UTextureRenderTarget2D* TextureRenderTarget, FLinearColor ClearColor)
{
	if (FTextureRenderTarget2DResource* Resource = PixelsOf(TextureRenderTarget))
	{
		Resource->ClearPixels(ClearColor);
	}
}

void UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(UObject* WorldContextObject, UTextureRenderTarget2D* TextureRenderTarget, UCanvas*& Canvas, FVector2D& Size, FDrawToRenderTargetContext& Context)
{
	Canvas = nullptr;
	Size = FVector2D(0.f, 0.f);
	Context = FDrawToRenderTargetContext();
	UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull) : nullptr;
	FTextureRenderTarget2DResource* Resource = PixelsOf(TextureRenderTarget);
	if (!World || !Resource)
	{
		UE_LOG(LogEngine, Warning, TEXT("BeginDrawCanvasToRenderTarget: a world and a render target with a size are needed."));
		return;
	}
	if (!World->CanvasForDrawMaterialToRenderTarget)
	{
		World->CanvasForDrawMaterialToRenderTarget = NewObject<UCanvas>(GetTransientPackage());
	}
	Canvas = World->CanvasForDrawMaterialToRenderTarget;
	Canvas->StandInBeginDraw(Resource);
	Size = FVector2D((float)TextureRenderTarget->SizeX, (float)TextureRenderTarget->SizeY);
	Context.RenderTarget = TextureRenderTarget;
}

void UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(UObject* WorldContextObject, const FDrawToRenderTargetContext& Context)
{
	UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull) : nullptr;
	if (World && World->CanvasForDrawMaterialToRenderTarget)
	{
		World->CanvasForDrawMaterialToRenderTarget->StandInEndDraw();
	}
}
