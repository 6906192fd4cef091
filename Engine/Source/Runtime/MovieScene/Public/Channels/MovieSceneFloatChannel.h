#pragma once

#include "CoreMinimal.h"
#include "Channels/MovieSceneChannel.h"
#include "Channels/MovieSceneChannelData.h"
#include "Containers/ArrayView.h"
#include "Curves/RichCurve.h"
#include "MovieSceneFloatChannel.generated.h"

/** The tangents of a cubic key. */
USTRUCT()
struct FMovieSceneTangentData
{
	GENERATED_BODY()

	UPROPERTY()
	float ArriveTangent = 0.f;

	UPROPERTY()
	float LeaveTangent = 0.f;

	UPROPERTY()
	TEnumAsByte<ERichCurveTangentWeightMode> TangentWeightMode = RCTWM_WeightedNone;

	UPROPERTY()
	float ArriveTangentWeight = 0.f;

	UPROPERTY()
	float LeaveTangentWeight = 0.f;

	bool operator==(const FMovieSceneTangentData& Other) const
	{
		return ArriveTangent == Other.ArriveTangent && LeaveTangent == Other.LeaveTangent && TangentWeightMode == Other.TangentWeightMode && ArriveTangentWeight == Other.ArriveTangentWeight && LeaveTangentWeight == Other.LeaveTangentWeight;
	}
	bool operator!=(const FMovieSceneTangentData& Other) const { return !(*this == Other); }
};

/** One key's value and how the curve leaves it. */
USTRUCT()
struct FMovieSceneFloatValue
{
	GENERATED_BODY()

	FMovieSceneFloatValue() = default;
	explicit FMovieSceneFloatValue(float InValue)
		: Value(InValue)
	{
	}

	UPROPERTY()
	float Value = 0.f;

	UPROPERTY()
	FMovieSceneTangentData Tangent;

	UPROPERTY()
	TEnumAsByte<ERichCurveInterpMode> InterpMode = RCIM_Cubic;

	UPROPERTY()
	TEnumAsByte<ERichCurveTangentMode> TangentMode = RCTM_Auto;

	bool operator==(const FMovieSceneFloatValue& Other) const { return Value == Other.Value && InterpMode == Other.InterpMode && TangentMode == Other.TangentMode && Tangent == Other.Tangent; }
	bool operator!=(const FMovieSceneFloatValue& Other) const { return !(*this == Other); }
};

/**
 * A float that changes over time: keys at frame numbers of the sequence's tick resolution, and a default for a channel
 * without keys. Before its first key it holds the first key's value, after the last the last one's.
 */
USTRUCT()
struct MOVIESCENE_API FMovieSceneFloatChannel : public FMovieSceneChannel
{
	GENERATED_BODY()

	TMovieSceneChannelData<FMovieSceneFloatValue> GetData() { return TMovieSceneChannelData<FMovieSceneFloatValue>(&Times, &Values); }
	TArrayView<const FFrameNumber> GetTimes() const { return TArrayView<const FFrameNumber>(Times); }
	TArrayView<const FMovieSceneFloatValue> GetValues() const { return TArrayView<const FMovieSceneFloatValue>(Values); }

	/** The value at InTime (frames of the tick resolution); false for a channel with neither keys nor default. */
	bool Evaluate(FFrameTime InTime, float& OutValue) const;

	int32 AddConstantKey(FFrameNumber InTime, float InValue);
	int32 AddLinearKey(FFrameNumber InTime, float InValue);
	int32 AddCubicKey(FFrameNumber InTime, float InValue, ERichCurveTangentMode TangentMode = RCTM_Auto, const FMovieSceneTangentData& Tangent = FMovieSceneTangentData());

	int32 GetNumKeys() const { return Times.Num(); }
	void Reset();

	void SetDefault(float InDefaultValue)
	{
		bHasDefaultValue = true;
		DefaultValue = InDefaultValue;
	}
	TOptional<float> GetDefault() const { return bHasDefaultValue ? TOptional<float>(DefaultValue) : TOptional<float>(); }
	void RemoveDefault() { bHasDefaultValue = false; }

private:
	UPROPERTY()
	TArray<FFrameNumber> Times;

	UPROPERTY()
	TArray<FMovieSceneFloatValue> Values;

	UPROPERTY()
	float DefaultValue = 0.f;

	UPROPERTY()
	bool bHasDefaultValue = false;
};
