#include "Engine/Canvas.h"
#include "Engine/TextureRenderTarget2D.h"
#include "TextureResource.h"

namespace
{
	FLinearColor Mix(const FLinearColor& Source, const FLinearColor& Destination, EBlendMode BlendMode)
	{
		switch (BlendMode)
		{
		case BLEND_Opaque:
		case BLEND_Masked:
			return FLinearColor(Source.R, Source.G, Source.B, 1.f);
		case BLEND_Additive:
			return FLinearColor(Destination.R + Source.R * Source.A, Destination.G + Source.G * Source.A, Destination.B + Source.B * Source.A, Destination.A);
		default:
			{
				const float Keep = 1.f - Source.A;
				return FLinearColor(Source.R * Source.A + Destination.R * Keep, Source.G * Source.A + Destination.G * Keep, Source.B * Source.A + Destination.B * Keep, Source.A + Destination.A * Keep);
			}
		}
	}
}

void UCanvas::StandInBeginDraw(FTextureRenderTarget2DResource* InTarget)
{
	Target = InTarget;
	const FIntPoint Size = Target ? Target->GetSizeXY() : FIntPoint(0, 0);
	SizeX = Size.X;
	SizeY = Size.Y;
	OrgX = OrgY = 0.f;
	ClipX = (float)SizeX;
	ClipY = (float)SizeY;
}

void UCanvas::StandInEndDraw()
{
	Target = nullptr;
}

void UCanvas::K2_DrawTexture(UTexture* RenderTexture, FVector2D ScreenPosition, FVector2D ScreenSize, FVector2D CoordinatePosition, FVector2D CoordinateSize, FLinearColor RenderColor, EBlendMode BlendMode, float Rotation, FVector2D PivotPoint)
{
	if (!Target || ScreenSize.X <= 0.f || ScreenSize.Y <= 0.f)
	{
		return;
	}
	TArray<FLinearColor> Texels;
	FIntPoint TexelSize(1, 1);
	UTextureRenderTarget2D* SourceTarget = Cast<UTextureRenderTarget2D>(RenderTexture);
	FTextureRenderTargetResource* SourceResource = SourceTarget ? SourceTarget->GameThread_GetRenderTargetResource() : nullptr;
	if (SourceResource && SourceResource->ReadLinearColorPixels(Texels))
	{
		TexelSize = SourceResource->GetSizeXY();
	}
	else
	{
		Texels = {FLinearColor(1.f, 1.f, 1.f, 1.f)};
	}

	TArray<FLinearColor>& Pixels = Target->GetStandInPixels();
	const int32 MinX = FMath::Max(0, FMath::FloorToInt(OrgX + ScreenPosition.X));
	const int32 MinY = FMath::Max(0, FMath::FloorToInt(OrgY + ScreenPosition.Y));
	const int32 MaxX = FMath::Min(FMath::Min(SizeX, FMath::FloorToInt(OrgX + ClipX)), FMath::CeilToInt(OrgX + ScreenPosition.X + ScreenSize.X));
	const int32 MaxY = FMath::Min(FMath::Min(SizeY, FMath::FloorToInt(OrgY + ClipY)), FMath::CeilToInt(OrgY + ScreenPosition.Y + ScreenSize.Y));
	for (int32 Y = MinY; Y < MaxY; ++Y)
	{
		const float V = CoordinatePosition.Y + ((Y + 0.5f - OrgY - ScreenPosition.Y) / ScreenSize.Y) * CoordinateSize.Y;
		const int32 TexelY = FMath::Clamp(FMath::FloorToInt(V * TexelSize.Y), 0, TexelSize.Y - 1);
		for (int32 X = MinX; X < MaxX; ++X)
		{
			const float U = CoordinatePosition.X + ((X + 0.5f - OrgX - ScreenPosition.X) / ScreenSize.X) * CoordinateSize.X;
			const int32 TexelX = FMath::Clamp(FMath::FloorToInt(U * TexelSize.X), 0, TexelSize.X - 1);
			const FLinearColor& Texel = Texels[TexelY * TexelSize.X + TexelX];
			const FLinearColor Source(Texel.R * RenderColor.R, Texel.G * RenderColor.G, Texel.B * RenderColor.B, Texel.A * RenderColor.A);
			FLinearColor& Destination = Pixels[Y * SizeX + X];
			Destination = Mix(Source, Destination, BlendMode);
		}
	}
}
