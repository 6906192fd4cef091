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

	// Camera-body settings
	virtual void SetCameraSettings(UNorvoCameraSettings* InCameraSettings) override { CameraSettings = InCameraSettings; }
	virtual void ClearCameraSettings() override { CameraSettings = nullptr; }
	virtual UNorvoCameraSettings* GetCameraSettings() override { return CameraSettings; }

	// Play-in-editor and world
	virtual void PlayInEditor() override;
	virtual void StopPlayInEditor() override;
	virtual bool IsPlayInEditor() override;
	virtual UWorld* GetWorld() override;
	/** The level viewport's camera, where the stage manager computes stage poses from. */
	virtual bool GetViewportCameraInfo(FVector& OutLocation, FRotator& OutRotation) override;

	// Take slate: the parts come from the one call that an override of GetTakeSlateInfo changes.
	virtual FString GetTakeSlate() override { return GetTakeSlateInfo().Slate; }
	virtual int32 GetTakeNumber() override { return GetTakeSlateInfo().TakeNumber; }

	// Game mode
	virtual bool GetGameModeOverride(TSubclassOf<AGameModeBase>& OutGameMode) override;
	virtual void SetGameModeOverride(TSubclassOf<AGameModeBase> GameMode) override;

	virtual FString GetRenderManagerAddress() override;

	// Housekeeping, bound to commands of the toolbar menu
	/** Copies the plugin's editor layouts into the user's layout folder. */
	void ResetLayoutsDirectory();
	/** Applies the LiveLink preset named in the settings once the asset registry has loaded its files. */
	void ApplyLiveLinkPreset();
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
	UNorvoCameraSettings* CameraSettings = nullptr;
	TSubclassOf<AGameModeBase> GameModeOverride;
	bool bGameModeOverrideSet = false;
	FDelegateHandle MapChangedHandle;
	FDelegateHandle FilesLoadedHandle;
};
