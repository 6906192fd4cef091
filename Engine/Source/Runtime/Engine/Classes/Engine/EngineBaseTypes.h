#pragma once

#include "CoreMinimal.h"

/** What a world's tick covers. */
enum ELevelTick
{
	/** Only time advances. */
	LEVELTICK_TimeOnly = 0,
	/** Only viewports (the editor world outside play). */
	LEVELTICK_ViewportsOnly = 1,
	/** Everything: actors, components, timers. */
	LEVELTICK_All = 2,
	/** The world is paused. */
	LEVELTICK_PauseTick = 3,
};

/** Whether and how often something ticks with its world. */
/** When in the frame a tick runs; the world ticks its actors group by group, in this order. */
enum ETickingGroup
{
	TG_PrePhysics,
	TG_StartPhysics,
	TG_DuringPhysics,
	TG_EndPhysics,
	TG_PostPhysics,
	TG_PostUpdateWork,
	TG_LastDemotable,
	TG_NewlySpawned,
	TG_MAX,
};

struct ENGINE_API FTickFunction
{
	/** Never ticks when false, whatever else is set. */
	uint8 bCanEverTick : 1;
	/** Starts enabled when play begins. */
	uint8 bStartWithTickEnabled : 1;
	uint8 bTickEvenWhenPaused : 1;
	uint8 bAllowTickOnDedicatedServer : 1;
	/** Runs before the other ticks of its group. */
	uint8 bHighPriority : 1;
	/** Seconds between ticks; 0 ticks every frame. */
	float TickInterval = 0.f;
	TEnumAsByte<ETickingGroup> TickGroup = TG_PrePhysics;

	FTickFunction();
	virtual ~FTickFunction() {}

	void SetTickFunctionEnable(bool bInEnabled);
	bool IsTickFunctionEnabled() const { return bEnabled; }
	/** Whether it ticks this frame (counts down the interval); used by the world's tick. */
	STANDIN_TEST_HOOK bool ConsumeTick(float DeltaSeconds);

private:
	bool bEnabled = false;
	float TimeUntilNextTick = 0.f;
};

/** An actor's tick. */
struct ENGINE_API FActorTickFunction : public FTickFunction
{
};

/** A component's tick. */
struct ENGINE_API FActorComponentTickFunction : public FTickFunction
{
};

/** How an editor viewport looks at its world. */
enum ELevelViewportType
{
	LVT_OrthoXY = 0,
	LVT_OrthoXZ = 1,
	LVT_OrthoYZ = 2,
	LVT_Perspective = 3,
	LVT_OrthoFreelook = 4,
	LVT_OrthoNegativeXY = 5,
	LVT_OrthoNegativeXZ = 6,
	LVT_OrthoNegativeYZ = 7,
	LVT_MAX,
	LVT_None = 255,
};

/**
 * What a viewport renders: its view mode, as the editor saves it (the values never change). VMI_Unknown is the index
 * reserved for no view mode at all.
 */
enum EViewModeIndex
{
	VMI_BrushWireframe = 0,
	VMI_Wireframe = 1,
	VMI_Unlit = 2,
	VMI_Lit = 3,
	VMI_Lit_DetailLighting = 4,
	VMI_LightingOnly = 5,
	VMI_LightComplexity = 6,
	VMI_ShaderComplexity = 8,
	VMI_LightmapDensity = 9,
	VMI_LitLightmapDensity = 10,
	VMI_ReflectionOverride = 11,
	VMI_VisualizeBuffer = 12,
	VMI_StationaryLightOverlap = 14,
	VMI_CollisionPawn = 15,
	VMI_CollisionVisibility = 16,
	VMI_LODColoration = 18,
	VMI_QuadOverdraw = 19,
	VMI_PrimitiveDistanceAccuracy = 20,
	VMI_MeshUVDensityAccuracy = 21,
	VMI_ShaderComplexityWithQuadOverdraw = 22,
	VMI_HLODColoration = 23,
	VMI_GroupLODColoration = 24,
	VMI_MaterialTextureScaleAccuracy = 25,
	VMI_RequiredTextureResolution = 26,
	VMI_PathTracing = 27,
	VMI_RayTracingDebug = 28,
	VMI_Max,
	VMI_Unknown = 255,
};

/** How a travel URL is read. */
enum ETravelType
{
	/** The URL names the map to load, and nothing of the current one is kept. */
	TRAVEL_Absolute,
	TRAVEL_Partial,
	TRAVEL_Relative,
	TRAVEL_MAX,
};
