#include "UnrealClient.h"
#include "Slate/SceneViewport.h"

bool FViewportClient::InputKey(const FInputKeyEventArgs& EventArgs)
{
	return InputKey(EventArgs.Viewport, EventArgs.ControllerId, EventArgs.Key, EventArgs.Event, EventArgs.AmountDepressed, EventArgs.IsGamepad());
}

FViewport::FViewport(FViewportClient* InViewportClient)
	: ViewportClient(InViewportClient)
{
}

FViewport::~FViewport()
{
}

void FViewport::Draw(bool bShouldPresent)
{
	if (ViewportClient && SizeX > 0 && SizeY > 0)
	{
		ViewportClient->Draw(this, nullptr);
	}
	++DrawCount;
}

void FViewport::Invalidate()
{
	if (ViewportClient)
	{
		ViewportClient->RedrawRequested(this);
	}
}

void FViewport::InvalidateDisplay()
{
	Invalidate();
}

void FViewport::SetFixedViewportSize(uint32 NewViewportSizeX, uint32 NewViewportSizeY)
{
	FixedViewportSizeX = NewViewportSizeX;
	FixedViewportSizeY = NewViewportSizeY;
	const FIntPoint Size = HasFixedSize() ? FIntPoint((int32)NewViewportSizeX, (int32)NewViewportSizeY) : GetStandInFreeSize();
	ResizeViewport((uint32)FMath::Max(0, Size.X), (uint32)FMath::Max(0, Size.Y));
}

void FViewport::ResizeViewport(uint32 NewSizeX, uint32 NewSizeY)
{
	if (NewSizeX == SizeX && NewSizeY == SizeY)
	{
		return;
	}
	SizeX = NewSizeX;
	SizeY = NewSizeY;
	// A resized surface starts black, as a new render target does.
	Pixels.Init(FLinearColor(0.f, 0.f, 0.f, 1.f), (int32)(SizeX * SizeY));
	Invalidate();
}

void FViewport::FillStandInPixels(const FLinearColor& Color)
{
	for (FLinearColor& Pixel : Pixels)
	{
		Pixel = Color;
	}
}

FSceneViewport::FSceneViewport(FViewportClient* InViewportClient, TSharedPtr<SViewport> InViewportWidget)
	: FViewport(InViewportClient)
	, ViewportWidget(InViewportWidget)
{
}

FSceneViewport::~FSceneViewport()
{
}

void FSceneViewport::SetViewportSize(uint32 NewViewportSizeX, uint32 NewViewportSizeY)
{
	WidgetSizeX = NewViewportSizeX;
	WidgetSizeY = NewViewportSizeY;
	if (!HasFixedSize())
	{
		ResizeViewport(NewViewportSizeX, NewViewportSizeY);
	}
}
