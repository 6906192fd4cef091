#pragma once

#include "CoreMinimal.h"
#include "EditorSubsystem.h"
#include "MediaIOCoreDefinitions.h"
#include "NorvoVideoTypes.h"
#include "NorvoMediaEditorSubsystem.generated.h"

class UMediaSource;
class UMediaTexture;

/**
 * Builds, for the active camera, the video inputs and outputs per signal and the genlock custom time step, and
 * reports their state. A bundle is the set built for the active camera; until one exists every query answers its
 * "nothing built" value. Default counts as Fill everywhere.
 */
UCLASS()
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoMediaEditorSubsystem : public UEditorSubsystem
{
	GENERATED_BODY()

public:
	/** The subsystem of the editor engine; null without one. */
	static UNorvoMediaEditorSubsystem* Get();

	/** False until the subsystem has created its media device (a video card's provider). */
	bool IsMediaDeviceValid() const;

	FString GetInputFormatString(ENorvoMediaIOSignal Signal) const;
	FString GetOutputFormatString(ENorvoMediaIOSignal Signal) const;
	FFrameRate GetInputFrameRate(ENorvoMediaIOSignal Signal) const;
	FFrameRate GetOutputFrameRate(ENorvoMediaIOSignal Signal) const;
	EMediaIOStandardType GetInputStandard(ENorvoMediaIOSignal Signal) const;
	EMediaIOStandardType GetOutputStandard(ENorvoMediaIOSignal Signal) const;
	bool IsPlaying(ENorvoMediaIOSignal Signal) const;
	bool IsCapturing(ENorvoMediaIOSignal Signal) const;
	bool GetHasInput(ENorvoMediaIOSignal Signal) const;
	UMediaSource* GetMediaSource(ENorvoMediaIOSignal Signal) const;
	UMediaTexture* GetMediaTexture(ENorvoMediaIOSignal Signal) const;

	bool HasBundle() const { return bHasBundle; }

private:
	/** Set once inputs and outputs were built for an active camera; no video card is present to build them on yet. */
	bool bHasBundle = false;
	bool bMediaDeviceCreated = false;
};
