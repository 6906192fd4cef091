#include "Components/SceneCaptureComponent2D.h"

USceneCaptureComponent2D::USceneCaptureComponent2D()
{
}

USceneCaptureComponent2D::FStandInOnCaptureScene& USceneCaptureComponent2D::StandInOnCaptureScene()
{
	static FStandInOnCaptureScene Event;
	return Event;
}

void USceneCaptureComponent2D::CaptureScene()
{
	++StandInCaptureCount;
	StandInOnCaptureScene().Broadcast(this);
}
