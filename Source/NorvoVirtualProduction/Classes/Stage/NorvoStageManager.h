#pragma once

#include "CoreMinimal.h"
#include "Stage/NorvoStageData.h"
#include "UObject/Object.h"
#include "NorvoStageManager.generated.h"

class ANorvoStage;

/**
 * Named poses of the stage origin, so one level can host several sets or camera positions: a pose is taken from the
 * stage or computed from the editor viewport (where the tracked camera would see what the viewport shows), recalled
 * ("piloted"), removed, and kept in a save game between editor runs. A rooted singleton.
 */
UCLASS(BlueprintType, Blueprintable)
class NORVOVIRTUALPRODUCTION_API UNorvoStageManager : public UObject
{
	GENERATED_BODY()

public:
	UNorvoStageManager();

	/** Singleton access. */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Get Stage Manager", Keywords = "Norvo Stage Manager", ToolTip = "Singleton access."))
	static UNorvoStageManager* Get();

	/** Poses computed from the viewport keep only its yaw, and the stage's current height. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	bool bDropStagesLockZ = true;

	/**
	 * Adds a pose named Name: the stage's own, or the one under which the stage's camera would sit where the editor
	 * viewport is. False for an empty or taken name, without a single stage, or without a viewport or a camera.
	 */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (ToolTip = "Stage pose will be calculated and added based on location / rotation of the viewport"))
	bool AddStage(const FString& Name, bool bCalculateFromViewport);

	/** Moves the stage (and its camera with it) to the named pose. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool PilotStage(const FString& Name);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool RemoveStage(const FString& Name);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool GetStage(const FString& Name, FNorvoStageData& OutStage) const;

	/** The poses in the order they were added. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	TArray<FNorvoStageData> GetStages() const { return Stages; }

	/** The poses, newest first. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	TArray<FNorvoStageData> GetStagesSorted() const;

	/** A name for the next pose, counted on from the last one added ("Stage-3" after "Stage-2"). */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	FString GetNextDefaultName() const;

	/** Writes the poses to the save game; adding and removing do not. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SaveStages();

	/** Whether the current world holds exactly one stage. */
	bool HasValidStage();

private:
	ANorvoStage* FindStageActor();
	int32 IndexOfStage(const FString& Name) const;
	bool IsNameAvailable(const FString& Name) const { return IndexOfStage(Name) < 0; }
	void LoadStages();
	/** The pose under which the stage's camera would sit at the editor viewport; false without viewport or camera. */
	bool CalculateFromViewport(ANorvoStage& Stage, FVector& OutLocation, FRotator& OutRotation) const;

	UPROPERTY()
	TArray<FNorvoStageData> Stages;
};
