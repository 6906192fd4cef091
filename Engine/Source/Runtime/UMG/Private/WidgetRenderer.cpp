/*
 * The renderer counts live instances in a file-scope counter. DrawWidget makes a new transient
 * render target of the rounded draw size with a transparent clear colour. Only a widget that is an
 * SObjectWidget with a live user widget has its target's pixels cleared to that widget's
 * ColorAndOpacity.
 */
#include "Slate/WidgetRenderer.h"
#include "Blueprint/UserWidget.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Slate/SObjectWidget.h"
#include "TextureResource.h"
#include "UObject/Package.h"

namespace
{
	// The constructor raises this count and the destructor lowers it, so it equals the number of
	// renderers alive.
	int32 GLiveRenderers = 0;

	/** The colour the stand-in paints a widget with: a user widget's tint, else nothing. */
	bool GetPaintColor(const TSharedRef<SWidget>& Widget, FLinearColor& OutColor)
	{
		// The type name is the only check made before the static_cast below.
		if (Widget->GetType() != FName(TEXT("SObjectWidget")))
		{
			return false;
		}
		const UUserWidget* Object = static_cast<const SObjectWidget&>(Widget.Get()).GetWidgetObject();
		if (!Object)
		{
			return false;
		}
		// A user widget's default ColorAndOpacity is opaque white.
		OutColor = Object->ColorAndOpacity;
		return true;
	}
}

FWidgetRenderer::FWidgetRenderer(bool bUseGammaCorrection, bool bInClearTarget)
	: bUseGammaSpace(bUseGammaCorrection)
	, bClearTarget(bInClearTarget)
{
	++GLiveRenderers;
}

FWidgetRenderer::~FWidgetRenderer()
{
	--GLiveRenderers;
}

int32 FWidgetRenderer::GetStandInLiveRenderers()
{
	return GLiveRenderers;
}

UTextureRenderTarget2D* FWidgetRenderer::DrawWidget(const TSharedRef<SWidget>& Widget, FVector2D DrawSize)
{
	// Each side is rounded: 99.6 becomes 100, while 0.4 becomes 0 and returns null.
	const int32 Width = FMath::RoundToInt(DrawSize.X);
	const int32 Height = FMath::RoundToInt(DrawSize.Y);
	if (Width <= 0 || Height <= 0)
	{
		return nullptr;
	}
	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>(GetTransientPackage());
	Target->ClearColor = FLinearColor(0.f, 0.f, 0.f, 0.f);
	// The last argument forces linear gamma unless the renderer was made to use gamma space.
	Target->InitCustomFormat((uint32)Width, (uint32)Height, PF_B8G8R8A8, !bUseGammaSpace);
	FTextureRenderTarget2DResource* Resource = static_cast<FTextureRenderTarget2DResource*>(Target->GameThread_GetRenderTargetResource());
	FLinearColor Paint;
	// With no resource, or with a widget that is not a live user widget, no pixels are cleared
	// with a paint colour.
	if (Resource && GetPaintColor(Widget, Paint))
	{
		Resource->ClearPixels(Paint);
	}
	return Target;
}
