#include "CoreMinimal.h"
#include "HAL/IConsoleManager.h"

// The renderer's variables that project settings and plugins set. There is no renderer here; the variables exist so
// that setting them behaves as in the engine and can be read back.

static TAutoConsoleVariable<int32> CVarCustomDepth(
	TEXT("r.CustomDepth"),
	1,
	TEXT("0: feature is disabled\n1: feature is enabled, texture is created on demand\n2: feature is enabled, texture is not released until required\n3: feature is enabled, stencil writes are enabled, texture is not released until required"),
	ECVF_RenderThreadSafe);

static TAutoConsoleVariable<int32> CVarCustomDepthTemporalAAJitter(
	TEXT("r.CustomDepthTemporalAAJitter"),
	1,
	TEXT("If disabled the Engine will remove the TemporalAA Jitter from the Custom Depth Pass."),
	ECVF_RenderThreadSafe);

static TAutoConsoleVariable<int32> CVarPropagateAlpha(
	TEXT("r.PostProcessing.PropagateAlpha"),
	0,
	TEXT("0: disabled\n1: propagate alpha in linear color space only\n2: propagate alpha through the tonemapper"),
	ECVF_ReadOnly);
