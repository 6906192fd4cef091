#pragma once

#include "CoreMinimal.h"
#include "EditorUtilityWidget.h"
#include "LensCalibration/LensCalSequenceSettings.h"
#include "NorvoLensCalSequenceGenerator.generated.h"

/**
 * The native side of the lens-calibration sequence generator panel: the project's one settings record, kept in the
 * class default object and in the project's configuration folder, so that it comes back in the next editor run.
 */
UCLASS(BlueprintType, config = NorvoLensCalSequenceSettings)
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoLensCalSequenceGenerator : public UEditorUtilityWidget
{
	GENERATED_BODY()

public:
	UNorvoLensCalSequenceGenerator();
	virtual ~UNorvoLensCalSequenceGenerator();

	/** The saved record; Blueprints reach it only through GetSettings and SaveSettings. */
	UPROPERTY(config)
	FLensCalSequenceSettings SequenceSettings;

	/** A copy of the project's record (the native class's default object's, whichever widget asks). */
	UFUNCTION(BlueprintCallable, Category = "Lens Cal Sequence")
	FLensCalSequenceSettings GetSettings() const;

	/** Replaces the project's record, stamps it with the save time and writes it to the project's configuration. */
	UFUNCTION(BlueprintCallable, Category = "Lens Cal Sequence")
	void SaveSettings(FLensCalSequenceSettings Settings);

	/** The file the record is saved in: DefaultNorvoLensCalSequenceSettings.ini in the project's Config folder. */
	static FString GetSettingsFilename();
};
