#pragma once

#include "CoreMinimal.h"
#include "Channels/MovieSceneChannelProxy.h"
#include "Math/Range.h"
#include "MovieSceneFrameMigration.h"
#include "MovieSceneSignedObject.h"
#include "MovieSceneSection.generated.h"

/**
 * A stretch of a track: its frame range (at the movie scene's tick resolution, open bounds meaning forever), its row
 * in the track, and the keyed channels of its data.
 */
UCLASS(Abstract, DefaultToInstanced, BlueprintType)
class MOVIESCENE_API UMovieSceneSection : public UMovieSceneSignedObject
{
	GENERATED_BODY()

public:
	TRange<FFrameNumber> GetRange() const { return SectionRange.Value; }
	void SetRange(const TRange<FFrameNumber>& NewRange);

	bool HasStartFrame() const { return SectionRange.Value.HasLowerBound(); }
	bool HasEndFrame() const { return SectionRange.Value.HasUpperBound(); }
	/** The first frame inside the section; it must have a start. */
	FFrameNumber GetInclusiveStartFrame() const;
	/** The first frame after the section; it must have an end. */
	FFrameNumber GetExclusiveEndFrame() const;
	void SetStartFrame(TRangeBound<FFrameNumber> NewStartFrame);
	void SetEndFrame(TRangeBound<FFrameNumber> NewEndFrame);

	int32 GetRowIndex() const { return RowIndex; }
	void SetRowIndex(int32 NewRowIndex) { RowIndex = NewRowIndex; }
	bool IsActive() const { return bIsActive; }
	void SetIsActive(bool bInIsActive) { bIsActive = bInIsActive; }
	bool IsLocked() const { return bIsLocked; }
	void SetIsLocked(bool bInIsLocked) { bIsLocked = bInIsLocked; }

	/** Modify, unless the section is locked. */
	bool TryModify(bool bAlwaysMarkDirty = true);

	/** The section's keyed channels; empty for a section without any. */
	FMovieSceneChannelProxy& GetChannelProxy() const;

protected:
	/** A section with channels sets them up here from its constructor. */
	TSharedPtr<FMovieSceneChannelProxy> ChannelProxy;

private:
	UPROPERTY(EditAnywhere, Category = "Section")
	FMovieSceneFrameRange SectionRange;

	UPROPERTY()
	int32 RowIndex = 0;

	UPROPERTY()
	int32 OverlapPriority = 0;

	UPROPERTY()
	bool bIsActive = true;

	UPROPERTY()
	bool bIsLocked = false;
};
