#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Pawn.h"
#include "NorvoCameraInterface.h"
#include "NorvoCameraBase.generated.h"

class ANorvoMediaPlane;
class ANorvoMediaReceiver;
class UCameraComponent;
class UMaterialInstanceDynamic;
class UNorvoLiveLinkComponentController;

/** How the camera finds the distance of the subject its media plane stands at. */
UENUM(BlueprintType)
enum class EMediaPlaneDistanceMode : uint8
{
	Camera = 0 UMETA(ToolTip = "Subject positioned manually relative to camera (default)"),
	FocalDistance = 1 UMETA(ToolTip = "Subject positioned by the focal distance from tracking data (in play only)"),
	Actor = 2 UMETA(ToolTip = "Subject position tied to an actor in the scene"),
};

/**
 * The common base of the plugin's tracked cameras. Besides its camera it carries the LiveLink component that
 * delivers tracking and lens data, the lens-distortion Blueprint, the four post-process materials through which
 * live video is composited with the scene, the media materials of the level's receivers, and an optional media
 * plane that it keeps in front of the lens. Compositing switches reach the materials only when they change; the
 * live video textures are bound once, and again whenever the materials or the video assets change.
 */
UCLASS(Config = Game, HideCategories = (Navigation), BlueprintType, Blueprintable)
class NORVOVIRTUALPRODUCTION_API ANorvoCameraBase : public APawn, public INorvoCameraInterface
{
	GENERATED_BODY()

public:
	ANorvoCameraBase(const FObjectInitializer& ObjectInitializer);

	/** At the start of play the viewport captures the mouse (game-only input). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo", meta = (DisplayName = "Auto Capture Cursor"))
	bool bShouldAutoCaptureCursor = true;

	/** The runtime picks this camera's LiveLink subject; off to choose it by hand. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo", meta = (DisplayName = "Auto Set LiveLink Subject"))
	bool bAutoSetLiveLinkSubject = true;

	/** This camera hands each take its start timecode; with several cameras only one should. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo", meta = (DisplayName = "Should Set Take Timecode"))
	bool bShouldSetTakeTimecode = true;

	/** Off passes the camera image through clean, without graphics. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Compositing")
	bool bCGEnabled = true;

	/** Off shows clean graphics without video. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Compositing")
	bool bVideoEnabled = true;

	/** Shows the alpha of the post-process. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Compositing")
	bool bDebugAlpha = false;

	/** Converts the keyed video texture from linear to sRGB. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Compositing", meta = (DisplayName = "Linear To sRGB"))
	bool bLinearTosRGB = false;

	/** A media plane the camera places and scales; it should be attached to the camera. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Media Plane")
	ANorvoMediaPlane* MediaPlane = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Media Plane")
	EMediaPlaneDistanceMode MediaPlaneDistanceMode = EMediaPlaneDistanceMode::Camera;

	/** In cm. Set by hand in Camera mode; the other modes write it. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Media Plane")
	float MediaPlaneDistance = 500.0f;

	/** In Actor mode: the actor whose depth in front of the camera is the distance. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Media Plane")
	AActor* MediaPlaneActor = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Media Plane")
	float MediaPlaneScalingFactor = 1.0f;

	/** In cm, added to the distance. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Media Plane")
	float MediaPlaneDistanceOffset = 0.0f;

	/** For Blueprints that drive the lens distortion in the editor. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	bool ShouldTickDistortionInEditor = true;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo|Compositing")
	UMaterialInstanceDynamic* PPBeforeTranslucencyMaterialInstance = nullptr;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo|Compositing")
	UMaterialInstanceDynamic* PPSSRInputMaterialInstance = nullptr;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo|Compositing")
	UMaterialInstanceDynamic* PPBeforeTonemapperMaterialInstance = nullptr;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo|Compositing")
	UMaterialInstanceDynamic* PPAfterTonemapperMaterialInstance = nullptr;

	/** Whether a level sequence spawned the camera (it carries the tag "SequencerActor"). */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool IsSpawned() override;

