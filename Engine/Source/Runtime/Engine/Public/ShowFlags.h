#pragma once

#include "CoreMinimal.h"

/** What a view draws: one switch per feature (those the code here names), all on by default. */
class ENGINE_API FEngineShowFlags
{
public:
#define STANDIN_SHOW_FLAG(Name) \
	void Set##Name(bool bValue) { b##Name = bValue; } \
	bool Get##Name() const { return b##Name; }

	STANDIN_SHOW_FLAG(AmbientOcclusion)
	STANDIN_SHOW_FLAG(AntiAliasing)
	STANDIN_SHOW_FLAG(Atmosphere)
	STANDIN_SHOW_FLAG(Bloom)
	STANDIN_SHOW_FLAG(Decals)
	STANDIN_SHOW_FLAG(DynamicShadows)
	STANDIN_SHOW_FLAG(EyeAdaptation)
	STANDIN_SHOW_FLAG(Fog)
	STANDIN_SHOW_FLAG(Lighting)
	STANDIN_SHOW_FLAG(MotionBlur)
	STANDIN_SHOW_FLAG(Particles)
	STANDIN_SHOW_FLAG(ScreenSpaceReflections)
	STANDIN_SHOW_FLAG(SkeletalMeshes)
	STANDIN_SHOW_FLAG(StaticMeshes)
	STANDIN_SHOW_FLAG(Translucency)
	STANDIN_SHOW_FLAG(VolumetricFog)
#undef STANDIN_SHOW_FLAG

	/** Switches off the costly features a plain capture does without. */
	void DisableAdvancedFeatures()
	{
		bAmbientOcclusion = false;
		bEyeAdaptation = false;
		bMotionBlur = false;
		bScreenSpaceReflections = false;
	}

private:
	bool bAmbientOcclusion = true;
	bool bAntiAliasing = true;
	bool bAtmosphere = true;
	bool bBloom = true;
	bool bDecals = true;
	bool bDynamicShadows = true;
	bool bEyeAdaptation = true;
	bool bFog = true;
	bool bLighting = true;
	bool bMotionBlur = true;
	bool bParticles = true;
	bool bScreenSpaceReflections = true;
	bool bSkeletalMeshes = true;
	bool bStaticMeshes = true;
	bool bTranslucency = true;
	bool bVolumetricFog = true;
};
