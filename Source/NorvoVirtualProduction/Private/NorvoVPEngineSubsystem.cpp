/*
 * An engine-lifetime subsystem that caches the virtual production settings in its VP fields and
 * announces changes. Each change is broadcast on a Blueprint delegate and a native one. Initialize
 * fills the cache before it subscribes to the module's settings-changed event.
 * OnTessalySettingsChanged snapshots the old values, refreshes the cache, and broadcasts only what
 * differs.
 */
#include "NorvoVPEngineSubsystem.h"

#include "Engine/Engine.h"
#include "INorvoVirtualProduction.h"
#include "NorvoModeText.h"
#include "NorvoVirtualProductionSettings.h"

UNorvoVPEngineSubsystem* UNorvoVPEngineSubsystem::Get()
{
	// Null when there is no engine, whether before it is created or after it is gone.
	return GEngine ? GEngine->GetEngineSubsystem<UNorvoVPEngineSubsystem>() : nullptr;
}

void UNorvoVPEngineSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// The cache is filled before subscribing, so the first change is compared against real values
	// rather than defaults.
	UpdateVPSettings();
	INorvoVirtualProduction::Get().OnTessalySettingsChanged().AddUObject(this, &UNorvoVPEngineSubsystem::OnTessalySettingsChanged);
}

void UNorvoVPEngineSubsystem::Deinitialize()
{
	Super::Deinitialize();
}

void UNorvoVPEngineSubsystem::UpdateVPSettings()
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (!Settings)
	{
		return;
	}
	VPMode = Settings->Mode;
	VPFrameRate = Settings->FrameRate;
	VPFrameSize = Settings->FrameSize;
	VPManagerAddress = Settings->ManagerAddress;
	VPAuthenticationToken = Settings->AuthenticationToken;
	// Any standard other than these two becomes Progressive.
	switch (Settings->IoStandard)
	{
		case EMediaIOStandardType::Interlaced:
			VPIoStandard = ENorvoMediaIOStandardType::Interlaced;
			break;
		case EMediaIOStandardType::ProgressiveSegmentedFrame:
			VPIoStandard = ENorvoMediaIOStandardType::ProgressiveSegmentedFrame;
			break;
		default:
			VPIoStandard = ENorvoMediaIOStandardType::Progressive;
			break;
	}
	bVPHasGenlockSync = Settings->bHasGenlockSync;
	bVPHasTimecodeSync = Settings->bHasTimecodeSync;
	bVPAutoUpdateCustomTimeStep = Settings->bAutoUpdateCustomTimeStep;
	bVPPreKeyerOutputKey = Settings->bPreKeyerOutputKey;
}

void UNorvoVPEngineSubsystem::OnTessalySettingsChanged()
{
	// Frame size and the auto-update flag are not snapshotted, so a change to either of them alone
	// broadcasts nothing.
	const ENorvoVirtualProductionMode OldMode = VPMode;
	const FFrameRate OldFrameRate = VPFrameRate;
	const FString OldManagerAddress = VPManagerAddress;
	const FString OldAuthenticationToken = VPAuthenticationToken;
	const ENorvoMediaIOStandardType OldIoStandard = VPIoStandard;
	const bool bOldHasGenlockSync = bVPHasGenlockSync;
	const bool bOldHasTimecodeSync = bVPHasTimecodeSync;
	const bool bOldPreKeyerOutputKey = bVPPreKeyerOutputKey;

	UpdateVPSettings();

	// The mode string depends on the mode, the pre-keyer key and the format. It is broadcast once,
	// after the specific delegates, even when several of these changed together.
	bool bModeStringChanged = false;
	if (VPMode != OldMode)
	{
		VPModeChanged.Broadcast(VPMode);
		VPModeChangedNative.Broadcast(VPMode);
		bModeStringChanged = true;
	}
	if (bVPPreKeyerOutputKey != bOldPreKeyerOutputKey)
	{
		PreKeyerOutputKeyChanged.Broadcast(bVPPreKeyerOutputKey);
		PreKeyerOutputKeyChangedNative.Broadcast(bVPPreKeyerOutputKey);
		bModeStringChanged = true;
	}
	// The frame size alone is not a format change.
	if (VPFrameRate.Numerator != OldFrameRate.Numerator || VPFrameRate.Denominator != OldFrameRate.Denominator || VPIoStandard != OldIoStandard)
	{
		// The current frame size travels with the event, although a change of size alone does not
		// raise it.
		VPFormatChanged.Broadcast(VPFrameRate, VPFrameSize, VPIoStandard);
		VPFormatChangedNative.Broadcast(VPFrameRate, VPFrameSize, VPIoStandard);
		bModeStringChanged = true;
	}
	if (bVPHasGenlockSync != bOldHasGenlockSync || bVPHasTimecodeSync != bOldHasTimecodeSync)
	{
		VPHasSyncChanged.Broadcast(bVPHasGenlockSync, bVPHasTimecodeSync);
		VPHasSyncChangedNative.Broadcast(bVPHasGenlockSync, bVPHasTimecodeSync);
	}
	if (bModeStringChanged)
	{
		ModeStringChanged.Broadcast(GetModeString());
		ModeStringChangedNative.Broadcast(GetModeString());
	}
	// Both are compared ignoring case, so a token that changes only in letter case, such as "abc"
	// becoming "ABC", raises no event.
	if (!VPManagerAddress.Equals(OldManagerAddress, ESearchCase::IgnoreCase) || !VPAuthenticationToken.Equals(OldAuthenticationToken, ESearchCase::IgnoreCase))
	{
		RenderManagerSettingsChangedNative.Broadcast();
	}
}

FString UNorvoVPEngineSubsystem::GetModeString() const
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (!Settings)
	{
		// Returned when the settings default object is unavailable.
		return TEXT("Invalid");
	}
	const FString ModeText = NorvoModeText::GetDisplayText(VPMode);
	// The format part comes from the settings object, not from the cached VP fields, giving text
	// such as "<mode> @ <format>".
	return FString::Printf(TEXT("%s @ %s"), *ModeText, *Settings->GetMediaFormatString());
}

FMediaIOMode UNorvoVPEngineSubsystem::GetMediaMode() const
{
	FMediaIOMode MediaMode;
	MediaMode.FrameRate = VPFrameRate;
	MediaMode.Resolution = VPFrameSize;
	// This converts by numeric value, unlike the switch in UpdateVPSettings, which maps by name.
	// It gives the intended standard only where both enums number their values alike.
	MediaMode.Standard = (EMediaIOStandardType)VPIoStandard;
	return MediaMode;
}
