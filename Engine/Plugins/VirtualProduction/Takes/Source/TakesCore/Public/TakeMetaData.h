#pragma once

#include "CoreMinimal.h"
#include "ILevelSequenceMetaData.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"
#include "TakeMetaData.generated.h"

class ULevel;
class UTakePreset;

/**
 * What the Take Recorder knows of a take, kept in the take's level sequence (ULevelSequence::FindMetaData): slate,
 * take number, when it was recorded, its duration and frame rate, its timecode in and out, a description, and the
 * preset and level it came from. Once a take is recorded its metadata is locked: the setters then change nothing.
 * The values reach the asset registry as tags named "TakeMetaData_" and the field.
 */
UCLASS(config = EditorSettings, PerObjectConfig, BlueprintType)
class TAKESCORE_API UTakeMetaData : public UObject, public ILevelSequenceMetaData
{
	GENERATED_BODY()

public:
	UTakeMetaData();

	static const FName AssetRegistryTag_Slate;
	static const FName AssetRegistryTag_TakeNumber;
	static const FName AssetRegistryTag_Timestamp;
	static const FName AssetRegistryTag_TimecodeIn;
	static const FName AssetRegistryTag_TimecodeOut;
	static const FName AssetRegistryTag_Description;
	static const FName AssetRegistryTag_LevelPath;

	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnTakeSlateChanged, const FString& /*SlateName*/, UTakeMetaData* /*TakeMetaData*/);
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnTakeNumberChanged, int32 /*TakeNumber*/, UTakeMetaData* /*TakeMetaData*/);
	/** A take's slate changed (with bEmitChanged). */
	static FOnTakeSlateChanged OnTakeSlateChanged;
	/** A take's number changed (with bEmitChanged). */
	static FOnTakeNumberChanged OnTakeNumberChanged;

	/** The instance that holds the project's defaults for new takes (slate "Scene", take 1). */
	static UTakeMetaData* GetConfigInstance();
	/** A new metadata object with the defaults' slate and take number, timestamped now. */
	static UTakeMetaData* CreateFromDefaults(UObject* Outer, FName Name);

	void ExtendAssetRegistryTags(TArray<UObject::FAssetRegistryTag>& OutTags) const override;
#if WITH_EDITOR
	void ExtendAssetRegistryTagMetaData(TMap<FName, UObject::FAssetRegistryTagMetadata>& OutMetadata) const override;
#endif

	UFUNCTION(BlueprintCallable, Category = "Take")
	bool IsLocked() const { return bIsLocked; }

	/** Keeps the values as they are from now on. */
	UFUNCTION(BlueprintCallable, Category = "Take")
	void Lock();

	UFUNCTION(BlueprintCallable, Category = "Take")
	void Unlock();

	/**
	 * The path PathFormatString names for this take: "{day}", "{month}", "{year}", "{hour}", "{minute}" and "{second}"
	 * of the timestamp (two digits, the year four), "{take}" (at least two digits), "{slate}" and "{map}" (the level's
	 * name) are replaced.
	 */
	UFUNCTION(BlueprintCallable, Category = "Take")
	FString GenerateAssetPath(const FString& PathFormatString) const;

	UFUNCTION(BlueprintCallable, Category = "Take")
	const FString& GetSlate() const { return Slate; }

	UFUNCTION(BlueprintCallable, Category = "Take")
	int32 GetTakeNumber() const { return TakeNumber; }

	UFUNCTION(BlueprintCallable, Category = "Take")
	FDateTime GetTimestamp() const { return Timestamp; }

	/** How long the take ran, in frames of its frame rate. */
	UFUNCTION(BlueprintCallable, Category = "Take")
	FFrameTime GetDuration() const { return Duration; }

	UFUNCTION(BlueprintCallable, Category = "Take")
	FFrameRate GetFrameRate() const;

	UFUNCTION(BlueprintCallable, Category = "Take")
	bool GetFrameRateFromTimecode() const { return bFrameRateFromTimecode; }

	UFUNCTION(BlueprintCallable, Category = "Take")
	FTimecode GetTimecodeIn() const { return TimecodeIn; }

	UFUNCTION(BlueprintCallable, Category = "Take")
	FTimecode GetTimecodeOut() const { return TimecodeOut; }

	UFUNCTION(BlueprintCallable, Category = "Take")
	FString GetDescription() const { return Description; }

	UFUNCTION(BlueprintCallable, Category = "Take")
	UTakePreset* GetPresetOrigin() const { return PresetOrigin; }

	UFUNCTION(BlueprintCallable, Category = "Take")
	ULevel* GetLevelOrigin() const;

	/** The path of the map the take was recorded in. */
	UFUNCTION(BlueprintCallable, Category = "Take")
	FString GetLevelPath() const { return LevelOrigin.ToString(); }

	/** Sets the slate and resets the take number to 1 (no change once locked). */
	UFUNCTION(BlueprintCallable, Category = "Take")
	void SetSlate(FString InSlate, bool bEmitChanged = true);

	UFUNCTION(BlueprintCallable, Category = "Take")
	void SetTakeNumber(int32 InTakeNumber, bool bEmitChanged = true);

	UFUNCTION(BlueprintCallable, Category = "Take")
	void SetTimestamp(FDateTime InTimestamp);

	UFUNCTION(BlueprintCallable, Category = "Take")
	void SetDuration(FFrameTime InDuration);

	UFUNCTION(BlueprintCallable, Category = "Take")
	void SetFrameRate(FFrameRate InFrameRate);

	UFUNCTION(BlueprintCallable, Category = "Take")
	void SetFrameRateFromTimecode(bool InFromTimecode);

	UFUNCTION(BlueprintCallable, Category = "Take")
	void SetTimecodeIn(FTimecode InTimecodeIn);

	UFUNCTION(BlueprintCallable, Category = "Take")
	void SetTimecodeOut(FTimecode InTimecodeOut);

	UFUNCTION(BlueprintCallable, Category = "Take")
	void SetDescription(FString InDescription);

	UFUNCTION(BlueprintCallable, Category = "Take")
	void SetPresetOrigin(UTakePreset* InPresetOrigin);

	UFUNCTION(BlueprintCallable, Category = "Take")
	void SetLevelOrigin(ULevel* InLevelOrigin);

private:
	UPROPERTY()
	bool bIsLocked = false;

	UPROPERTY()
	FString Slate;

	UPROPERTY()
	int32 TakeNumber = 1;

	UPROPERTY()
	FDateTime Timestamp;

	UPROPERTY()
	FFrameTime Duration;

	UPROPERTY()
	FFrameRate FrameRate;

	UPROPERTY()
	FTimecode TimecodeIn;

	UPROPERTY()
	FTimecode TimecodeOut;

	UPROPERTY()
	bool bFrameRateFromTimecode = true;

	UPROPERTY()
	FString Description;

	UPROPERTY()
	UTakePreset* PresetOrigin = nullptr;

	UPROPERTY()
	TSoftObjectPtr<ULevel> LevelOrigin;
};
