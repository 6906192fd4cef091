#pragma once

#include "CoreMinimal.h"
#include "NorvoAnimation.generated.h"

class ULevelSequence;
class ULevelSequencePlayer;

UENUM(BlueprintType)
enum class ENorvoAnimationStatus : uint8
{
	Inactive = 0,
	Playing = 1,
	Paused = 2,
	Stopped = 3,
	Invalid = 4,
};

/** A level sequence that plays when its key is pressed or triggered. */
USTRUCT(BlueprintType)
struct NORVOVIRTUALPRODUCTION_API FNorvoAnimation
{
	GENERATED_BODY()

	/** The engine input key name (such as "A" or "One"). */
	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	FString Key;

	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	ULevelSequence* LevelSequence = nullptr;

	/** The player last made for it, in the world it was triggered in. */
	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	ULevelSequencePlayer* LevelSequencePlayer = nullptr;

	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	bool Loop = false;

	/** Whether a key press triggers it. */
	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	bool Active = true;

	/** The player's state, refreshed every tick. */
	UPROPERTY(BlueprintReadWrite, Category = "Norvo")
	ENorvoAnimationStatus Status = ENorvoAnimationStatus::Invalid;
};

/** An animation as it is saved: its sequence by object path. */
USTRUCT(BlueprintType)
struct NORVOVIRTUALPRODUCTION_API FNorvoAnimationSaveable
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadWrite, Category = "Norvo")
	FString Key;

	UPROPERTY(BlueprintReadWrite, Category = "Norvo")
	FString LevelSequencePath;

	UPROPERTY(BlueprintReadWrite, Category = "Norvo")
	bool Loop = false;

	UPROPERTY(BlueprintReadWrite, Category = "Norvo")
	bool Active = true;

	UPROPERTY(BlueprintReadWrite, Category = "Norvo")
	ENorvoAnimationStatus Status = ENorvoAnimationStatus::Invalid;

	static FNorvoAnimationSaveable FromAnimation(const FNorvoAnimation& Animation);
	/** The animation; its sequence is null when the path no longer loads. */
	FNorvoAnimation ToAnimation() const;
};