	// INorvoCameraInterface
	bool IsTessalyCamera() override { return true; }
	/** The video textures were made again: the next tick binds them into the materials. */
	void SetRequiresVideoAssetUpdate() override;

	// AActor
#if WITH_EDITOR
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
	void PostEditMove(bool bFinished) override;
#endif
	void PostActorCreated() override;
	void Tick(float DeltaSeconds) override;
	bool ShouldTickIfViewportsOnly() const override { return true; }
	void OnConstruction(const FTransform& Transform) override;
	void Destroyed() override;

	/** Binds the live video into one of the camera's materials; each camera kind binds the signals it uses. */
	virtual void SetupVideoInPPMaterial(UMaterialInstanceDynamic* Material) {}

	UCameraComponent* GetCameraComponent() const { return Camera; }
	UNorvoLiveLinkComponentController* GetNorvoLiveLink() const { return NorvoLiveLink; }
	USceneComponent* GetDistortionBlueprint() const { return NorvoDistortionBlueprint; }
	/** The materials the camera feeds: the four post-process materials (null where missing), then the receivers'. */
	const TArray<UMaterialInstanceDynamic*>& GetPPMaterialsCache() const { return PPMaterialsCache; }
	/** The media receivers of the level the camera feeds. */
	TArray<ANorvoMediaReceiver*> GetMediaReceivers() const;

protected:
	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

	/** Sets a scalar on every cached material. */
	void SetScalarOnPPMaterials(FName ParameterName, float Value);
	void SetScalarsOnPPMaterials(const TMap<FName, float>& Parameters);
	void SetColorsOnPPMaterials(const TMap<FName, FLinearColor>& Parameters);

	/**
	 * The cached materials changed: the next tick writes every switch's current value to all of them, the new ones
	 * included. Camera kinds with switches of their own write theirs again too.
	 */
	virtual void InvalidateAppliedSwitches();

	/** Clears the video-bound and take-timecode flags, as the end of play does. */
	void ClearPlayFlags();

	/** The transform under the root that carries the camera (and that the lens distortion moves). */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	USceneComponent* NorvoTransform = nullptr;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	UCameraComponent* Camera = nullptr;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	UNorvoLiveLinkComponentController* NorvoLiveLink = nullptr;

	/** The lens-distortion Blueprint (a UNorvoLensDistortionBlueprintBase); null without the tracking module or the Blueprint. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	USceneComponent* NorvoDistortionBlueprint = nullptr;

private:
	void OnActorSpawned(AActor* Actor);
	void OnActorDeleted(AActor* Actor);
	void MediaMeshChanged();
	void SubscribeToLevelActorEvents();
	void UnsubscribeFromLevelActorEvents();

	void UpdateMediaReceiversCache();
	void CreatePPMaterials();
	void UpdatePPMaterialsCache();
	void UpdateMediaPlaneDistance();
	void WriteChangedSwitches();
	void HandOverTakeTimecode();
	static void EnableCustomDepthOnActor(AActor* Actor);

	UPROPERTY()
	TSubclassOf<USceneComponent> NorvoDistortionBPClass;

	UPROPERTY()
	TArray<UMaterialInstanceDynamic*> PPMaterialsCache;

	/** Weak: a receiver may be deleted and collected while the camera lives. */
	TArray<TWeakObjectPtr<ANorvoMediaReceiver>> MediaReceiversCache;

	/** Values last written to the materials; a difference from the property triggers the write. */
	bool bAppliedCGEnabled = false;
	bool bAppliedVideoEnabled = false;
	bool bAppliedDebugAlpha = false;
	bool bAppliedLinearTosRGB = false;
	/** False until the switches were written to the current materials: the next tick writes them all. */
	bool bSwitchesApplied = false;

	bool bVideoMaterialsReady = false;
	/** The recorder's serial of the take this camera gave a start timecode, while that take runs. */
	TOptional<uint32> TimecodeTakeSerial;

	FDelegateHandle LevelActorAddedHandle;
	FDelegateHandle LevelActorDeletedHandle;
};
