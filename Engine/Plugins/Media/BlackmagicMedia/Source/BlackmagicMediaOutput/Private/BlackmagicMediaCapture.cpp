#include "BlackmagicMediaCapture.h"
#include "BlackmagicMediaOutput.h"
#include "StandInCaptureCardLinks.h"

UBlackmagicMediaCapture::UBlackmagicMediaCapture()
	: Link(MakeUnique<FStandInCaptureCardCaptureLink>())
{
}

UBlackmagicMediaCapture::~UBlackmagicMediaCapture()
{
}

bool UBlackmagicMediaCapture::ValidateMediaOutput() const
{
	return Super::ValidateMediaOutput() && Cast<UBlackmagicMediaOutput>(MediaOutput) != nullptr;
}

bool UBlackmagicMediaCapture::StartOutput()
{
	const UBlackmagicMediaOutput* Output = Cast<UBlackmagicMediaOutput>(MediaOutput);
	if (!Output)
	{
		return false;
	}
	TWeakObjectPtr<UBlackmagicMediaCapture> WeakThis(this);
	// The card reports the port set up at the start of the next frame; capturing starts then.
	return Link->Open(EStandInCaptureCardVendor::Blackmagic, Output->OutputConfiguration, GetName(), [WeakThis](bool bSucceeded)
	{
		if (UBlackmagicMediaCapture* Capture = WeakThis.Get())
		{
			if (Capture->GetState() == EMediaCaptureState::Preparing)
			{
				Capture->SetState(bSucceeded ? EMediaCaptureState::Capturing : EMediaCaptureState::Error);
			}
		}
	});
}

bool UBlackmagicMediaCapture::CaptureSceneViewportImpl(TSharedPtr<FSceneViewport>& InSceneViewport)
{
	return StartOutput();
}

bool UBlackmagicMediaCapture::CaptureRenderTargetImpl(UTextureRenderTarget2D* InRenderTarget)
{
	return StartOutput();
}

bool UBlackmagicMediaCapture::UpdateSceneViewportImpl(TSharedPtr<FSceneViewport>& InSceneViewport)
{
	return Link->IsOpen();
}

bool UBlackmagicMediaCapture::UpdateRenderTargetImpl(UTextureRenderTarget2D* InRenderTarget)
{
	return Link->IsOpen();
}

void UBlackmagicMediaCapture::StopCaptureImpl(bool bAllowPendingFrameToBeProcess)
{
	Link->Close();
}

void UBlackmagicMediaCapture::OnFrameCaptured_RenderingThread(const FCaptureBaseData& InBaseData, TSharedPtr<FMediaCaptureUserData, ESPMode::ThreadSafe> InUserData, void* InBuffer, int32 Width, int32 Height)
{
	Link->SendFrame(InBuffer, Width, Height, InBaseData.SourceFrameTimecode);
}
