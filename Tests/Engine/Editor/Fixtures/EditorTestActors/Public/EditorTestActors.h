#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "GameFramework/Actor.h"
#include "GameFramework/SaveGame.h"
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

	/** Times the actor's construction ran. */
	int32 ConstructionCount = 0;

	void Tick(float DeltaSeconds) override;
	void OnConstruction(const FTransform& Transform) override;

protected:
	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
};

/** An actor whose root has a transform of its own (a scaled mesh), ticking in editor viewports when asked to. */
UCLASS()
class EDITORTESTACTORS_API AEditorTestViewportActor : public AEditorTestActor
{
	GENERATED_BODY()

public:
	AEditorTestViewportActor();

	UPROPERTY(EditAnywhere, Category = Test)
	bool bTickInViewports = true;

	bool ShouldTickIfViewportsOnly() const override { return bTickInViewports; }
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

/** One entry of the test save game's list. */
USTRUCT()
struct EDITORTESTACTORS_API FEditorTestSaveEntry
{
	GENERATED_BODY()

	UPROPERTY()
	FString Label;

	UPROPERTY()
	FVector Place = FVector(0.f, 0.f, 0.f);
};

/** A save game with a value of each kind the tests round-trip. */
UCLASS()
class EDITORTESTACTORS_API UEditorTestSaveGame : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY()
	int32 Level = 0;

	UPROPERTY()
	FString PlayerName;

	UPROPERTY()
	TArray<FEditorTestSaveEntry> Entries;

	/** Not kept between runs. */
	UPROPERTY(Transient)
	int32 Scratch = 0;
};

/** A widget Blueprint's class, as the designer would make one. */
UCLASS()
class EDITORTESTACTORS_API UEditorTestWidget : public UUserWidget
{
	GENERATED_BODY()
};
