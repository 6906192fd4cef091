#include "RenderNode/NorvoRenderSceneViewExtension.h"

#include "SceneView.h"

FNorvoRenderSceneViewExtension::FNorvoRenderSceneViewExtension(const FAutoRegister& AutoRegister)
	: FSceneViewExtensionBase(AutoRegister)
{
}

FNorvoRenderSceneViewExtension::~FNorvoRenderSceneViewExtension()
{
}

void FNorvoRenderSceneViewExtension::SetupViewFamily(FSceneViewFamily& InViewFamily)
{
	InViewFamily.CurrentWorldTime = (float)((double)InViewFamily.CurrentWorldTime + TimeOffsetSeconds);
}
