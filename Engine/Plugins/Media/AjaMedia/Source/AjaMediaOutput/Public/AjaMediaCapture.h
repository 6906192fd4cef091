#pragma once

#include "CoreMinimal.h"
#include "MediaCapture.h"
#include "AjaMediaCapture.generated.h"

class FStandInCaptureCardCaptureLink;

/** Sends captured frames to the output port of a AJA card; capturing once the card set the port up. */
UCLASS(BlueprintType)
class AJAMEDIAOUTPUT_API UAjaMediaCapture : public UMediaCapture
{
	GENERATED_BODY()

public:
	UAjaMediaCapture();
	~UAjaMediaCapture() override;

protected:
	bool ValidateMediaOutput() const override;
	bool CaptureSceneViewportImpl(TSharedPtr<FSceneViewport>& InSceneViewport) override;
	bool CaptureRenderTargetImpl(UTextureRenderTarget2D* InRenderTarget) override;
	bool UpdateSceneViewportImpl(TSharedPtr<FSceneViewport>& InSceneViewport) override;
	bool UpdateRenderTargetImpl(UTextureRenderTarget2D* InRenderTarget) override;
	void StopCaptureImpl(bool bAllowPendingFrameToBeProcess) override;
	void OnFrameCaptured_RenderingThread(const FCaptureBaseData& InBaseData, TSharedPtr<FMediaCaptureUserData, ESPMode::ThreadSafe> InUserData, void* InBuffer, int32 Width, int32 Height) override;

private:
	bool StartOutput();

	TUniquePtr<FStandInCaptureCardCaptureLink> Link;
};
