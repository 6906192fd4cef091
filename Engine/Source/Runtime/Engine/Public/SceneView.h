#pragma once

#include "CoreMinimal.h"
#include "Math/IntRect.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

class FSceneViewFamily;
class FSceneInterface;
class FRenderTarget;
class ISceneViewExtension;
class UWorld;

/** One view of a view family: where it looks from and the part of the target it covers. */
class ENGINE_API FSceneView
{
public:
	const FSceneViewFamily* Family = nullptr;
	FVector ViewLocation = FVector::ZeroVector;
	FRotator ViewRotation = FRotator::ZeroRotator;
	float FOV = 90.f;
	FIntRect UnscaledViewRect;
};

/**
 * The views rendered together into one target in a frame, with the world's clock as the renderer sees it. The stand-in
 * renders no scene: whoever renders a family fills its target from these values.
 */
class ENGINE_API FSceneViewFamily
{
public:
	/** What a family is made from, as the engine's renderer callers build it. */
	struct ConstructionValues
	{
		ConstructionValues(const FRenderTarget* InRenderTarget, FSceneInterface* InScene)
			: RenderTarget(InRenderTarget), Scene(InScene)
		{
		}

		ConstructionValues& SetWorldTimes(const float InCurrentWorldTime, const float InDeltaWorldTime, const float InCurrentRealTime)
		{
			CurrentWorldTime = InCurrentWorldTime;
			DeltaWorldTime = InDeltaWorldTime;
			CurrentRealTime = InCurrentRealTime;
			return *this;
		}

		const FRenderTarget* RenderTarget = nullptr;
		FSceneInterface* Scene = nullptr;
		float CurrentWorldTime = 0.f;
		float DeltaWorldTime = 0.f;
		float CurrentRealTime = 0.f;
	};

	explicit FSceneViewFamily(const ConstructionValues& CVS);
	~FSceneViewFamily();

	TArray<const FSceneView*> Views;
	const FRenderTarget* RenderTarget = nullptr;
	FSceneInterface* Scene = nullptr;
	/** The world time the family renders; extensions may move it (SetupViewFamily). */
	float CurrentWorldTime = 0.f;
	float DeltaWorldTime = 0.f;
	float CurrentRealTime = 0.f;
	uint32 FrameNumber = 0;
	/** The extensions active for this family, gathered when it was set up. */
	TArray<TSharedRef<ISceneViewExtension, ESPMode::ThreadSafe>> ViewExtensions;
};
