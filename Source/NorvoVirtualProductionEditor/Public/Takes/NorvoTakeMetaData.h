#pragma once

#include "CoreMinimal.h"
#include "ILevelSequenceMetaData.h"
#include "UObject/Object.h"
#include "NorvoTakeMetaData.generated.h"

class UNorvoKynmar;
class UTakeMetaData;

/**
 * The plugin's record of one recorded take, kept in the take's level sequence beside the engine's take metadata: the
 * tracked camera's LiveLink subject, the Kynmar device's details, the stage offsets, the project and map, the disk
 * recorders' file names, the camera body's settings (JSON) and the extra data gathered during the take. Its values
 * reach the asset registry as tags, so they are known without loading the take. Game thread only.
 */
UCLASS(config = EditorSettings, PerObjectConfig, BlueprintType)
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoTakeMetaData : public UObject, public ILevelSequenceMetaData
{
	GENERATED_BODY()

public:
	UNorvoTakeMetaData();

	static const FName AssetRegistryTag_NorvoLiveLinkSubjectName;
	static const FName AssetRegistryTag_NorvoHardwareId;
	static const FName AssetRegistryTag_NorvoLensFilename;
	static const FName AssetRegistryTag_NorvoTCOffset;
	static const FName AssetRegistryTag_NorvoTranslationOffset;
	static const FName AssetRegistryTag_NorvoRotationOffset;
	static const FName AssetRegistryTag_NorvoUnrealProject;
	static const FName AssetRegistryTag_NorvoUnrealMap;
	static const FName AssetRegistryTag_NorvoRecorderFilenames;
	static const FName AssetRegistryTag_NorvoCameraSettings;
	static const FName AssetRegistryTag_NorvoExtraData;

	// ILevelSequenceMetaData
	virtual void ExtendAssetRegistryTags(TArray<UObject::FAssetRegistryTag>& OutTags) const override;
#if WITH_EDITOR
	virtual void ExtendAssetRegistryTagMetaData(TMap<FName, UObject::FAssetRegistryTagMetadata>& OutMetadata) const override;
#endif

	/** @return The Livelink subject name for this take */
	UFUNCTION(BlueprintPure, Category = "Norvo")
	FString GetSubjectName() const { return SubjectName; }

	/** @return The Kynmar hardware ID for this take */
	UFUNCTION(BlueprintPure, Category = "Norvo")
	FString GetHardwareId() const { return HardwareId; }

	/** @return The Kynmar lens file name for this take */
	UFUNCTION(BlueprintPure, Category = "Norvo")
	FString GetLensFilename() const { return LensFilename; }

	/** @return The Kynmar timecode offset for this take */
	UFUNCTION(BlueprintPure, Category = "Norvo")
	FString GetTCOffset() const { return TCOffset; }

	/** @return The initial offset translation for this take */
	UFUNCTION(BlueprintPure, Category = "Norvo")
	FString GetTranslationOffset() const { return TranslationOffset; }

	/** @return The initial offset rotation for this take */
	UFUNCTION(BlueprintPure, Category = "Norvo")
	FString GetRotationOffset() const { return RotationOffset; }

	/** @return The Unreal project name for this take */
	UFUNCTION(BlueprintPure, Category = "Norvo")
	FString GetUnrealProjectName() const { return UnrealProjectName; }

	/** @return The Unreal map name for this take */
	UFUNCTION(BlueprintPure, Category = "Norvo")
	FString GetUnrealMapName() const { return UnrealMapName; }

	/** @return The recorder video filenames for this take */
	UFUNCTION(BlueprintPure, Category = "Norvo")
	TArray<FString> GetRecorderFilenames() const { return RecorderFilenames; }

	/** @return The latest camera data (as a JSON string) */
	UFUNCTION(BlueprintPure, Category = "Norvo")
	FString GetCameraData() const { return CameraData; }

	/** @return The extra take meta data */
	UFUNCTION(BlueprintPure, Category = "Norvo")
	FString GetExtraDataAsCSV() const { return ExtraDataCSV; }

	/** Set the LiveLink subject name for the take if applicable */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetSubjectName(FString InSubjectName) { SubjectName = InSubjectName; }

	/** Retrieve relevant information from the Kynmar regarding the take */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetKynmarDetails(UNorvoKynmar* InKynmar);

	/** Set the translation offset - usually from the parent stage actor - for the take if applicable */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetTranslationOffset(FVector InPosition);

	/** Set the rotation offset - usually from the parent stage actor - for the take if applicable */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetRotationOffset(FRotator InRotation);

	/** Set the Unreal details for the take if applicable */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetUnrealDetails(UObject* WorldContextObject);

	/** Set the video recorder details for the take if applicable */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetRecorderDetails();

	/** Set the camera data (as a JSON string) */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetCameraData(FString Json) { CameraData = Json; }

	/** Set extra data appended to the end of the take file */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetExtraData(TArray<FString> ExtraData);

	/**
	 * Function to write out the metadata
	 *
	 * Writes a new text file (.txt) at InFilename: a full path anywhere the user may write (a Windows network path
	 * too), or a relative one (a bare file name too) taken from the engine's base folder, with either separator; "."
	 * and ".." are resolved once, and the folders it is missing are made, each walked into as it is made so that none
	 * swapped for a link takes the file elsewhere. An existing file, or a link, is never overwritten. A path that is
	 * not made of plain names or is longer or deeper than the platform holds (see NorvoCallerPaths::Resolve) or would
	 * make a folder named like a file of the engine's is refused with an error. A field's line breaks are written as
	 * blanks: each field stays on its line.
	 */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (ToolTip = "Function to write out the metadata"))
	static bool WriteMetadataToFile(UNorvoTakeMetaData* InNorvoMetadata, UTakeMetaData* InMetadata, FString InFilename);

	/** The text WriteMetadataToFile writes for a file at InFilename (whose name carries the camera and the timecode). */
	static FString BuildMetadataText(const UNorvoTakeMetaData& InNorvoMetadata, const UTakeMetaData& InMetadata, const FString& InFilename);

private:
	UPROPERTY()
	FString SubjectName;

	UPROPERTY()
	FString HardwareId;

	UPROPERTY()
	FString LensFilename;

	UPROPERTY()
	FString TCOffset;

	UPROPERTY()
	FString TranslationOffset;

	UPROPERTY()
	FString RotationOffset;

	UPROPERTY()
	FString UnrealProjectName;

	UPROPERTY()
	FString UnrealMapName;

	UPROPERTY()
	TArray<FString> RecorderFilenames;

	UPROPERTY()
	FString CameraData;

	UPROPERTY()
	FString ExtraDataCSV;

	friend class FNorvoVirtualProductionEditorModule;
};
