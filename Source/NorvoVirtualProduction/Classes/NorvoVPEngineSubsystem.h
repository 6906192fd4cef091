/*
 * Declares the delegate types for video set-up changes and the engine subsystem that holds its own
 * copy of the set-up values. Each group of values has a dynamic delegate for Blueprint, bound
 * through a public BlueprintAssignable field, and a native twin reached through an On... accessor.
 * Render-manager settings have only the native kind. The getters return the subsystem's copy,
 * which is kept apart from the project settings object.
 */
#pragma once

#include "CoreMinimal.h"
#include "MediaIOCoreDefinitions.h"
#include "NorvoVideoTypes.h"
#include "NorvoVirtualProductionMode.h"
#include "Subsystems/EngineSubsystem.h"
#include "NorvoVPEngineSubsystem.generated.h"

/* Dynamic delegates name each parameter because Blueprint binds and shows them by those names, and
   their payloads must be reflected types. */
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnModeStringChanged, FString, ModeString);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnVPModeChanged, ENorvoVirtualProductionMode, NewMode);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnVPFormatChanged, FFrameRate, NewFrameRate, FIntPoint, NewFrameSize, ENorvoMediaIOStandardType, NewIoStandard);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnVPHasSyncChanged, bool, bHasGenlockSync, bool, bHasTimecodeSync);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnPreKeyerOutputKeyChanged, bool, bPreKeyerOutputKey);

/* The native twins carry the same payloads without reflection, so C++ listeners can bind lambdas,
   raw pointers or UObjects. */
DECLARE_MULTICAST_DELEGATE_OneParam(FOnModeStringChangedNative, const FString&);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnVPModeChangedNative, ENorvoVirtualProductionMode);
DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnVPFormatChangedNative, FFrameRate, FIntPoint, ENorvoMediaIOStandardType);
DECLARE_MULTICAST_DELEGATE_TwoParams(FOnVPHasSyncChangedNative, bool, bool);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnPreKeyerOutputKeyChangedNative, bool);
/* Carries no payload and has no Blueprint twin: listeners learn only that the render-manager
   values changed. */
DECLARE_MULTICAST_DELEGATE(FOnRenderManagerSettingsChangedNative);

/**
 * Keeps a copy of the settings that decide the video set-up and announces each group that changed when the settings
 * are applied: Blueprint listeners first, then native ones.
 */
