#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "UObject/Interface.h"
#include "EditorTestActors.generated.h"

UINTERFACE()
class EDITORTESTACTORS_API UEditorTestMarker : public UInterface
{
	GENERATED_BODY()
};

/** Implemented by actors tests look for with GetAllActorsWithInterface. */
class EDITORTESTACTORS_API IEditorTestMarker
{
	GENERATED_BODY()
};

/** An actor that ticks and counts what happened to it. */
UCLASS()
class EDITORTESTACTORS_API AEditorTestActor : public AActor, public IEditorTestMarker
{
	GENERATED_BODY()

public:
	AEditorTestActor();

	UPROPERTY(EditAnywhere, Category = Test)
	int32 Score = 0;

	int32 BeginPlayCount = 0;
	int32 EndPlayCount = 0;
	int32 TickCount = 0;
	/** Ticks that ran while the engine said a play-in-editor world was running its code. */
	int32 TicksInPlayInEditorWorld = 0;
	EEndPlayReason::Type LastEndPlayReason = EEndPlayReason::Quit;

	void Tick(float DeltaSeconds) override;

protected:
	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
};

/** Its constructor looks for a class that does not exist, as engine classes look for Blueprint classes. */
UCLASS()
class EDITORTESTACTORS_API UEditorTestClassFinder : public UObject
{
	GENERATED_BODY()

public:
	UEditorTestClassFinder();

	UPROPERTY()
	UClass* FoundClass = nullptr;
};
