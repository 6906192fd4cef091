#pragma once

#include "CoreMinimal.h"
#include "Math/Range.h"
#include "MovieSceneFrameMigration.generated.h"

/**
 * A range of frame numbers as sequences keep them (a playback range, a section's range). Its text form is the interval
 * with the bound's side of the bracket telling whether it is included: "[0;250[" holds 0 to 249, "]0;250]" holds 1 to
 * 250, and an open bound is "-inf" or "+inf" ("[12;+inf[").
 */
USTRUCT()
struct MOVIESCENE_API FMovieSceneFrameRange
{
	GENERATED_BODY()

	FMovieSceneFrameRange() = default;
	FMovieSceneFrameRange(const TRange<FFrameNumber>& InValue)
		: Value(InValue)
	{
	}

	TRangeBound<FFrameNumber> GetLowerBound() const { return Value.GetLowerBound(); }
	TRangeBound<FFrameNumber> GetUpperBound() const { return Value.GetUpperBound(); }
	void SetLowerBound(const TRangeBound<FFrameNumber>& InBound) { Value.SetLowerBound(InBound); }
	void SetUpperBound(const TRangeBound<FFrameNumber>& InBound) { Value.SetUpperBound(InBound); }
	FFrameNumber GetLowerBoundValue() const { return Value.GetLowerBoundValue(); }
	FFrameNumber GetUpperBoundValue() const { return Value.GetUpperBoundValue(); }

	bool operator==(const FMovieSceneFrameRange& Other) const { return Value == Other.Value; }
	bool operator!=(const FMovieSceneFrameRange& Other) const { return Value != Other.Value; }

	bool ExportTextItem(FString& ValueStr, const FMovieSceneFrameRange& DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const;
	bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText);

	TRange<FFrameNumber> Value;
};

template <>
struct TStructOpsTypeTraits<FMovieSceneFrameRange> : public TStructOpsTypeTraitsBase2<FMovieSceneFrameRange>
{
	enum
	{
		WithIdenticalViaEquality = true,
		WithExportTextItem = true,
		WithImportTextItem = true,
	};
};
