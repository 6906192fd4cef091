#pragma once

#include "CoreMinimal.h"
#include "Media/NorvoMediaCustomTimeStep.h"
#include "Media/NorvoMediaInput.h"
#include "Media/NorvoMediaObject.h"
#include "Media/NorvoMediaOutput.h"

/**
 * The video elements run for the active camera: its inputs, its outputs (one Default, or Fill and Key) and the genlock
 * time step. The camera's input and output counts decide the layout; Default and Fill stand for each other when an
 * element is looked up.
 */
class NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoMediaIOBundle : public FNorvoMediaObject
{
public:
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnMediaRunningChanged, ENorvoMediaIOSignal, bool);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnMediaSynchronizedStateChanged, ENorvoMediaCustomTimeStepSynchronizationState);

	~FNorvoMediaIOBundle() override;

	/** The device exists and every expected input and output exists with its assets. */
	bool IsValid() const override;
	/** Builds the elements for the camera (and the pre-keyer key camera) and loads or makes their assets. */
	bool Initialize(TWeakPtr<FNorvoMediaDevice> InDevice, FNorvoCameraRef Camera, FNorvoCameraRef KeyCamera);
	/**
	 * Points the elements at new cameras. A camera that needs other input or output counts (or a key camera that
	 * completes a layout) rebuilds the elements and restarts them; true when that happened.
	 */
	bool UpdateCamera(FNorvoCameraRef Camera, FNorvoCameraRef KeyCamera);

	FNorvoMediaInput* FindInput(ENorvoMediaIOSignal Signal) const;
	FNorvoMediaOutput* FindOutput(ENorvoMediaIOSignal Signal) const;

	void RestartAll();
	void RestartInputs();
	void RestartOutputs();
	void RestartInput(ENorvoMediaIOSignal Signal);
	void RestartOutput(ENorvoMediaIOSignal Signal);
	void StopOutput(ENorvoMediaIOSignal Signal);
	void StopOutputs();
	/** Chooses what the genlock follows (an input, or a free output connection for the reference in) and applies it. */
	void RestartCustomTimeStep();
	/** Deletes the assets of every input and output. */
	void Destroy();

	int32 GetExpectedInputCount() const { return ExpectedInputCount; }
	int32 GetExpectedOutputCount() const { return ExpectedOutputCount; }
	int32 GetNumInputs() const { return Inputs.Num(); }
	int32 GetNumOutputs() const { return Outputs.Num(); }
	FNorvoMediaInput* GetInput(int32 Index) const { return Inputs.IsValidIndex(Index) ? Inputs[Index].Get() : nullptr; }
	FNorvoMediaOutput* GetOutput(int32 Index) const { return Outputs.IsValidIndex(Index) ? Outputs[Index].Get() : nullptr; }
	FNorvoMediaCustomTimeStep& GetCustomTimeStep() { return *CustomTimeStep; }
	const FNorvoMediaCustomTimeStep& GetCustomTimeStep() const { return *CustomTimeStep; }

	FOnMediaRunningChanged& OnMediaPlayingChanged() { return MediaPlayingChanged; }
	FOnMediaRunningChanged& OnMediaCapturingChanged() { return MediaCapturingChanged; }
	FOnMediaSynchronizedStateChanged& OnMediaSynchronizedStateChanged() { return MediaSynchronizedStateChanged; }

	/** Fill and Default stand for each other; Key matches only Key. */
	static bool SignalsMatch(ENorvoMediaIOSignal Element, ENorvoMediaIOSignal Wanted);

private:
	template <class TElement>
	static TElement* FindFirst(const TArray<TUniquePtr<TElement>>& Elements, ENorvoMediaIOSignal Signal);
	template <class TElement>
	static TElement* FindFillOrDefault(const TArray<TUniquePtr<TElement>>& Elements);
	void BindElementEvents();
	void RelayPlaying(ENorvoMediaIOSignal Signal, bool bPlaying);
	void RelayCapturing(ENorvoMediaIOSignal Signal, bool bCapturing);
	void RelaySynchronizedState(ENorvoMediaCustomTimeStepSynchronizationState State);

	FOnMediaRunningChanged MediaPlayingChanged;
	FOnMediaRunningChanged MediaCapturingChanged;
	FOnMediaSynchronizedStateChanged MediaSynchronizedStateChanged;
	TWeakPtr<FNorvoMediaDevice> Device;
	// Elements register their own address with the collector and with engine events: each lives in its own
	// allocation, so the arrays may grow or shrink without moving one.
	TArray<TUniquePtr<FNorvoMediaInput>> Inputs;
	TArray<TUniquePtr<FNorvoMediaOutput>> Outputs;
	TUniquePtr<FNorvoMediaCustomTimeStep> CustomTimeStep = MakeUnique<FNorvoMediaCustomTimeStep>();
	int32 ExpectedInputCount = 0;
	int32 ExpectedOutputCount = 0;
	bool bAutoUpdateCustomTimeStep = false;
};
