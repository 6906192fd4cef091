#include "AjaMediaOutput.h"
#include "AjaMediaCapture.h"
#include "StandInCaptureCardMedia.h"

UAjaMediaOutput::UAjaMediaOutput()
{
	OutputConfiguration.MediaConfiguration.bIsInput = false;
}

bool UAjaMediaOutput::Validate(FString& FailureReason) const
{
	if (!Super::Validate(FailureReason))
	{
		return false;
	}
	FailureReason = GetStandInCaptureCardOutputFailure(OutputConfiguration, GetName());
	return FailureReason.IsEmpty();
}

FIntPoint UAjaMediaOutput::GetRequestedSize() const
{
	return OutputConfiguration.MediaConfiguration.MediaMode.Resolution;
}

EPixelFormat UAjaMediaOutput::GetRequestedPixelFormat() const
{
	return PixelFormat == EAjaMediaOutputPixelFormat::PF_10BIT_YUV ? PF_A2B10G10R10 : PF_B8G8R8A8;
}

UMediaCapture* UAjaMediaOutput::CreateMediaCaptureImpl()
{
	UAjaMediaCapture* Capture = NewObject<UAjaMediaCapture>();
	Capture->SetMediaOutput(this);
	return Capture;
}
