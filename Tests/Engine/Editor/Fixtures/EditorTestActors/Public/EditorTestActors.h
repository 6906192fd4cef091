#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Components/ActorComponent.h"
#include "GameFramework/Actor.h"
#include "GameFramework/SaveGame.h"
#include "UObject/Interface.h"
#include "UObject/SoftObjectPtr.h"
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

/** A component that can tick and counts its ticks. */
UCLASS()
class EDITORTESTACTORS_API UEditorTestTickingComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UEditorTestTickingComponent();

	int32 TickCount = 0;

	void TickComponent(float DeltaTime, enum ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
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

/** A reflected enum of the saved values; its default is not its first entry. */
UENUM()
enum class EEditorTestKind : uint8
{
	First,
	Second,
	Third,
};

/** An enum of the old form, held as a TEnumAsByte. */
UENUM()
enum EEditorTestOldKind
{
	EEditorTestOldKind_None,
	EEditorTestOldKind_Some,
};

/** A struct inside a struct of the saved values; every member starts away from zero. */
USTRUCT()
struct EDITORTESTACTORS_API FEditorTestInnerValues
{
	GENERATED_BODY()

	UPROPERTY()
	bool bOn = true;

	UPROPERTY()
	FString Label = TEXT("inner");

	UPROPERTY()
	TArray<int32> Numbers = {1, 2};
};

USTRUCT()
struct EDITORTESTACTORS_API FEditorTestOuterValues
{
	GENERATED_BODY()

	UPROPERTY()
	FEditorTestInnerValues Inner;

	UPROPERTY()
	float Scale = 1.f;

	UPROPERTY()
	EEditorTestKind Kind = EEditorTestKind::Second;
};

/**
 * A value of every kind that saving keeps, each with a default other than zero or empty, so that a value set back to
 * zero differs from its default. Saved as an asset, as a save game and as config.
 */
UCLASS(config = Game)
class EDITORTESTACTORS_API UEditorTestEveryKind : public USaveGame
{
	GENERATED_BODY()

public:
	UEditorTestEveryKind();

	UPROPERTY(Config)
	bool bOnByDefault = true;

	UPROPERTY(Config)
	bool bOffByDefault = false;

	UPROPERTY(Config)
	uint8 bBitOnByDefault : 1;

	UPROPERTY(Config)
	int8 Int8 = 1;

	UPROPERTY(Config)
	int16 Int16 = 1;

	UPROPERTY(Config)
	int32 Int32 = 1;

	UPROPERTY(Config)
	int64 Int64 = 1;

	UPROPERTY(Config)
	uint8 UInt8 = 1;

	UPROPERTY(Config)
	uint16 UInt16 = 1;

	UPROPERTY(Config)
	uint32 UInt32 = 1;

	UPROPERTY(Config)
	uint64 UInt64 = 1;

	UPROPERTY(Config)
	float Float = 1.f;

	UPROPERTY(Config)
	double Double = 1.0;

	UPROPERTY(Config)
	FString String = TEXT("default");

	UPROPERTY(Config)
	FName Name = TEXT("Default");

	UPROPERTY(Config)
	FText Text = FText::FromString(TEXT("Default"));

	UPROPERTY(Config)
	EEditorTestKind Kind = EEditorTestKind::Second;

	UPROPERTY(Config)
	TEnumAsByte<EEditorTestOldKind> OldKind = EEditorTestOldKind_Some;

	UPROPERTY(Config)
	FEditorTestOuterValues Struct;

	UPROPERTY(Config)
	TArray<FString> Strings = {TEXT("a"), TEXT("b")};

	UPROPERTY(Config)
	TArray<FEditorTestInnerValues> Structs = {FEditorTestInnerValues()};

	UPROPERTY(Config)
	TMap<FString, int32> Map = {{TEXT("one"), 1}};

	UPROPERTY(Config)
	TSet<FName> Set = {TEXT("Member")};

	UPROPERTY(Config)
	UObject* Object = nullptr;

	UPROPERTY(Config)
	TSubclassOf<UObject> Class;

	UPROPERTY(Config)
	TSoftObjectPtr<UObject> SoftObject;

	UPROPERTY(Config)
	TSoftClassPtr<UObject> SoftClass;

	UPROPERTY(Config)
	int32 Fixed[2] = {1, 2};
};

/** An object whose constructor makes a part and changes it away from the part class's defaults. */
UCLASS()
class EDITORTESTACTORS_API UEditorTestOwner : public UObject
{
	GENERATED_BODY()

public:
	UEditorTestOwner();

	UPROPERTY()
	UEditorTestEveryKind* Part = nullptr;
};

/** References inside a struct: one saved, one not. */
USTRUCT()
struct EDITORTESTACTORS_API FEditorTestReferences
{
	GENERATED_BODY()

	UPROPERTY()
	UObject* Saved = nullptr;

	UPROPERTY(Transient)
	UObject* NotSaved = nullptr;
};

/** An asset holding references of every kind a package save follows or passes over. */
UCLASS()
class EDITORTESTACTORS_API UEditorTestReferrer : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	UObject* Reference = nullptr;

	UPROPERTY(Transient)
	UObject* TransientReference = nullptr;

	UPROPERTY()
	TWeakObjectPtr<UObject> WeakReference;

	UPROPERTY()
	TSoftObjectPtr<UObject> SoftReference;

	UPROPERTY()
	TArray<FEditorTestReferences> Nested;

	UPROPERTY()
	TMap<FName, UObject*> Named;
};

/** A widget Blueprint's class, as the designer would make one. */
UCLASS()
class EDITORTESTACTORS_API UEditorTestWidget : public UUserWidget
{
	GENERATED_BODY()
};
