#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Math/IntPoint.h"
#include "Math/IntRect.h"

/** How ReadPixels converts what it reads. */
struct FReadSurfaceDataFlags
{
	FReadSurfaceDataFlags() = default;

	void SetLinearToGamma(bool Value) { bLinearToGamma = Value; }
	bool GetLinearToGamma() const { return bLinearToGamma; }

private:
	bool bLinearToGamma = true;
};

/** Something that can be rendered into and read back: a viewport or a render target's resource. */
class ENGINE_API FRenderTarget
{
public:
	virtual ~FRenderTarget() = default;

	virtual FIntPoint GetSizeXY() const = 0;
	/** The pixels (of InRect, or all when it is empty) in rows from the top, as 8-bit colours. */
	bool ReadPixels(TArray<FColor>& OutImageData, FReadSurfaceDataFlags InFlags = FReadSurfaceDataFlags(), FIntRect InRect = FIntRect(0, 0, 0, 0));
	/** The pixels as stored, in linear colour. */
	bool ReadLinearColorPixels(TArray<FLinearColor>& OutImageData, FReadSurfaceDataFlags InFlags = FReadSurfaceDataFlags(), FIntRect InRect = FIntRect(0, 0, 0, 0));

	/** The image as stored, without a copy: what a capture of the target reads. */
	STANDIN_TEST_HOOK const TArray<FLinearColor>& GetStandInPixels() const { return GetPixels(); }

protected:
	/** The whole image, row after row; empty when the target has no size. */
	virtual const TArray<FLinearColor>& GetPixels() const = 0;
};

class FCanvas;
class FViewport;
class UWorld;

/** One key event a viewport received, as it is handed to its client. */
struct ENGINE_API FInputKeyEventArgs
{
	FInputKeyEventArgs(FViewport* InViewport, int32 InControllerId, FKey InKey, EInputEvent InEvent)
		: Viewport(InViewport), ControllerId(InControllerId), Key(InKey), Event(InEvent)
	{
	}
	FInputKeyEventArgs(FViewport* InViewport, int32 InControllerId, FKey InKey, EInputEvent InEvent, float InAmountDepressed, bool bInIsTouchEvent)
		: Viewport(InViewport), ControllerId(InControllerId), Key(InKey), Event(InEvent), AmountDepressed(InAmountDepressed), bIsTouchEvent(bInIsTouchEvent)
	{
	}

	bool IsGamepad() const { return Key.IsGamepadKey(); }

	FViewport* Viewport = nullptr;
	int32 ControllerId = 0;
	FKey Key;
	EInputEvent Event = IE_Pressed;
	float AmountDepressed = 1.f;
	bool bIsTouchEvent = false;
};

/** What a viewport shows: the client draws the picture and receives the viewport's input. */
class ENGINE_API FViewportClient
{
public:
	virtual ~FViewportClient() = default;

	/** Draws the picture into the viewport; nothing renders in the stand-in, so the picture is the viewport's pixels. */
	virtual void Draw(FViewport* Viewport, FCanvas* Canvas) {}
	virtual UWorld* GetWorld() const { return nullptr; }
	virtual void RedrawRequested(FViewport* Viewport) {}
	/** The viewport's window asks to close; a client that keeps the viewport lets go of it here. */
	virtual void CloseRequested(FViewport* Viewport) {}

	/** A key event the viewport received; true when the client used it. By default it goes to the older overload. */
	virtual bool InputKey(const FInputKeyEventArgs& EventArgs);
	virtual bool InputKey(FViewport* Viewport, int32 ControllerId, FKey Key, EInputEvent Event, float AmountDepressed = 1.f, bool bGamepad = false) { return false; }
};

/**
 * A surface a client draws into, as big as the widget that shows it unless a fixed size is set. Its pixels are a
 * real buffer of its size (cleared to black when the size changes), which captures read.
 */
class ENGINE_API FViewport : public FRenderTarget
{
public:
	explicit FViewport(FViewportClient* InViewportClient);
	~FViewport() override;
	FViewport(const FViewport&) = delete;
	FViewport& operator=(const FViewport&) = delete;

	FIntPoint GetSizeXY() const override { return FIntPoint((int32)SizeX, (int32)SizeY); }
	FViewportClient* GetClient() const { return ViewportClient; }

	/** Has the client draw the picture now. */
	void Draw(bool bShouldPresent = true);
	/** Asks for the picture to be drawn again. */
	void Invalidate();
	void InvalidateDisplay();

	/** Keeps the viewport at this size whatever its widget's size; 0, 0 lets it follow the widget again. */
	void SetFixedViewportSize(uint32 NewViewportSizeX, uint32 NewViewportSizeY);
	bool HasFixedSize() const { return FixedViewportSizeX != 0 && FixedViewportSizeY != 0; }

	/** How many times the picture was drawn. */
	STANDIN_TEST_HOOK uint64 GetStandInDrawCount() const { return DrawCount; }
	/** Sets every pixel, as a renderer would draw a plain picture. */
	STANDIN_TEST_HOOK void FillStandInPixels(const FLinearColor& Color);

protected:
	/** Changes the size the viewport has (a fixed size wins over its widget's). */
	void ResizeViewport(uint32 NewSizeX, uint32 NewSizeY);
	/** The size the viewport takes when no fixed size is set. */
	STANDIN_TEST_HOOK virtual FIntPoint GetStandInFreeSize() const { return GetSizeXY(); }
	const TArray<FLinearColor>& GetPixels() const override { return Pixels; }

	FViewportClient* ViewportClient;
	uint32 SizeX = 0;
	uint32 SizeY = 0;
	uint32 FixedViewportSizeX = 0;
	uint32 FixedViewportSizeY = 0;

private:
	TArray<FLinearColor> Pixels;
	uint64 DrawCount = 0;
};
