#pragma once

#include "CoreMinimal.h"
#include "LiveLinkNorvoTypes.h"
#include "LiveLinkTypes.h"
#include "NorvoStatus.h"
#include "NorvoVirtualProductionMode.h"
#include "Tickable.h"
#include "UObject/Object.h"
#include "Templates/SubclassOf.h"
#include "TimecodeSynchronizer.h"
#include "NorvoManager.generated.h"

class AGameModeBase;
class INorvoVirtualProductionEditor;
class UNorvoLiveLinkComponentController;
class UWorld;
enum class ENorvoTrackingStatus : uint8;

/** The NorvoManager starts up all the various services and managers at the appropriate tick */
UCLASS(Transient, BlueprintType, meta = (ToolTip = "The NorvoManager starts up all the various services and managers at the appropriate tick"))
class NORVOVIRTUALPRODUCTION_API UNorvoManager : public UObject, public FTickableGameObject
{
	GENERATED_BODY()

public:
	/** One evaluated tracking subject of the last tracking refresh. */
	struct SnapshotInfo
	{
		FLiveLinkSubjectKey SubjectKey;
		/** The camera component that follows this subject; null when none does. */
		UNorvoLiveLinkComponentController* Component = nullptr;
		FLiveLinkNorvoFrameData FrameData;
	};

	UNorvoManager();
	virtual ~UNorvoManager();

	/** Singleton access. */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Get Norvo Manager", Keywords = "Norvo Manager", ToolTip = "Singleton access."))
	static UNorvoManager* Get();

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FNorvoStatus TrackingStatus;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FNorvoStatus LensStatus;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FNorvoStatus VideoStatus;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FNorvoStatus SyncStatus;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FNorvoStatus TcSyncStatus;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FNorvoStatus JamStatus;

	UPROPERTY(VisibleAnywhere, BlueprintReadWrite, Category = "Norvo")
	bool IsDistortingInPlay = false;

	/** The timecode synchronizer in use. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	TWeakObjectPtr<UTimecodeSynchronizer> CurrentTimecodeSynchronizer;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	bool bTriedSyncOnce = false;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FFrameNumber FrameNumber;

	/** A render is running; cleared by Tick once no movie capture is active. */
	UPROPERTY()
	bool bIsRendering = false;

	/** LiveLink subject name last seen on a camera's LiveLink component. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FString CameraSubjectName;

	/** Names of the LiveLink subjects of the maker's sources, rebuilt by every tracking refresh. */
	UPROPERTY()
	TArray<FName> SubjectNames;

	/** Get compositing mode from the settings */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (Keywords = "Norvo Compositing Mode", ToolTip = "Get compositing mode from the settings"))
	ENorvoVirtualProductionMode GetMode();

	/** Get compositing mode from the settings as a string */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (Keywords = "Norvo Compositing Mode", ToolTip = "Get compositing mode from the settings as a string"))
	FString GetModeAsString();

	/** The world Blueprint calls of the services run in: the game or play-in-editor world when there is one, else the editor's. */
	static TWeakObjectPtr<UWorld> GetWorldContext();
	/** The same world, or null; the editor module tells in an editor, the engine's game world in a game. */
	static UWorld* FindWorld();

	/** The tracking subjects evaluated by the last tracking refresh. */
	const TArray<SnapshotInfo>& GetSnapshots() const { return Snapshots; }

	/** The LiveLink components of the camera actors in the world the editor reports, in actor order. */
	TArray<UNorvoLiveLinkComponentController*> GetNorvoLiveLinkComponents();

	/** Points camera components that follow no subject of the maker's sources at the first one. */
	void UpdateAllNorvoCamerasSubjectNames(const TArray<UNorvoLiveLinkComponentController*>& Controllers);

	/**
	 * Counts the assets of the project's media folder by kind, adding to the counters: media players, sources,
	 * textures and outputs. Assets of streamed remote sources are left out.
	 */
	void CountMediaAssets(int32& MediaPlayers, int32& MediaSources, int32& MediaTextures, int32& MediaOutputs);

	/** Keeps the timecode synchronizer's last event. */
	void OnSyncEvent(ETimecodeSynchronizationEvent Event);
	ETimecodeSynchronizationEvent GetLastSyncEvent() const { return LastSyncEvent; }

	/** Recomputes the status lights now, without polling the devices. */
	void UpdateStatus();

	/** Asks the multi-engine server to broadcast a level selection; only a master broadcasts. */
	bool BroadcastChangeLevel(int32 LevelIndex);

	// FTickableGameObject
	virtual void Tick(float DeltaTime) override;
	virtual bool IsTickableInEditor() const override { return true; }
	virtual bool IsTickableWhenPaused() const override { return false; }
	virtual ETickableTickType GetTickableTickType() const override { return ETickableTickType::Always; }
	virtual TStatId GetStatId() const override { return TStatId(); }

	bool IsDefaultObject() const { return bIsDefaultObject; }
	TSubclassOf<AGameModeBase> GetGameModeClass() const { return GameModeClass; }

private:
	/** Applies the settings and starts the services; the editor's part only with the editor module (null in a game). */
	void OnFirstTick(INorvoVirtualProductionEditor* Editor);
	/** Tells the other engines that play-in-editor starts or stops; called before bWasInPIE follows the change. */
	void BroadcastIfMultiEngineMaster();
	/** The device poll after every status refresh. */
	void RefreshKynmars();

	void UpdateTrackingStatus();
	void UpdateLensStatus();
	void UpdateVideoStatus();
	void UpdateSyncStatus();
	/** True when genlock is fine or not required; otherwise the sync light turns yellow with the reason. */
	bool CheckGenlockStatus();
	void UpdateCameraSubjectName(FName SubjectName, UNorvoLiveLinkComponentController* Controller, const FString& CameraName);
	static bool ErrorTrackingStatus(ENorvoTrackingStatus Status);
	static bool WarningTrackingStatus(ENorvoTrackingStatus Status);

	bool bWasInPIE = false;
	bool bFirstTickPending = true;
	bool bIsDefaultObject = false;
	float TimeSinceStatusUpdate = 0.0f;
	float StatusUpdateInterval = 2.0f;
	TArray<SnapshotInfo> Snapshots;
	ENorvoVirtualProductionMode CachedMode = ENorvoVirtualProductionMode::ZVP_VFX;
	FString ModeString;
	TSubclassOf<AGameModeBase> GameModeClass;
	bool bGameModeFound = false;
	bool bStatusReported = false;
	ETimecodeSynchronizationEvent LastSyncEvent = ETimecodeSynchronizationEvent::SynchronizationStopped;
};
