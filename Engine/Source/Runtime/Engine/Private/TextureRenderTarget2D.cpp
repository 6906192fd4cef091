#include "Engine/TextureRenderTarget2D.h"
#include "EngineLogs.h"
#include "TextureResource.h"

UTextureRenderTarget2D::UTextureRenderTarget2D()
	: ClearColor(0.f, 1.f, 0.f, 1.f)
{
	bAutoGenerateMips = 0;
	bForceLinearGamma = 0;
	SRGB = 0;
}

UTextureRenderTarget2D::~UTextureRenderTarget2D() = default;

void UTextureRenderTarget2D::InitAutoFormat(uint32 InSizeX, uint32 InSizeY)
{
	SizeX = (int32)InSizeX;
	SizeY = (int32)InSizeY;
	UpdateResourceImmediate(true);
}

void UTextureRenderTarget2D::InitCustomFormat(uint32 InSizeX, uint32 InSizeY, EPixelFormat InOverrideFormat, bool bInForceLinearGamma)
{
	OverrideFormat = InOverrideFormat;
	bForceLinearGamma = bInForceLinearGamma ? 1 : 0;
	InitAutoFormat(InSizeX, InSizeY);
}

void UTextureRenderTarget2D::UpdateResource()
{
	UpdateResourceImmediate(true);
}

void UTextureRenderTarget2D::UpdateResourceImmediate(bool bClearRenderTarget)
{
	// A target is at most 16k on a side in the engine; a larger or negative size from a package gets no pixels.
	constexpr int32 MaxSize = 16384;
	if (SizeX <= 0 || SizeY <= 0 || SizeX > MaxSize || SizeY > MaxSize)
	{
		UE_CLOG(SizeX != 0 || SizeY != 0, LogEngine, Warning, TEXT("Render target %s has no usable size (%d x %d)."), *GetPathName(), SizeX, SizeY);
		Resource.Reset();
		return;
	}
	if (!Resource.IsValid() || Resource->GetSizeXY() != FIntPoint(SizeX, SizeY))
	{
		Resource = MakeUnique<FTextureRenderTarget2DResource>(SizeX, SizeY, ClearColor);
	}
	else if (bClearRenderTarget)
	{
		Resource->ClearPixels(ClearColor);
	}
}

FTextureRenderTargetResource* UTextureRenderTarget2D::GameThread_GetRenderTargetResource()
{
	return Resource.Get();
}

void UTextureRenderTarget2D::PostLoad()
{
	Super::PostLoad();
	UpdateResourceImmediate(true);
}

FTextureRenderTarget2DResource::FTextureRenderTarget2DResource(int32 InSizeX, int32 InSizeY, const FLinearColor& InClearColor)
	: SizeX(InSizeX)
	, SizeY(InSizeY)
	, PendingColor(InClearColor)
{
}

void FTextureRenderTarget2DResource::MakePixels() const
{
	if (!bPixelsMade)
	{
		Pixels.Init(PendingColor, SizeX * SizeY);
		bPixelsMade = true;
	}
}

void FTextureRenderTarget2DResource::ClearPixels(const FLinearColor& Color)
{
	if (!bPixelsMade)
	{
		PendingColor = Color;
		return;
	}
	for (FLinearColor& Pixel : Pixels)
	{
		Pixel = Color;
	}
}

bool FTextureRenderTarget2DResource::WritePixel(int32 X, int32 Y, const FLinearColor& Color)
{
	if (X < 0 || Y < 0 || X >= SizeX || Y >= SizeY)
	{
		return false;
	}
	MakePixels();
	Pixels[Y * SizeX + X] = Color;
	return true;
}

TArray<FLinearColor>& FTextureRenderTarget2DResource::GetStandInPixels()
{
	MakePixels();
	return Pixels;
}

const TArray<FLinearColor>& FTextureRenderTarget2DResource::GetPixels() const
{
	MakePixels();
	return Pixels;
}

namespace
{
	/** The rectangle asked for, clipped to the image; the whole image for an empty one. */
	bool ClipRect(const FIntRect& InRect, FIntPoint Size, FIntRect& OutRect)
	{
		OutRect = (InRect.Width() <= 0 || InRect.Height() <= 0) ? FIntRect(0, 0, Size.X, Size.Y) : InRect;
		OutRect.Min.X = FMath::Clamp(OutRect.Min.X, 0, Size.X);
		OutRect.Min.Y = FMath::Clamp(OutRect.Min.Y, 0, Size.Y);
		OutRect.Max.X = FMath::Clamp(OutRect.Max.X, 0, Size.X);
		OutRect.Max.Y = FMath::Clamp(OutRect.Max.Y, 0, Size.Y);
		return OutRect.Width() > 0 && OutRect.Height() > 0;
	}
}

bool FRenderTarget::ReadLinearColorPixels(TArray<FLinearColor>& OutImageData, FReadSurfaceDataFlags InFlags, FIntRect InRect)
{
	OutImageData.Reset();
	const FIntPoint Size = GetSizeXY();
	FIntRect Rect;
	if (!ClipRect(InRect, Size, Rect))
	{
		return false;
	}
	const TArray<FLinearColor>& Pixels = GetPixels();
	OutImageData.Reserve(Rect.Width() * Rect.Height());
	for (int32 Y = Rect.Min.Y; Y < Rect.Max.Y; ++Y)
	{
		for (int32 X = Rect.Min.X; X < Rect.Max.X; ++X)
		{
			OutImageData.Add(Pixels[Y * Size.X + X]);
		}
	}
	return true;
}

bool FRenderTarget::ReadPixels(TArray<FColor>& OutImageData, FReadSurfaceDataFlags InFlags, FIntRect InRect)
{
	OutImageData.Reset();
	TArray<FLinearColor> Linear;
	if (!ReadLinearColorPixels(Linear, InFlags, InRect))
	{
		return false;
	}
	OutImageData.Reserve(Linear.Num());
	for (const FLinearColor& Pixel : Linear)
	{
		OutImageData.Add(Pixel.ToFColor(InFlags.GetLinearToGamma()));
	}
	return true;
}
