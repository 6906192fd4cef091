#pragma once

#include "CoreMinimal.h"
#include "PixelFormat.h"
#include "UObject/Object.h"
#include "MediaOutput.generated.h"

class UMediaCapture;

/**
 * Where a media capture sends its frames: a capture card's output, a file. Concrete outputs make the capture that
 * writes to them and say what size and format they want.
 */
UCLASS(Abstract, editinlinenew, BlueprintType, hidecategories = (Object))
class MEDIAASSETS_API UMediaOutput : public UObject
{
	GENERATED_BODY()

public:
	/** How many frames the capture may hold in flight. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Output", meta = (ClampMin = "1", ClampMax = "4"))
	int32 NumberOfTextureBuffers = 3;

	/** A new capture for this output; null, with the reason in the log, when the output is not usable. */
	UMediaCapture* CreateMediaCapture();

	/** Whether the output can be captured to as it is set up; the reason goes to FailureReason when not. */
	virtual bool Validate(FString& FailureReason) const;

	/** The frame size the output wants. */
	virtual FIntPoint GetRequestedSize() const;
	/** The texel format the output wants. */
	virtual EPixelFormat GetRequestedPixelFormat() const;

protected:
	virtual UMediaCapture* CreateMediaCaptureImpl();
};
