#include "MediaOutput.h"
#include "MediaAssetsLog.h"

UMediaCapture* UMediaOutput::CreateMediaCapture()
{
	FString FailureReason;
	if (!Validate(FailureReason))
	{
		UE_LOG(LogMediaAssets, Error, TEXT("No media capture for %s: %s"), *GetName(), *FailureReason);
		return nullptr;
	}
	return CreateMediaCaptureImpl();
}

bool UMediaOutput::Validate(FString& FailureReason) const
{
	const FIntPoint Size = GetRequestedSize();
	if (Size.X <= 0 || Size.Y <= 0)
	{
		FailureReason = FString::Printf(TEXT("the requested size %dx%d is not a frame size."), Size.X, Size.Y);
		return false;
	}
	return true;
}

FIntPoint UMediaOutput::GetRequestedSize() const
{
	return FIntPoint(0, 0);
}

EPixelFormat UMediaOutput::GetRequestedPixelFormat() const
{
	return PF_Unknown;
}

UMediaCapture* UMediaOutput::CreateMediaCaptureImpl()
{
	return nullptr;
}
