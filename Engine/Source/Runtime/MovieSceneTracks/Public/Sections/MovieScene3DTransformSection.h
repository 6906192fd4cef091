#pragma once

#include "CoreMinimal.h"
#include "Channels/MovieSceneFloatChannel.h"
#include "MovieSceneSection.h"
#include "MovieScene3DTransformSection.generated.h"

/** The channels of a transform section, as bits of its mask. */
enum class EMovieSceneTransformChannel : uint32
{
	None = 0x000,
	TranslationX = 0x001,
	TranslationY = 0x002,
	TranslationZ = 0x004,
	Translation = TranslationX | TranslationY | TranslationZ,
	RotationX = 0x008,
	RotationY = 0x010,
	RotationZ = 0x020,
	Rotation = RotationX | RotationY | RotationZ,
	ScaleX = 0x040,
	ScaleY = 0x080,
	ScaleZ = 0x100,
	Scale = ScaleX | ScaleY | ScaleZ,
	AllTransform = Translation | Rotation | Scale,
	Weight = 0x200,
	All = Translation | Rotation | Scale | Weight,
};
STANDIN_ENUM_FLAG_OPERATORS(EMovieSceneTransformChannel)

/** Which channels of a transform section are in use. */
USTRUCT()
struct FMovieSceneTransformMask
{
	GENERATED_BODY()

	FMovieSceneTransformMask()
		: Mask(0)
	{
	}
	FMovieSceneTransformMask(EMovieSceneTransformChannel Channel)
		: Mask((uint32)Channel)
	{
	}

	EMovieSceneTransformChannel GetChannels() const { return (EMovieSceneTransformChannel)Mask; }

private:
	UPROPERTY()
	uint32 Mask;
};

/**
 * Keys of an object's transform: location X, Y, Z; rotation X (roll), Y (pitch), Z (yaw) in degrees; scale X, Y, Z;
 * and the section's weight. Its channel proxy offers the float channels in that order.
 */
UCLASS()
class MOVIESCENETRACKS_API UMovieScene3DTransformSection : public UMovieSceneSection
{
	GENERATED_BODY()

public:
	UMovieScene3DTransformSection();

	FMovieSceneTransformMask GetMask() const { return TransformMask; }
	void SetMask(FMovieSceneTransformMask NewMask) { TransformMask = NewMask; }

	void PostLoad() override;
	void PostDuplicate(bool bDuplicateForPIE) override;

	/** The transform at InTime (frames of the tick resolution); channels without keys or default give the identity. */
	FTransform EvaluateTransform(FFrameTime InTime) const;

private:
	void UpdateChannelProxy();

	UPROPERTY()
	FMovieSceneTransformMask TransformMask;

	UPROPERTY()
	FMovieSceneFloatChannel Translation[3];

	UPROPERTY()
	FMovieSceneFloatChannel Rotation[3];

	UPROPERTY()
	FMovieSceneFloatChannel Scale[3];

	UPROPERTY()
	FMovieSceneFloatChannel ManualWeight;
};
