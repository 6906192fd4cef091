/*
 * Gives post-process settings their defaults, each with its override flag cleared so the value
 * takes no effect until set, and keeps the list of weighted blendables: adding an object already
 * listed updates its weight in place, and removing drops every entry for that object.
 */
#include "Engine/Scene.h"

FPostProcessSettings::FPostProcessSettings()
{
	bOverride_AutoExposureMethod = 0;
	bOverride_AutoExposureBias = 0;
	bOverride_AutoExposureApplyPhysicalCameraExposure = 0;
	bOverride_LensFlareIntensity = 0;
	bOverride_VignetteIntensity = 0;
	bOverride_DepthOfFieldFocalDistance = 0;
	bOverride_MotionBlurAmount = 0;
	bOverride_ScreenPercentage = 0;
	AutoExposureMethod = AEM_Histogram;
	AutoExposureBias = 1.0f;
	AutoExposureApplyPhysicalCameraExposure = 1;
	LensFlareIntensity = 1.0f;
	VignetteIntensity = 0.4f;
	DepthOfFieldFocalDistance = 0.f;
	MotionBlurAmount = 0.5f;
	ScreenPercentage = 100.f;
}

void FPostProcessSettings::AddBlendable(TScriptInterface<IBlendableInterface> InBlendableObject, float InWeight)
{
	// A blendable already in the array keeps its place and takes the new weight.
	if (UObject* Object = InBlendableObject.GetObject())
	{
		for (FWeightedBlendable& Entry : WeightedBlendables.Array)
		{
			if (Entry.Object == Object)
			{
				Entry.Weight = InWeight;
				return;
			}
		}
		// Reached only with a non-null object, so a null interface adds nothing.
		WeightedBlendables.Array.Add(FWeightedBlendable(InWeight, Object));
	}
}

void FPostProcessSettings::RemoveBlendable(TScriptInterface<IBlendableInterface> InBlendableObject)
{
	UObject* Object = InBlendableObject.GetObject();
	WeightedBlendables.Array.RemoveAll([Object](const FWeightedBlendable& Entry) { return Entry.Object == Object; });
}
