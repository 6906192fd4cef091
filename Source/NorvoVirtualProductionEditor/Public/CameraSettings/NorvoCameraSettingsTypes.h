#pragma once

#include "CoreMinimal.h"
#include "NorvoCameraSettingsTypes.generated.h"

/** The maker of a connected camera body. */
UENUM(BlueprintType)
enum class ENorvoCameraSettingsType : uint8
{
	ZCST_Arri = 0,
	ZCST_Sony = 1,
};

UENUM(BlueprintType)
enum class ENorvoCameraSettingsMediumStatus : uint8
{
	ZCSMS_NotPresent = 0,
	ZCSMS_Invalid = 1,
	ZCSMS_EOL = 2,
	ZCSMS_Unformatted = 3,
	ZCSMS_SpaceLeft = 4,
	ZCSMS_Full = 5,
	ZCSMS_Failed = 6,
	ZCSMS_TooSlow = 7,
};

UENUM(BlueprintType)
enum class ENorvoCameraSettingsMediumType : uint8
{
	ZCSMT_SXS = 0,
	ZCSMT_CFast2 = 3,
	ZCSMT_SXS_Undefined = 4,
	ZCSMT_CompactDrive = 5,
};

/** The recording medium of a camera body as it reports it. */
USTRUCT(BlueprintType)
struct NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoCameraSettingsMediaStatus
{
	GENERATED_BODY()

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	ENorvoCameraSettingsMediumType MediumType = ENorvoCameraSettingsMediumType::ZCSMT_SXS;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FString ModelName;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FString FirmwareVersion;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FString SerialNumber;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	int32 Size = 0;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	ENorvoCameraSettingsMediumStatus MediumStatus = ENorvoCameraSettingsMediumStatus::ZCSMS_NotPresent;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	bool WriteProtection = false;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	int32 ClipCount = 0;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	int32 CurrentReel = 0;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	int32 FreeCapacityPercent = 0;
};

/** A camera body's project rate: frames a second and whether they are progressive. */
USTRUCT(BlueprintType)
struct NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoCameraSettingsProjectFrameRate
{
	GENERATED_BODY()

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	float FrameRate = 0.f;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	bool IsProgressive = true;
};
