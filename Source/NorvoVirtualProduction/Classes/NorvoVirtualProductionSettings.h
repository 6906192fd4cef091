#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MediaIOCoreDefinitions.h"
#include "NorvoVirtualProductionMode.h"
#include "NorvoVirtualProductionSettings.generated.h"

/**
 * The plugin's project settings, shown as "Norvo Tessaly" under Project / Plugins and saved into the project's
 * Config/DefaultGame.ini. Every module reads them from the class default object when it needs them.
 *
 * The render-manager token is a credential: it is kept per user on this machine, never in the shared project file.
 */
UCLASS(config = Game, defaultconfig)
class NORVOVIRTUALPRODUCTION_API UNorvoVirtualProductionSettings : public UObject
{
	GENERATED_BODY()

public:
	UNorvoVirtualProductionSettings();

	UPROPERTY(EditAnywhere, Config, Category = "Norvo", meta = (ConfigRestartRequired = true))
	ENorvoVirtualProductionMode Mode = ENorvoVirtualProductionMode::ZVP_AR;

	/** In Artist Mode the frame rate is not locked down */
	UPROPERTY(EditAnywhere, Config, Category = "Norvo", meta = (ConfigRestartRequired = true, ToolTip = "In Artist Mode the frame rate is not locked down"))
	bool bArtistMode = false;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo", meta = (ConfigRestartRequired = true, ToolTip = "Don't allow the video controller to configure the video settings based on the configuration from the settings menu. (BETA)"))
	bool bManuallyConfigureVideoController = false;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo", meta = (ConfigRestartRequired = true, EditCondition = "Mode==ENorvoVirtualProductionMode::ZVP_PreKeyer"))
	bool bPreKeyerOutputKey = true;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Format", meta = (ConfigRestartRequired = true, ToolTip = "Frame rate for automatic video and timecode configuration"))
	FFrameRate FrameRate = FFrameRate(25000, 1000);

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Format", meta = (ConfigRestartRequired = true, ClampMin = "1", ClampMax = "8192", ToolTip = "Frame size for automatic video and timecode configuration"))
	FIntPoint FrameSize = FIntPoint(1920, 1080);

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Format", meta = (ConfigRestartRequired = true, ToolTip = "Progressive / interlaced / PsF flag for automatic video and timecode configuration"))
	EMediaIOStandardType IoStandard = EMediaIOStandardType::Progressive;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Sync", meta = (ConfigRestartRequired = true, ToolTip = "Whether the engine is Genlocked"))
	bool bHasGenlockSync = true;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Sync", meta = (ConfigRestartRequired = false, ToolTip = "When changing input/outputs to be the same as the configuration used by the CustomTimeStep, update it's configuration automatically to resolve the conflict."))
	bool bAutoUpdateCustomTimeStep = true;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Sync", meta = (ConfigRestartRequired = true, ToolTip = "Whether to use timecode synchronisation by default"))
	bool bHasTimecodeSync = true;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Sync", meta = (ConfigRestartRequired = true, ToolTip = "Whether to allow Kynmars to jam when not synchronized (and therefore using the system/default timecode provider)"))
	bool bAllowJamWhenNotSynchronized = false;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Sync", meta = (EditCondition = "bHasTimecodeSync", ToolTip = "Whether the keyer will pass through sensible timecode - requires timecode sync mode"))
	bool bKeyerHasTimecode = true;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Multi-Engine", meta = (ToolTip = "In a multi-engine environment, one user is the master and broadcasts play, stop, start record\nand stop record to the other engines."))
	bool bMultiEngineMaster = false;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Multi-Engine", meta = (ConfigRestartRequired = true, EditCondition = "bMultiEngineMaster", ToolTip = "In a multi-engine environment, for the master only, this is the list of other engine IP addresses"))
	TArray<FString> OtherMultiEngineIps;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Multi-Engine", meta = (ToolTip = "If the multi-engine master should broadcast Play and Stop in editor"))
	bool bShouldBroadcastPIE = true;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Multi-Engine", meta = (ToolTip = "If broadcast should also start take recording"))
	bool bShouldBroadcastRecord = false;

