#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "FixtureTypes.generated.h"

/** How a stage is run; the entries carry display names for the editor. */
UENUM(BlueprintType)
enum class EFixtureStageMode : uint8
{
	ZVP_None UMETA(DisplayName = "No Stage"),
	/** Camera feed with rendered overlays. */
	ZVP_AR UMETA(DisplayName = "Augmented Reality"),
	ZVP_VR = 5 UMETA(Hidden),
};

/** A plain enum (not an enum class) with a value of its own. */
UENUM()
enum EFixturePlainEnum
{
	FPE_First,
	FPE_Second = 10,
};

/** One configured output. */
USTRUCT(BlueprintType)
struct FFixtureOutput
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Fixture")
	FString Label;

	UPROPERTY(EditAnywhere, Category = "Fixture")
	FIntPoint Resolution = FIntPoint(1920, 1080);

	UPROPERTY(EditAnywhere, Category = "Fixture")
	EFixtureStageMode Mode = EFixtureStageMode::ZVP_None;

	bool operator==(const FFixtureOutput& Other) const { return Label == Other.Label && Resolution == Other.Resolution && Mode == Other.Mode; }
};

/** A struct deriving from another reflected struct. */
USTRUCT()
struct FFixtureWeightedOutput : public FFixtureOutput
{
	GENERATED_BODY()

	UPROPERTY()
	float Weight = 0.5f;
};

/** Holds objects, so that containers of it keep them alive. */
USTRUCT()
struct FFixtureHolder
{
	GENERATED_BODY()

	UPROPERTY()
	UObject* Held = nullptr;

	UPROPERTY()
	TArray<UObject*> MoreHeld;
};
