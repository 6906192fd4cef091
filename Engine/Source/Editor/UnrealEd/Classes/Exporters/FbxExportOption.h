#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "FbxExportOption.generated.h"

/** The FBX file version an export writes. */
UENUM(BlueprintType)
enum EFbxExportCompatibility
{
	FBX_2011,
	FBX_2012,
	FBX_2013,
	FBX_2014,
	FBX_2016,
	FBX_2018,
	FBX_2019,
	FBX_2020,
};

/**
 * The options of an FBX export. The stand-in writes no FBX file; the object carries the choices an exporter would use,
 * its switches in the engine's order.
 */
UCLASS(config = EditorPerProjectUserSettings, BlueprintType)
class UNREALED_API UFbxExportOption : public UObject
{
	GENERATED_BODY()

public:
	UFbxExportOption();

	UPROPERTY(EditAnywhere, BlueprintReadWrite, config, Category = Exporter)
	TEnumAsByte<EFbxExportCompatibility> FbxExportCompatibility;

	/** Text output instead of binary. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, config, Category = Exporter)
	uint32 bASCII : 1;

	/** The X axis as the front axis instead of -Y. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, config, Category = Exporter)
	uint32 bForceFrontXAxis : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, config, Category = Mesh)
	uint32 VertexColor : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, config, Category = Mesh)
	uint32 LevelOfDetail : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, config, Category = StaticMesh)
	uint32 Collision : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, config, Category = SkeletalMesh)
	uint32 bExportMorphTargets : 1;

	/** Also exports the preview mesh of exported animations. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, config, Category = Animation)
	uint32 bExportPreviewMesh : 1;

	/** Moves a skeletal actor's motion onto the root bone of its skeleton. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, config, Category = Animation)
	uint32 MapSkeletalMotionToRoot : 1;

	/** Sequencer animation in its local time, relative to its master sequence. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, config, Category = Animation)
	uint32 bExportLocalTime : 1;
};