	UPROPERTY(EditAnywhere, Config, AdvancedDisplay, Category = "Norvo | Multi-Engine", meta = (ConfigRestartRequired = true, ToolTip = "Disable the multi engine server completely (this will also prevent responses to timecode jams)"))
	bool bDisableMultiEngine = false;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Remote", meta = (ConfigRestartRequired = true, ToolTip = "Enable getting status of follower engines"))
	bool bEnableRemote = false;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Recording", meta = (ConfigRestartRequired = true, ToolTip = "Whether to connect to Blackmagic Hyperdeck recorder(s)"))
	bool bHasRecorder = false;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Recording", meta = (EditCondition = "bHasRecorder", ToolTip = "IP addresses of the Blackmagic Hyperdeck recorders"))
	TArray<FString> RecorderIps;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Recording", meta = (ConfigRestartRequired = false, ToolTip = "Name of the Take Preset to attempt to load on Reset Take Recorder"))
	FString DefaultTakeRecorderPreset = TEXT("NorvoTakePreset");

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Recording", meta = (ConfigRestartRequired = false, ToolTip = "Default take export directory displayed in the Take Log panel"))
	FString DefaultTakeLogDirectory = TEXT("C:\\UnrealTakes");

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Recording", meta = (ConfigRestartRequired = false, ToolTip = "The frames to add / subtract (if negative) to the start timecode of takes for asset naming, rendering and FBX export."))
	int32 TakeTimecodeOffset = 0;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Tracking", meta = (ConfigRestartRequired = false, ToolTip = "Name of the LiveLinkPreset to attempt to load at startup if not in a\nstudio mode (which uses a special preset)"))
	FString DefaultLiveLinkPreset = TEXT("Norvo");

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Tracking", meta = (ConfigRestartRequired = false, ToolTip = "If we should expect live tracking data coming from a real Kynmar (for the status panel)"))
	bool bUseLiveKynmar = true;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Tracking", meta = (ConfigRestartRequired = false, ToolTip = "Should the status panel consider a non optical good q7 status message as an error"))
	bool bTreatQ7StatusAsError = true;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Studio", meta = (ConfigRestartRequired = false, InlineEditConditionToggle))
	bool bIsDravik = false;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Studio", meta = (ConfigRestartRequired = false, EditCondition = "bIsDravik", ClampMin = "1", ClampMax = "4", UIMin = "1", UIMax = "4", ToolTip = "How many cameras there are"))
	int32 Cameras = 3;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Studio", meta = (ConfigRestartRequired = false, EditCondition = "bIsDravik", ToolTip = "Default the keys used to switch cameras to (1->Cameras)"))
	bool DefaultCameraSwitchKeys = true;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Studio", meta = (ConfigRestartRequired = true, EditCondition = "bIsDravik", ToolTip = "IP address of the associated Preview Engine (for Program Engine only)"))
	FString PreviewEngineIpAddress;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Studio", meta = (ConfigRestartRequired = true, EditCondition = "bIsDravik", ToolTip = "Whether to connect to a Blackmagic ATEM switcher for camera cuts"))
	bool bHasSwitcher = false;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Studio", meta = (ConfigRestartRequired = true, EditCondition = "bIsDravik && bHasSwitcher", ToolTip = "IP address of the Blackmagic ATEM switcher"))
	FString SwitcherIpAddress;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Studio", meta = (ConfigRestartRequired = true, EditCondition = "bIsDravik", ToolTip = "Whether to connect to a Blackmagic Ultimatte keyer for key preset cuts"))
	bool bHasKeyer = false;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Studio", meta = (ConfigRestartRequired = true, EditCondition = "bIsDravik && bHasKeyer", ToolTip = "IP address of the Blackmagic Ultimatte keyer (the unit itself, not the control panel)"))
	FString KeyerIpAddress;

	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Render", meta = (ConfigRestartRequired = true, ToolTip = "Enable remote rendering"))
	bool bUseRemoteRenderer = false;

	/** Base address of the render-manager service, as given to the studio. */
	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Render", meta = (EditCondition = "bUseRemoteRenderer", ToolTip = "Base address of the render-manager service, as given to the studio"))
	FString ManagerAddress;

	/**
	 * Quillon authentication token. Not a Config property: it is kept in the user's own per-project settings on this
	 * machine (see SaveAuthenticationToken), shown masked, and never logged.
	 */
	UPROPERTY(EditAnywhere, Transient, Category = "Norvo | Render", meta = (EditCondition = "bUseRemoteRenderer", PasswordField = true, ToolTip = "Quillon authentication token"))
	FString AuthenticationToken;

	/**
	 * Hosts ("host" or "host:port") to which the stored access token may be sent besides the render manager's, to verify
	 * it or to convert it for the lens service. A remote caller may name any address: the token goes to no other.
	 */
	UPROPERTY(EditAnywhere, Config, Category = "Norvo | Render", meta = (ToolTip = "Hosts (host or host:port) the stored access token may be sent to, to verify it or convert it for the lens service, besides the render manager"))
	TArray<FString> TrustedTokenHosts;

	/** The engine's mode name of FrameRate, FrameSize and IoStandard, e.g. "1080p25". */
	FString GetMediaFormatString() const;

	/** Writes AuthenticationToken to the per-user store; called when the token is edited. */
	void SaveAuthenticationToken() const;

	/** Name of the per-user configuration file that holds the token. */
	static FString GetPerUserConfigFilename();

	virtual void PostInitProperties() override;
#if WITH_EDITOR
	virtual void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
#endif

private:
	/** Reads the token from the per-user store, moving a token written into DefaultGame.ini over first. */
	void LoadAuthenticationToken();
	/**
	 * Moves a token found in DefaultGame.ini to the per-user store, replacing the one there, and out of the shared file.
	 * A token that could not be stored stays in the shared file and is handed back in OutUnmovedToken.
	 */
	void MigrateTokenFromSharedConfig(FString& OutUnmovedToken);
};
