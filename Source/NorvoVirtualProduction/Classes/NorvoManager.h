#pragma once

#include "CoreMinimal.h"
#include "NorvoStatus.h"
#include "NorvoVirtualProductionMode.h"
#include "Tickable.h"
#include "UObject/Object.h"
#include "NorvoManager.generated.h"

/** The NorvoManager starts up all the various services and managers at the appropriate tick */
UCLASS(Transient, BlueprintType, meta = (ToolTip = "The NorvoManager starts up all the various services and managers at the appropriate tick"))
class NORVOVIRTUALPRODUCTION_API UNorvoManager : public UObject, public FTickableGameObject
{
	GENERATED_BODY()

public:
	UNorvoManager();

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

	// FTickableGameObject
	virtual void Tick(float DeltaTime) override;
	virtual bool IsTickableInEditor() const override { return true; }
	virtual bool IsTickableWhenPaused() const override { return false; }
	virtual ETickableTickType GetTickableTickType() const override { return ETickableTickType::Always; }
	virtual TStatId GetStatId() const override { return TStatId(); }

	bool IsDefaultObject() const { return bIsDefaultObject; }

private:
	bool bWasInPIE = false;
	bool bFirstTickPending = true;
	bool bIsDefaultObject = false;
	float TimeSinceStatusUpdate = 0.0f;
	float StatusUpdateInterval = 2.0f;
};
