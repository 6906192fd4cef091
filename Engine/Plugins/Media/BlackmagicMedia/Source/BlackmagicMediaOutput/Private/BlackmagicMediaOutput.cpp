#include "BlackmagicMediaOutput.h"
#include "BlackmagicMediaCapture.h"
#include "StandInCaptureCardMedia.h"

UBlackmagicMediaOutput::UBlackmagicMediaOutput()
{
	OutputConfiguration.MediaConfiguration.bIsInput = false;
}

bool UBlackmagicMediaOutput::Validate(FString& FailureReason) const
{
	if (!Super::Validate(FailureReason))
	{
		return false;
	}
	FailureReason = GetStandInCaptureCardOutputFailure(OutputConfiguration, GetName());
	return FailureReason.IsEmpty();
}

FIntPoint UBlackmagicMediaOutput::GetRequestedSize() const
{
	return OutputConfiguration.MediaConfiguration.MediaMode.Resolution;
}

EPixelFormat UBlackmagicMediaOutput::GetRequestedPixelFormat() const
{
	return PixelFormat == EBlackmagicMediaOutputPixelFormat::PF_10BIT_YUV ? PF_A2B10G10R10 : PF_B8G8R8A8;
}

UMediaCapture* UBlackmagicMediaOutput::CreateMediaCaptureImpl()
{
	UBlackmagicMediaCapture* Capture = NewObject<UBlackmagicMediaCapture>();
	Capture->SetMediaOutput(this);
	return Capture;
}
