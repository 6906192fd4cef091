#pragma once

#include "CoreMinimal.h"
#include "INorvoVirtualProductionEditor.h"
#include "UnrealEdMisc.h"

class FExtender;
class FExtensionBase;
class FMenuBuilder;
class FToolBarBuilder;
class FUICommandList;
class SWidget;
class UTakeRecorder;

NORVOVIRTUALPRODUCTIONEDITOR_API DECLARE_LOG_CATEGORY_EXTERN(LogNorvoVirtualProductionEditor, Log, All);

/**
 * The editor module: everything the operator sees of the plugin in the editor, and the editor-module interface that
 * the runtime and headless modules use.
 */
class NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoVirtualProductionEditorModule : public INorvoVirtualProductionEditor
{
public:
	// IModuleInterface
	virtual void StartupModule() override;
	virtual void ShutdownModule() override;

	// Remote-render hooks, answered by the render-manager client
	virtual void RemoteRenderStartRecord() override;
	virtual bool CheckRemoteRenderSourceControl(FString& OutMessage) override;
	virtual bool TriggerRemoteRender(UObject* MainSequence) override;
	virtual bool FailRemoteRender(const FString& Reason) override;
	virtual bool IsRemoteRenderReady() override;

	// Video state, answered by the media subsystem
	virtual bool IsMediaDeviceValid() override;
	virtual bool GetMediaFormatStrings(FString& Input, FString& Output) override;
	virtual FFrameRate GetInputFrameRate() override;
	virtual FFrameRate GetOutputFrameRate() override;
	virtual EMediaIOStandardType GetInputStandard() override;
	virtual EMediaIOStandardType GetOutputStandard() override;
	virtual bool GetMediaStates(bool& FillPlaying, bool& KeyPlaying, bool& FillCapturing, bool& KeyCapturing) override;
	virtual UMediaSource* GetMediaSource(ENorvoMediaIOSignal Signal) override;
	virtual UMediaTexture* GetMediaTexture(ENorvoMediaIOSignal Signal) override;
	/** Whether the signal's output viewport is registered; false without the VP editor subsystem. */
	virtual bool HasViewportLayoutEntity(ENorvoMediaIOSignal Signal) override;

	// Hooks of the runtime's first tick and of take saving
	virtual void InitLevelSequenceFrameRate() override;
	virtual void AddTakeMetaData(UObject* Sequence, const TArray<FString>& ExtraData) override;
	virtual bool WriteTakeMetaDataFile(UObject* Sequence) override;

	// Camera-body settings
	virtual void SetCameraSettings(UNorvoCameraSettings* InCameraSettings) override;
	virtual void ClearCameraSettings(const UNorvoCameraSettings* InCameraSettings) override;
	virtual UNorvoCameraSettings* GetCameraSettings() override;
	virtual bool SubscribeCameraSettings(UObject* Listener) override;
	virtual bool UnsubscribeCameraSettings(UObject* Listener) override;

	// Take Recorder panel
	virtual void TakeRecorderStartRecording() override;
	virtual UObject* GetTakeRecorderTake() override;
	virtual bool IsTakeRecorderRecording() override;
	virtual bool CanTakeRecorderRecord() override;
	virtual void TakeRecorderStopRecording() override;
	virtual FNorvoTakeSlateInfo GetTakeSlateInfo() override;
	virtual void OpenTakeRecorder() override;
	/** Opens the panel and readies it for the studio: the timecode's frame rate, the stage's cameras as its sources. */
	virtual void ResetTakeRecorder() override;

	// Play-in-editor and world
	virtual void PlayInEditor() override;
	virtual void StopPlayInEditor() override;
	virtual bool IsPlayInEditor() override;
	virtual bool IsViewportLockedToActor(const FName& ActorName) override;
	virtual UWorld* GetWorld() override;
	virtual bool IsMovieCaptureActive() override;
	/** The level viewport's camera, where the stage manager computes stage poses from. */
	virtual bool GetViewportCameraInfo(FVector& OutLocation, FRotator& OutRotation) override;

	// Take slate: the parts come from the one call that an override of GetTakeSlateInfo changes.
	virtual FString GetTakeSlate() override { return GetTakeSlateInfo().Slate; }
	virtual int32 GetTakeNumber() override { return GetTakeSlateInfo().TakeNumber; }

