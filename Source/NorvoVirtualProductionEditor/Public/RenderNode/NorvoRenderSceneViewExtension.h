#pragma once

#include "CoreMinimal.h"
#include "SceneViewExtension.h"

/**
 * Moves the world time of every view family the render process renders by the start of the segment being rendered,
 * so that a segment's frames show the time they have in the whole take.
 */
class NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoRenderSceneViewExtension : public FSceneViewExtensionBase
{
public:
	FNorvoRenderSceneViewExtension(const FAutoRegister& AutoRegister);
	virtual ~FNorvoRenderSceneViewExtension();

	virtual void SetupViewFamily(FSceneViewFamily& InViewFamily) override;
	virtual void SetupView(FSceneViewFamily& InViewFamily, FSceneView& InView) override {}
	virtual void BeginRenderViewFamily(FSceneViewFamily& InViewFamily) override {}
	virtual void PreRenderViewFamily_RenderThread(FRHICommandListImmediate& RHICmdList, FSceneViewFamily& InViewFamily) override {}
	virtual void PreRenderView_RenderThread(FRHICommandListImmediate& RHICmdList, FSceneView& InView) override {}

	/** Seconds added to each family's world time; written once before rendering starts. */
	double TimeOffsetSeconds = 0.0;
};
