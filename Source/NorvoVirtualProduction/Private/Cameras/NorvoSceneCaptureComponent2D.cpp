#include "Cameras/NorvoSceneCaptureComponent2D.h"

#include "Engine/StaticMesh.h"
#include "UObject/ConstructorHelpers.h"

UNorvoSceneCaptureComponent2D::UNorvoSceneCaptureComponent2D()
{
#if WITH_EDITORONLY_DATA
	static ConstructorHelpers::FObjectFinderOptional<UStaticMesh> CameraMesh(TEXT("/NorvoTessaly/Editor/NorvoCam_SM"));
	CaptureMesh = CameraMesh.Get();
#endif
}