	// Assets and levels
	virtual UObject* DuplicateAsset(const FString& Name, const FString& PackagePath, UObject* Source) override;
	virtual void SaveAsset(UObject* Asset, const FString& Name) override;
	virtual UObject* CreateStreamMediaSource(const FString& Name, const FString& PackagePath) override;
	virtual UObject* CreateErosionRenderTarget(const FString& Name, const FString& PackagePath) override;
	/** A new genlock custom time step asset of the card vendor named by its media protocol (the device provider's protocol name). */
	virtual UObject* CreateCustomTimeStep(const FString& Name, const FString& PackagePath, const FName& DeviceProtocol) override;
	/** Loads a map file of the project's "StarterContent/Maps" folder; a name that is no plain file name is refused. */
	virtual bool LoadLevel(const FString& Map) override;

	// Game mode
	virtual bool GetGameModeOverride(TSubclassOf<AGameModeBase>& OutGameMode) override;
	virtual void SetGameModeOverride(TSubclassOf<AGameModeBase> GameMode) override;

	/** Lays a collapsed camera transform panel over the level editor's first active viewport, if it has one. */
	virtual void CreateCameraTransformOverlay() override;

	// Multiviewer overlay
	virtual TWeakObjectPtr<UUserWidget> GetMultiviewerOverlayWidget() override;
	virtual void ResetMultiviewerOverlayWidget() override;

	virtual FString GetRenderManagerAddress() override;

	// Housekeeping, bound to commands of the toolbar menu
	/** Copies the plugin's editor layouts into the user's layout folder. */
	void ResetLayoutsDirectory();
	/** Once the asset registry has loaded its files: the LiveLink preset, and the takes' missing metadata files. */
	void OnAssetRegistryFilesLoaded();
	/** Applies the LiveLink preset named in the settings once the asset registry has loaded its files. */
	void ApplyLiveLinkPreset();
	/**
	 * Writes, from the take, the metadata files of each saved take that has none (its engine stopped between saving its
	 * package and writing them); a Warning names each take it finds so, and each whose files cannot be written.
	 */
	void RepairTakeMetaDataFiles();
	/** Map changes of the level editor reach the runtime module as level tear-down or load. */
	void OnMapChanged(UWorld* World, EMapChangeType MapChangeType);
	/** Runs one of the plugin's Python scripts through the console; true when the command was issued. */
	bool RunPythonScript(const FString& ScriptName, const FString& Arguments);
	/** (Re)connects the studio's disk recorders listed in the settings. */
	void ConnectRecorders();
	/** Called by the maker's library once per recorder, possibly on a thread of its own. */
	void OnRecorderConnected(bool bSuccess, const char* RecorderName);
	void ReconnectKeyer();
	void ReconnectToSwitcher();

	/** Opens one of the plugin's panel tabs; logs when it cannot. */
	void TryOpenTab(FName TabId);

	// Level editor toolbar: the combo button and its menu
	void RegisterToolbarExtension();
	void FillToolbar(FToolBarBuilder& Builder);
	static TSharedRef<SWidget> MakeComboMenu(TSharedPtr<FUICommandList> CommandList);

	// Window menu and placement mode
	void RegisterWindowMenuExtension();
	void FillWindowMenu(FMenuBuilder& Builder);
	void RegisterPlacementCategory();

	TSharedPtr<const FExtensionBase> GetToolbarExtension() const { return ToolbarExtension; }
	TSharedPtr<FExtender> GetToolbarExtender() const { return ToolbarExtender; }

private:
	TSharedPtr<const FExtensionBase> ToolbarExtension;
	TSharedPtr<FExtender> ToolbarExtender;
	/** Kept only to be removed from the level editor at shut-down: its fill callback is bound to this module. */
	TSharedPtr<FExtender> WindowMenuExtender;
	/** Weak: the connect action and its listeners keep the object; it clears itself here as it goes. */
	TWeakObjectPtr<UNorvoCameraSettings> CameraSettings;
	TWeakObjectPtr<UUserWidget> MultiviewerOverlayWidget;
	/** The take the last start of the Take Recorder began recording; weak, as the Take Recorder drops a cancelled take. */
	TWeakObjectPtr<UObject> StartedTake;
	/**
	 * The Take Recorder recording the started take, watched for a cancel (its CancelRecording, its panel) until the
	 * recorder stops the take itself: a cancelled take ends the plugin's take with it.
	 */
	TWeakObjectPtr<UTakeRecorder> WatchedTakeRecorder;
	FDelegateHandle TakeCancelledHandle;
	void WatchForCancel(UTakeRecorder& Recorder);
	void StopWatchingForCancel();
	void OnStartedTakeCancelled(UTakeRecorder* Recorder);
	TSubclassOf<AGameModeBase> GameModeOverride;
	bool bGameModeOverrideSet = false;
	FDelegateHandle MapChangedHandle;
	FDelegateHandle FilesLoadedHandle;
};
