#pragma once

#include "CoreMinimal.h"
#include "EngineTypes.generated.h"

/** The kind of a world. */
namespace EWorldType
{
	enum Type
	{
		/** An untyped world, for temporary use. */
		None,
		/** The world of a game (a process started with -game, or a standalone game). */
		Game,
		/** The world being edited in the editor. */
		Editor,
		/** A play-in-editor world: a copy of the editor world, playing. */
		PIE,
		EditorPreview,
		GamePreview,
		GameRPC,
		/** A loaded world that is not the active one. */
		Inactive
	};

	/** "Game", "Editor", "PIE", ... */
	ENGINE_API const TCHAR* ToString(Type InWorldType);
}

/** Why an actor or component leaves play. */
namespace EEndPlayReason
{
	enum Type
	{
		Destroyed,
		LevelTransition,
		EndPlayInEditor,
		RemovedFromWorld,
		Quit,
	};
}

/** What a spawn does when the new actor would overlap another; the stand-in has no collision, so every spawn places. */
enum class ESpawnActorCollisionHandlingMethod : uint8
{
	Undefined,
	AlwaysSpawn,
	AdjustIfPossibleButAlwaysSpawn,
	AdjustIfPossibleButDontSpawnIfColliding,
	DontSpawnIfColliding,
};

/** Whether a move is a teleport for physics. */
enum class ETeleportType : uint8
{
	None,
	TeleportPhysics,
	ResetPhysics,
};

/** The network role of an actor; every actor of the stand-in is its own authority. */
enum ENetRole
{
	ROLE_None,
	ROLE_SimulatedProxy,
	ROLE_AutonomousProxy,
	ROLE_Authority,
	ROLE_MAX,
};

/** How a world runs on the network; the stand-in's are standalone. */
enum ENetMode
{
	NM_Standalone,
	NM_DedicatedServer,
	NM_ListenServer,
	NM_Client,
	NM_MAX,
};

/** How a component keeps its place when it is attached. */
enum class EAttachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
	SnapToTarget,
};

struct ENGINE_API FAttachmentTransformRules
{
	EAttachmentRule LocationRule;
	EAttachmentRule RotationRule;
	EAttachmentRule ScaleRule;
	bool bWeldSimulatedBodies;

	FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeldSimulatedBodies)
		: LocationRule(InRule)
		, RotationRule(InRule)
		, ScaleRule(InRule)
		, bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}
	FAttachmentTransformRules(EAttachmentRule InLocationRule, EAttachmentRule InRotationRule, EAttachmentRule InScaleRule, bool bInWeldSimulatedBodies)
		: LocationRule(InLocationRule)
		, RotationRule(InRotationRule)
		, ScaleRule(InScaleRule)
		, bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}

	static FAttachmentTransformRules KeepRelativeTransform;
	static FAttachmentTransformRules KeepWorldTransform;
	static FAttachmentTransformRules SnapToTargetNotIncludingScale;
	static FAttachmentTransformRules SnapToTargetIncludingScale;
};

/** How a component keeps its place when it is detached. */
enum class EDetachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
};

struct ENGINE_API FDetachmentTransformRules
{
	EDetachmentRule LocationRule;
	EDetachmentRule RotationRule;
	EDetachmentRule ScaleRule;
	bool bCallModify;

	FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify)
		: LocationRule(InRule)
		, RotationRule(InRule)
		, ScaleRule(InRule)
		, bCallModify(bInCallModify)
	{
	}

	static FDetachmentTransformRules KeepRelativeTransform;
	static FDetachmentTransformRules KeepWorldTransform;
};

/** A folder on disk, as settings hold one (the editor offers a folder picker for it). */
USTRUCT(BlueprintType)
struct ENGINE_API FDirectoryPath
{
	GENERATED_BODY()

	/** The folder's path. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Path)
	FString Path;
};

/** The lighting channels a primitive is lit by: a light affects it only when they share a channel. */
USTRUCT(BlueprintType)
struct ENGINE_API FLightingChannels
{
	GENERATED_BODY()

	FLightingChannels()
		: bChannel0(true)
		, bChannel1(false)
		, bChannel2(false)
	{
	}

	/** The default channel of every light and primitive. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Channels)
	uint8 bChannel0 : 1;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Channels)
	uint8 bChannel1 : 1;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Channels)
	uint8 bChannel2 : 1;
};

/** How a material or a canvas draw combines with what is already there. */
UENUM(BlueprintType)
enum EBlendMode
{
	BLEND_Opaque UMETA(DisplayName = "Opaque"),
	BLEND_Masked UMETA(DisplayName = "Masked"),
	/** Mixed over what is there by the source's alpha. */
	BLEND_Translucent UMETA(DisplayName = "Translucent"),
	BLEND_Additive UMETA(DisplayName = "Additive"),
	BLEND_Modulate UMETA(DisplayName = "Modulate"),
	BLEND_AlphaComposite UMETA(DisplayName = "AlphaComposite (Premultiplied Alpha)"),
	BLEND_AlphaHoldout UMETA(DisplayName = "AlphaHoldout"),
	BLEND_MAX,
};
