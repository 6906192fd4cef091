#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "JsonFixtureTypes.generated.h"

UENUM(BlueprintType)
enum class EJsonFixtureLight : uint8
{
	Red,
	Yellow,
	Green,
};

/** An engine's status as a status poll exchanges it. */
USTRUCT(BlueprintType)
struct FJsonFixtureStatus
{
	GENERATED_BODY()

	UPROPERTY()
	FString Ip;

	UPROPERTY()
	TMap<FString, int32> Statuses;
};

/** One member of each kind the converter handles. */
USTRUCT(BlueprintType)
struct FJsonFixtureRecord
{
	GENERATED_BODY()

	UPROPERTY()
	FString Name;

	UPROPERTY()
	int32 Count = 0;

	UPROPERTY()
	int64 JobID = 0;

	UPROPERTY()
	uint8 Channel = 0;

	UPROPERTY()
	float Ratio = 0.0f;

	UPROPERTY()
	double Precise = 0.0;

	UPROPERTY()
	bool bEnabled = false;

	UPROPERTY()
	FName Tag;

	UPROPERTY()
	EJsonFixtureLight Light = EJsonFixtureLight::Red;

	UPROPERTY()
	TArray<int32> Numbers;

	UPROPERTY()
	TArray<FJsonFixtureStatus> Followers;

	UPROPERTY()
	FJsonFixtureStatus Master;

	UPROPERTY(Transient)
	FString Scratch;
};
