#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "NorvoAsyncActionsTestListener.generated.h"

class UNorvoAsyncAddKynmar;
class UNorvoAsyncConnectCamera;
class UNorvoAsyncDiscoverKynmar;
class UNorvoCameraSettings;
class UNorvoKynmar;

/**
 * Binds to the asynchronous nodes' Completed events as a Blueprint graph does. Each event heard is written as one
 * line into a list the test shares, so the test can still read it after the engine (and this object) went away.
 */
UCLASS()
class NORVOASYNCACTIONSTESTLISTENER_API UNorvoAsyncActionsTestListener : public UObject
{
	GENERATED_BODY()

public:
	void Listen(UNorvoAsyncConnectCamera* Action);
	void Listen(UNorvoAsyncDiscoverKynmar* Action);
	void Listen(UNorvoAsyncAddKynmar* Action);

	TSharedRef<TArray<FString>> Heard = MakeShared<TArray<FString>>();

	/** What the events delivered, held as a Blueprint variable would hold them. */
	UPROPERTY()
	TArray<UNorvoCameraSettings*> CameraSettings;

	UPROPERTY()
	TArray<UNorvoKynmar*> Kynmars;

	UFUNCTION()
	void HandleCameraConnected(bool Success, UNorvoCameraSettings* Settings, FString ErrorMessage);

	UFUNCTION()
	void HandleKynmarsDiscovered(bool Success, FString ErrorMessage);

	UFUNCTION()
	void HandleKynmarAdded(UNorvoKynmar* Kynmar, bool Success, FString ErrorMessage);
};
