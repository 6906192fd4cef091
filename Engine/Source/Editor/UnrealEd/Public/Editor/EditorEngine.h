#pragma once

#include "CoreMinimal.h"
#include "EditorSubsystem.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Misc/Optional.h"
#include "PlayInEditorDataTypes.h"
#include "Subsystems/SubsystemCollection.h"
#include "EditorEngine.generated.h"

/**
 * The engine of the editor process: the editor world (the open map), play-in-editor sessions and the editor
 * subsystems. GEditor while it runs.
 *
 * Play-in-editor: RequestPlaySession queues a request that starts at the beginning of the next editor tick
 * (StartQueuedPlaySessionRequest): BeginPIE, then the play world (a copy of the editor world, WorldType PIE, in a
 * "UEDPIE_0_<Map>" package, with its own world context) is made and begins play, then PostPIEStarted. RequestEndPlayMap
 * ends the session at the beginning of the next tick (EndPlayMap): PrePIEEnded, the actors end play, EndPIE (PlayWorld
 * is still set), then the play world is destroyed, PlayWorld cleared, ShutdownPIE, and garbage is collected.
 */
class FLevelEditorViewportClient;

UCLASS(config = Engine, transient)
class UNREALED_API UEditorEngine : public UEngine
{
	GENERATED_BODY()

public:
	UEditorEngine();
	~UEditorEngine() override;

	/** The play-in-editor world while a session runs; null otherwise. */
	UPROPERTY()
	UWorld* PlayWorld = nullptr;

	/** Whether the running session simulates rather than plays. */
	bool bIsSimulatingInEditor = false;

	/** Set by RequestEndPlayMap; the session ends at the next tick. */
	bool bRequestEndPlayMapQueued = false;

	/** Starts the editor world (a blank map until the startup map opens) and the editor subsystems. */
	void Init(IEngineLoop* InEngineLoop) override;
	/** Opens the project's startup map (GameMapsSettings EditorStartupMap) as the editor world. */
	void Start() override;
	/** Ends a running session, deinitialises the editor subsystems and destroys the editor world. */
	void PreExit() override;
	/** Ends or starts a requested session first, then ticks like the engine. */
	void Tick(float DeltaSeconds, bool bIdleMode) override;
	void BeginDestroy() override;

	// Play in editor

	/** Queues a session; it starts at the next tick. A second request replaces a queued one. */
	void RequestPlaySession(const FRequestPlaySessionParams& InParams);
	void CancelRequestPlaySession();
	bool IsPlaySessionRequestQueued() const { return PlaySessionRequest.IsSet(); }
	const TOptional<FRequestPlaySessionParams>& GetPlaySessionRequest() const { return PlaySessionRequest; }
	/** Starts the queued session now (the editor's tick calls it). */
	void StartQueuedPlaySessionRequest();
	/** Starts a session now. */
	virtual void StartPlayInEditorSession(FRequestPlaySessionParams& InRequestParams);
	/** Asks the running session to end at the next tick; nothing when none runs. */
	void RequestEndPlayMap();
	bool ShouldEndPlayMap() const { return bRequestEndPlayMapQueued; }
	/** Ends the running session now. */
	virtual void EndPlayMap();
	/** A session runs (started and not yet ended). */
	bool IsPlaySessionInProgress() const { return PlayInEditorSessionInfo.IsSet(); }
	/** A session runs inside this process. */
	bool IsPlayingSessionInEditor() const { return IsPlaySessionInProgress() && PlayInEditorSessionInfo->SessionDestination == EPlaySessionDestinationType::InProcess; }
	bool IsSimulateInEditorInProgress() const { return IsPlaySessionInProgress() && bIsSimulatingInEditor; }
	/** How many sessions started in this process. */
	STANDIN_TEST_HOOK int32 GetNumPlaySessionsStarted() const { return NumPlaySessionsStarted; }

	// Worlds

	/** The context of the editor world (the open map). */
	FWorldContext& GetEditorWorldContext(bool bEnsureIsGWorld = false);
	/** The context of the play world of that instance; null when none runs. */
	FWorldContext* GetPIEWorldContext(int32 WorldPIEInstance = 0);
	/** Tears the map down: FLevelEditorModule::OnMapChanged(TearDownWorld) and MapChange, then the world is destroyed. */
	void EditorDestroyWorld(FWorldContext& Context, const FText& CleanseText, UWorld* NewWorld = nullptr);
	/** Replaces the open map with a new, blank one (refused during play): tear-down, then OnMapChanged(NewMap). */
	UWorld* NewMap();

	// Level viewports

	/** The level editor's viewports, in the order they were made; the editor makes one perspective viewport at start. */
	const TArray<FLevelEditorViewportClient*>& GetLevelViewportClients() const { return LevelViewportClients; }
	/** A viewport joins the list (FLevelEditorViewportClient does this when made, and leaves when destroyed). */
	void AddLevelViewportClients(FLevelEditorViewportClient* ViewportClient);
	/** A level viewport client joined or left the list. */
	DECLARE_EVENT(UEditorEngine, FViewportClientListChangedEvent);
	FViewportClientListChangedEvent& OnLevelViewportClientListChanged() { return LevelViewportClientListChangedEvent; }
	void RemoveLevelViewportClients(FLevelEditorViewportClient* ViewportClient);
	/**
	 * The client of the viewport the editor makes for itself at start (null before and after): the level editor's
	 * window shows it in its level viewport.
	 */
	STANDIN_TEST_HOOK TSharedPtr<FLevelEditorViewportClient> StandInGetMainViewportClient() const { return MainViewportClient; }

	// Editor subsystems

	template <typename TSubsystemClass>
	TSubsystemClass* GetEditorSubsystem() const
	{
		return EditorSubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
	}

	UEditorSubsystem* GetEditorSubsystemBase(TSubclassOf<UEditorSubsystem> SubsystemClass) const
	{
		return EditorSubsystemCollection.GetSubsystem<UEditorSubsystem>(SubsystemClass);
	}

	template <typename TSubsystemClass>
	const TArray<TSubsystemClass*>& GetEditorSubsystemArray() const
	{
		return EditorSubsystemCollection.GetSubsystemArray<TSubsystemClass>(TSubsystemClass::StaticClass());
	}

protected:
	/** The queued request, started at the next tick. */
	TOptional<FRequestPlaySessionParams> PlaySessionRequest;
	/** The request of the running session. */
	TOptional<FRequestPlaySessionParams> PlayInEditorSessionInfo;

private:
	friend class FEditorFileUtils;

	/** Sets the editor world after a load or a new map and tells the level editor. */
	void SetEditorWorld(UWorld* World);
	/** Destroys the world of the editor context without telling the level editor (exit). */
	void DestroyEditorWorldQuietly();

	FSubsystemCollection<UEditorSubsystem> EditorSubsystemCollection;
	int32 NumPlaySessionsStarted = 0;
	TArray<FLevelEditorViewportClient*> LevelViewportClients;
	FViewportClientListChangedEvent LevelViewportClientListChangedEvent;
	/** The viewport the editor makes for itself; shared with the level editor's viewport widget that shows it. */
	TSharedPtr<FLevelEditorViewportClient> MainViewportClient;
};

/** The editor engine while the process runs as the editor; null in a game and before start or after exit. */
extern UNREALED_API UEditorEngine* GEditor;
