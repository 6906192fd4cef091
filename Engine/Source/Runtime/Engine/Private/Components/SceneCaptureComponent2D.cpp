#include "Components/SceneCaptureComponent2D.h"

USceneCaptureComponent2D::USceneCaptureComponent2D()
{
}
