#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SettingsTestObject.generated.h"

UENUM()
enum class ESettingsTestMode : uint8
{
	Studio,
	PreKeyer,
};

/** Project settings as a plugin declares them: shared defaults, switches that grey other fields out, clamped numbers. */
UCLASS(config = Game, defaultconfig)
class SETTINGSTESTOBJECTS_API USettingsTestObject : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Config, Category = "Test")
	bool bIsDravik = false;

	UPROPERTY(EditAnywhere, Config, Category = "Test")
	bool bHasSwitcher = false;

	UPROPERTY(EditAnywhere, Config, Category = "Test", meta = (EditCondition = "bIsDravik && bHasSwitcher"))
	FString SwitcherAddress;

	UPROPERTY(EditAnywhere, Config, Category = "Test")
	ESettingsTestMode Mode = ESettingsTestMode::Studio;

	UPROPERTY(EditAnywhere, Config, Category = "Test", meta = (EditCondition = "Mode==ESettingsTestMode::PreKeyer", ClampMin = "1", ClampMax = "4"))
	int32 KeyerCount = 1;

	UPROPERTY(EditAnywhere, Config, Category = "Test", meta = (ClampMin = "0.5"))
	float Gain = 1.0f;

	UPROPERTY(EditAnywhere, Config, Category = "Test", meta = (EditCondition = "!(bIsDravik || Gain >= 2) && Mode != ESettingsTestMode::PreKeyer"))
	FString Note;

	UPROPERTY(EditAnywhere, Config, Category = "Test", meta = (EditCondition = "bNoSuchSwitch"))
	FString Misspelt;

	UPROPERTY(VisibleAnywhere, Config, Category = "Test")
	FString ReadOnlyText;

	UPROPERTY(EditAnywhere, Config, Category = "Test")
	FString Untouched = TEXT("as shipped");

	/** Names of the properties the panel announced, in order. */
	TArray<FName> PreEdits;
	TArray<FName> PostEdits;

	void PreEditChange(FProperty* PropertyAboutToChange) override;
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
};

/** Settings each user keeps for themself: saved to the user's own config, not to the shared defaults. */
UCLASS(config = Game)
class SETTINGSTESTOBJECTS_API USettingsTestUserObject : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Config, Category = "Test")
	int32 Volume = 3;
};
