#pragma once

#include "CoreMinimal.h"
#include "Media/NorvoMediaIOPort.h"
#include "UObject/StrongObjectPtr.h"

class UMediaCapture;
class UMediaOutput;

/** A card's output asset (AJA or Blackmagic) and the settings the output writes into it, alike for both makers. */
struct NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoMediaOutputAsset
{
	static TSharedPtr<FNorvoMediaOutputAsset> Make(UMediaOutput* Output);

	UMediaOutput* Asset = nullptr;
	FMediaIOOutputConfiguration* OutputConfiguration = nullptr;
	EMediaIOTimecodeFormat* TimecodeFormat = nullptr;
	/** The card's one-byte pixel format; 1 is 10-bit YUV for both makers. */
	uint8* PixelFormat = nullptr;
	bool* bLogDropFrame = nullptr;
};

/**
 * One outgoing signal of the active camera: the Fill or Key output viewport that shows the camera is captured with a
 * media capture and sent to the card. Reports capturing through OnRunningChanged.
 */
class NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoMediaOutput : public FNorvoMediaIOPort
{
public:
	~FNorvoMediaOutput() override;

	bool IsValid() const override;
	bool Initialize(TWeakPtr<FNorvoMediaDevice> InDevice, FNorvoCameraRef InCamera, ENorvoMediaIOSignal InSignal, bool bInTimecodeSync) override;
	using FNorvoMediaIOPort::Initialize;
	bool Save() override;
	bool Destroy() override;
	FString GetName() const override;
	bool LoadOrCreateAssets(FNorvoCameraRef InCamera) override;
	bool Start() override;
	void Stop() override;
	FString GetDescription() const override;
	FString GetFormatString() const override;
	FMediaIOConfiguration GetConfiguration() const override;
	/** The new camera is captured from the next Start. */
	void UpdateCamera(FNorvoCameraRef InCamera) override { Camera = InCamera; }
	void AddReferencedObjects(FReferenceCollector& Collector) override;

	FMediaIOOutputConfiguration GetOutputConfiguration() const;
	UMediaOutput* GetMediaOutput() const;
	bool IsCapturing() const;
	UMediaCapture* GetCapture() const { return Capture.Get(); }
	FNorvoCameraRef GetCamera() const { return Camera; }

private:
	bool StartCapture();
	void StopCapture();
	void OnCaptureStateChanged();
	void UnbindCapture(UMediaCapture* MediaCapture);

	FNorvoCameraRef Camera;
	TStrongObjectPtr<UMediaCapture> Capture;
	/** Captures stopped but not yet reported stopped: their final state still reaches this output. */
	TArray<TWeakObjectPtr<UMediaCapture>> StoppingCaptures;
	TSharedPtr<FNorvoMediaOutputAsset> Output;
};
