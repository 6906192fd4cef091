#pragma once

#include "CoreMinimal.h"
#include "EditorSubsystem.h"
#include "NorvoVideoTypes.h"
#include "NorvoVPEditorSubsystem.generated.h"

class AActor;
class FNorvoViewportLayoutEntity;
class FSceneViewport;
class SEditorViewport;
class UBlueprintAsyncActionBase;

/**
 * The editor side of the video outputs: registers the Fill and Key output viewport types with the level editor, keeps
 * every open output viewport locked to the active camera of its signal (the play world's copy while playing in the
 * editor), and hands the media outputs the scene viewport they capture, at the output's size.
 */
UCLASS()
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoVPEditorSubsystem : public UEditorSubsystem
{
	GENERATED_BODY()

public:
	static const FName FillViewportTypeName;
	static const FName KeyViewportTypeName;

	/** The editor's instance; null without an editor. */
	static UNorvoVPEditorSubsystem* Get();

	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	/** The active cameras changed; an invalid camera keeps the one before. */
	void UpdateCameras(TWeakObjectPtr<AActor> Fill, TWeakObjectPtr<AActor> Key);
	/**
	 * The scene viewport of the first open output viewport of the signal, locked to the camera and sized to Size;
	 * empty when no such viewport is open.
	 */
	TWeakPtr<FSceneViewport> GetSceneViewport(TWeakObjectPtr<AActor> Camera, FIntPoint Size, bool bKey);
	TSharedPtr<SEditorViewport> GetViewportWidget(bool bKey) const;
	bool HasViewportLayoutEntity(ENorvoMediaIOSignal Signal) const;

	/** An output viewport opened under the pane's key; it replaces whichever had that key. */
	void RegisterLayoutEntity(FName ConfigKey, FNorvoViewportLayoutEntity* Entity);
	/** The output viewport is going: its key is removed while it is that viewport's, never another's. */
	void UnregisterLayoutEntity(FName ConfigKey, const FNorvoViewportLayoutEntity* Entity);

	void RegisterBlueprintAsyncAction(UBlueprintAsyncActionBase* Action);
	void UnregisterBlueprintAsyncAction(UBlueprintAsyncActionBase* Action);

	TWeakObjectPtr<AActor> GetActiveFillCamera() const { return ActiveFillCamera; }
	TWeakObjectPtr<AActor> GetActiveKeyCamera() const { return ActiveKeyCamera; }
	const TMap<FName, FNorvoViewportLayoutEntity*>& GetLayoutEntities() const { return LayoutEntities; }

private:
	void PostPIEStarted(bool bIsSimulating);
	void PrePIEEnded(bool bIsSimulating);
	void EndPIE(bool bIsSimulating);
	void OnEnginePreExit();
	void OnLevelViewportClientListChanged();
	void OnLevelActorsRemoved(AActor* Actor);
	/** Locks each output viewport to the camera of its signal. */
	void LockCameras();
	void SetPIEOnViewports(bool bPIE);
	bool UpdateActiveCameras(bool bPIE);
	TWeakObjectPtr<AActor> GetActiveCamera(bool bPIE, TWeakObjectPtr<AActor> Camera) const;

	/** List of async blueprint tasks that are being kept alive by this subsystem so will still work after switching level. */
	UPROPERTY()
	TArray<UBlueprintAsyncActionBase*> ReferencedAsyncActions;

	TWeakObjectPtr<AActor> FillCamera;
	TWeakObjectPtr<AActor> KeyCamera;
	TWeakObjectPtr<AActor> ActiveFillCamera;
	TWeakObjectPtr<AActor> ActiveKeyCamera;
	/** The open output viewports, by their pane's key; the level editor's layouts own them. */
	TMap<FName, FNorvoViewportLayoutEntity*> LayoutEntities;
};
