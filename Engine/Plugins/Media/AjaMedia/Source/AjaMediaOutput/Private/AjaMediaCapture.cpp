#include "AjaMediaCapture.h"
#include "AjaMediaOutput.h"
#include "StandInCaptureCardLinks.h"

UAjaMediaCapture::UAjaMediaCapture()
	: Link(MakeUnique<FStandInCaptureCardCaptureLink>())
{
}

UAjaMediaCapture::~UAjaMediaCapture()
{
}

bool UAjaMediaCapture::ValidateMediaOutput() const
{
	return Super::ValidateMediaOutput() && Cast<UAjaMediaOutput>(MediaOutput) != nullptr;
}

bool UAjaMediaCapture::StartOutput()
{
	const UAjaMediaOutput* Output = Cast<UAjaMediaOutput>(MediaOutput);
	if (!Output)
	{
		return false;
	}
	TWeakObjectPtr<UAjaMediaCapture> WeakThis(this);
	// The card reports the port set up at the start of the next frame; capturing starts then.
	return Link->Open(EStandInCaptureCardVendor::Aja, Output->OutputConfiguration, GetName(), [WeakThis](bool bSucceeded)
	{
		if (UAjaMediaCapture* Capture = WeakThis.Get())
		{
			if (Capture->GetState() == EMediaCaptureState::Preparing)
			{
				Capture->SetState(bSucceeded ? EMediaCaptureState::Capturing : EMediaCaptureState::Error);
			}
		}
	});
}

bool UAjaMediaCapture::CaptureSceneViewportImpl(TSharedPtr<FSceneViewport>& InSceneViewport)
{
	return StartOutput();
}

bool UAjaMediaCapture::CaptureRenderTargetImpl(UTextureRenderTarget2D* InRenderTarget)
{
	return StartOutput();
}

bool UAjaMediaCapture::UpdateSceneViewportImpl(TSharedPtr<FSceneViewport>& InSceneViewport)
{
	return Link->IsOpen();
}

bool UAjaMediaCapture::UpdateRenderTargetImpl(UTextureRenderTarget2D* InRenderTarget)
{
	return Link->IsOpen();
}

void UAjaMediaCapture::StopCaptureImpl(bool bAllowPendingFrameToBeProcess)
{
	Link->Close();
}

void UAjaMediaCapture::OnFrameCaptured_RenderingThread(const FCaptureBaseData& InBaseData, TSharedPtr<FMediaCaptureUserData, ESPMode::ThreadSafe> InUserData, void* InBuffer, int32 Width, int32 Height)
{
	Link->SendFrame(InBuffer, Width, Height, InBaseData.SourceFrameTimecode);
}