UCLASS()
class NORVOVIRTUALPRODUCTION_API UNorvoVPEngineSubsystem : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	/** The subsystem of the engine object; null without an engine. */
	static UNorvoVPEngineSubsystem* Get();

	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
	virtual void Deinitialize() override;

	/* Each accessor returns the delegate itself by reference, so binding and unbinding act on the
	   subsystem's own list. A raw-pointer binding must be removed before its object is destroyed. */
	FOnModeStringChangedNative& OnModeStringChanged() { return ModeStringChangedNative; }
	FOnVPModeChangedNative& OnVPModeChanged() { return VPModeChangedNative; }
	FOnVPFormatChangedNative& OnVPFormatChanged() { return VPFormatChangedNative; }
	FOnVPHasSyncChangedNative& OnVPHasSyncChanged() { return VPHasSyncChangedNative; }
	FOnPreKeyerOutputKeyChangedNative& OnbPreKeyerOutputKeyChanged() { return PreKeyerOutputKeyChangedNative; }
	FOnRenderManagerSettingsChangedNative& OnRenderManagerSettingsChanged() { return RenderManagerSettingsChangedNative; }

	UPROPERTY(BlueprintAssignable, Category = "Norvo", meta = (DisplayName = "On Norvo VP Mode String Changed"))
	FOnModeStringChanged ModeStringChanged;

	UPROPERTY(BlueprintAssignable, Category = "Norvo", meta = (DisplayName = "On Norvo VP Mode Changed"))
	FOnVPModeChanged VPModeChanged;

	UPROPERTY(BlueprintAssignable, Category = "Norvo", meta = (DisplayName = "On Norvo VP Format Changed"))
	FOnVPFormatChanged VPFormatChanged;

	UPROPERTY(BlueprintAssignable, Category = "Norvo")
	FOnVPHasSyncChanged VPHasSyncChanged;

	UPROPERTY(BlueprintAssignable, Category = "Norvo")
	FOnPreKeyerOutputKeyChanged PreKeyerOutputKeyChanged;

	/** Get the current mode and format as a string */
	UFUNCTION(BlueprintPure, Category = "Norvo", meta = (ToolTip = "Get the current mode and format as a string"))
	FString GetModeString() const;

	/* Returns the subsystem's copy, not a fresh read of the project settings. */
	UFUNCTION(BlueprintPure, Category = "Norvo", meta = (ToolTip = "Gets the current VP Settings frame rate"))
	FFrameRate GetVPFrameRate() const { return VPFrameRate; }

	UFUNCTION(BlueprintPure, Category = "Norvo", meta = (ToolTip = "Gets the current VP Settings frame size"))
	FIntPoint GetVPFrameSize() const { return VPFrameSize; }

	UFUNCTION(BlueprintPure, Category = "Norvo", meta = (ToolTip = "Gets the current VP Settings genlock sync"))
	bool GetVPHasGenlockSync() const { return bVPHasGenlockSync; }

	UFUNCTION(BlueprintPure, Category = "Norvo", meta = (ToolTip = "Gets the current VP Settings timecode sync"))
	bool GetVPHasTimecodeSync() const { return bVPHasTimecodeSync; }

	UFUNCTION(BlueprintPure, Category = "Norvo", meta = (ToolTip = "Gets the current VP Settings io standard"))
	ENorvoMediaIOStandardType GetVPIoStandard() const { return VPIoStandard; }

	UFUNCTION(BlueprintPure, Category = "Norvo", meta = (ToolTip = "Gets the current VP Settings mode"))
	ENorvoVirtualProductionMode GetVPMode() const { return VPMode; }

	/* This getter is native only: it is not a UFUNCTION, so Blueprint cannot read it. */
	bool GetAutoUpdateCustomTimeStep() const { return bVPAutoUpdateCustomTimeStep; }
	FMediaIOMode GetMediaMode() const;

private:
	void UpdateVPSettings();
	void OnTessalySettingsChanged();

	/* These defaults differ from the project settings' own (AR, 25000/1000, 1920x1080), so the two
	   agree only after values are copied over. */
	ENorvoVirtualProductionMode VPMode = ENorvoVirtualProductionMode::ZVP_VFX;
	FFrameRate VPFrameRate = FFrameRate(60000, 1);
	FIntPoint VPFrameSize = FIntPoint(0, 0);
	/* The address and token have no getter on this class, so only its own methods read them. */
	FString VPManagerAddress;
	FString VPAuthenticationToken;
	/* Stored in the plugin's own enum, while the project settings hold the engine's
	   EMediaIOStandardType. */
	ENorvoMediaIOStandardType VPIoStandard = ENorvoMediaIOStandardType::Progressive;
	bool bVPHasGenlockSync = false;
	bool bVPHasTimecodeSync = false;
	bool bVPAutoUpdateCustomTimeStep = false;
	/* No getter exposes this value; listeners receive it through PreKeyerOutputKeyChanged or its
	   native twin. */
	bool bVPPreKeyerOutputKey = false;

	/* The native lists are private, so outside code reaches them only through the accessors above. */
	FOnModeStringChangedNative ModeStringChangedNative;
	FOnVPModeChangedNative VPModeChangedNative;
	FOnVPFormatChangedNative VPFormatChangedNative;
	FOnVPHasSyncChangedNative VPHasSyncChangedNative;
	FOnPreKeyerOutputKeyChangedNative PreKeyerOutputKeyChangedNative;
	FOnRenderManagerSettingsChangedNative RenderManagerSettingsChangedNative;
};
