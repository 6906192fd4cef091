#pragma once

#include "CoreMinimal.h"
#include "INorvoVirtualProductionEditor.h"
#include "UnrealEdMisc.h"

NORVOVIRTUALPRODUCTIONEDITOR_API DECLARE_LOG_CATEGORY_EXTERN(LogNorvoVirtualProductionEditor, Log, All);

/**
 * The editor module: everything the operator sees of the plugin in the editor, and the editor-module interface that
 * the runtime and headless modules use.
 */
class FNorvoVirtualProductionEditorModule : public INorvoVirtualProductionEditor
{
public:
	// IModuleInterface
	virtual void StartupModule() override;
	virtual void ShutdownModule() override;

	// Remote-render hooks: no render-manager client exists in this build, so each answers as without one.
	virtual bool IsRemoteRenderReady() override { return true; }

	// Camera-body settings
	virtual void SetCameraSettings(UNorvoCameraSettings* InCameraSettings) override { CameraSettings = InCameraSettings; }
	virtual void ClearCameraSettings() override { CameraSettings = nullptr; }
	virtual UNorvoCameraSettings* GetCameraSettings() override { return CameraSettings; }

	// Play-in-editor and world
	virtual void PlayInEditor() override;
	virtual void StopPlayInEditor() override;
	virtual bool IsPlayInEditor() override;
	virtual UWorld* GetWorld() override;

	// Take slate: the parts come from the one call that an override of GetTakeSlateInfo changes.
	virtual FString GetTakeSlate() override { return GetTakeSlateInfo().Slate; }
	virtual int32 GetTakeNumber() override { return GetTakeSlateInfo().TakeNumber; }

	// Game mode
	virtual bool GetGameModeOverride(TSubclassOf<AGameModeBase>& OutGameMode) override;
	virtual void SetGameModeOverride(TSubclassOf<AGameModeBase> GameMode) override;

	virtual FString GetRenderManagerAddress() override;

private:
	/** Map changes of the level editor reach the runtime module as level tear-down or load. */
	void OnMapChanged(UWorld* World, EMapChangeType MapChangeType);

	UNorvoCameraSettings* CameraSettings = nullptr;
	TSubclassOf<AGameModeBase> GameModeOverride;
	bool bGameModeOverrideSet = false;
	FDelegateHandle MapChangedHandle;
};
