#include "Sections/MovieScene3DTransformSection.h"

UMovieScene3DTransformSection::UMovieScene3DTransformSection()
	: TransformMask(EMovieSceneTransformChannel::AllTransform)
{
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		Translation[Axis].SetDefault(0.f);
		Rotation[Axis].SetDefault(0.f);
		Scale[Axis].SetDefault(1.f);
	}
	ManualWeight.SetDefault(1.f);
	UpdateChannelProxy();
}

void UMovieScene3DTransformSection::UpdateChannelProxy()
{
	// The proxy points into this object's own channels, so a copy or a load sets it up again.
	FMovieSceneChannelProxyData Channels;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		Channels.Add(Translation[Axis]);
	}
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		Channels.Add(Rotation[Axis]);
	}
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		Channels.Add(Scale[Axis]);
	}
	Channels.Add(ManualWeight);
	ChannelProxy = MakeShared<FMovieSceneChannelProxy>(MoveTemp(Channels));
}

void UMovieScene3DTransformSection::PostLoad()
{
	Super::PostLoad();
	UpdateChannelProxy();
}

void UMovieScene3DTransformSection::PostDuplicate(bool bDuplicateForPIE)
{
	Super::PostDuplicate(bDuplicateForPIE);
	UpdateChannelProxy();
}

FTransform UMovieScene3DTransformSection::EvaluateTransform(FFrameTime InTime) const
{
	float Location[3] = {0.f, 0.f, 0.f};
	float Euler[3] = {0.f, 0.f, 0.f};
	float Scales[3] = {1.f, 1.f, 1.f};
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		Translation[Axis].Evaluate(InTime, Location[Axis]);
		Rotation[Axis].Evaluate(InTime, Euler[Axis]);
		Scale[Axis].Evaluate(InTime, Scales[Axis]);
	}
	// Rotation X, Y and Z are roll, pitch and yaw.
	return FTransform(FRotator(Euler[1], Euler[2], Euler[0]), FVector(Location[0], Location[1], Location[2]), FVector(Scales[0], Scales[1], Scales[2]));
}
