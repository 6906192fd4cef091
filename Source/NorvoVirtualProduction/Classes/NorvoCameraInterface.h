#pragma once

#include "CoreMinimal.h"
#include "NorvoVideoTypes.h"
#include "NorvoVirtualProductionMode.h"
#include "UObject/Interface.h"
#include "NorvoCameraInterface.generated.h"

UINTERFACE(BlueprintType, meta = (CannotImplementInterfaceInBlueprint))
class NORVOVIRTUALPRODUCTION_API UNorvoCameraInterface : public UInterface
{
	GENERATED_BODY()
};

/**
 * What every camera actor of the plugin answers, whatever its engine base class: the runtime, the editor and the media
 * code find cameras by this interface and never ask for their class. A camera overrides only what differs from the
 * answers here.
 */
class NORVOVIRTUALPRODUCTION_API INorvoCameraInterface
{
	GENERATED_BODY()

public:
	/** Whether the camera works in this production mode. */
	virtual bool IsAllowedMode(ENorvoVirtualProductionMode Mode) { return false; }
	virtual int32 MediaInputCount() { return 0; }
	virtual int32 MediaOutputCount() { return 0; }
	/** One of the plugin's own camera actors. */
	virtual bool IsTessalyCamera() { return false; }
	/** The video textures were made again and must be bound again. */
	virtual void SetRequiresVideoAssetUpdate() {}

	// How the video assets of each signal are set up; timecode formats are the media-IO values (0 none, 1 LTC, 2 VITC).
	virtual int32 GetInputTimecodeFormat(ENorvoMediaIOSignal Signal) { return 2; }
	virtual int32 GetOutputTimecodeFormat(ENorvoMediaIOSignal Signal) { return 2; }
	virtual bool GetInputOptionFlag(ENorvoMediaIOSignal Signal) { return true; }
	virtual bool GetOutputOptionFlag(ENorvoMediaIOSignal Signal) { return true; }
	virtual bool GetIsSRGBInput(ENorvoMediaIOSignal Signal) { return false; }
	virtual bool GetSharedMediaFlag() { return false; }
	/** Frames by which the input of this signal is delayed. */
	virtual int32 GetFrameDelay(ENorvoMediaIOSignal Signal) { return 0; }
	virtual int32 GetTimeStepFormat() { return 2; }
	virtual bool GetTimeStepFlag() { return false; }

	/** The camera was spawned by a level sequence. */
	virtual bool IsSpawned() { return false; }
};
