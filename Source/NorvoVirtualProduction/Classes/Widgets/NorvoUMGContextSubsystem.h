#pragma once

#include "CoreMinimal.h"
#include "Subsystems/EngineSubsystem.h"
#include "Widgets/NorvoUMGWidgetData.h"
#include "NorvoUMGContextSubsystem.generated.h"

class UCameraComponent;
class UMaterialInstanceDynamic;
class UTextureRenderTarget2D;
class UUserWidget;

/**
 * Draws registered UMG widgets into one render target of the plugin's content, whose material every plugin camera
 * blends over its image: Blueprint content registers widgets with a size and a place, draws whenever the overlay must
 * change, and removes them all at the end.
 */
UCLASS()
class NORVOVIRTUALPRODUCTION_API UNorvoUMGContextSubsystem : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	/** The engine's instance; null without an engine. */
	static UNorvoUMGContextSubsystem* Get();

	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	/**
	 * Add Widget To Context
	 * @param bEnableAnimations To enable animations the widget will duplicate on the editor viewport.
	 */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (ToolTip = "Add Widget To Context"))
	void AddWidget(UUserWidget* widget, const FVector2D& Size, const FVector2D& Position, bool bEnableAnimations = true);

	/** Draws all UMG Widgets To Context */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (ToolTip = "Draws all UMG Widgets To Context"))
	void DrawWidgets(FVector2D ScreenSize);

	/** Remove all Widgets from Context */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (ToolTip = "Remove all Widgets from Context"))
	void RemoveAllWidgets();

	UTextureRenderTarget2D* GetSceneRenderTarget() const { return SceneRenderTarget; }
	UMaterialInstanceDynamic* GetUMGMaterialInstance() const { return UMGMaterialInstance; }
	UCameraComponent* GetCameraComponent() const { return CameraComponent; }
	const TArray<FNorvoUMGWidgetData>& GetWidgets() const { return Widgets; }

private:
	UPROPERTY(Instanced)
	UCameraComponent* CameraComponent = nullptr;

	UPROPERTY()
	UTextureRenderTarget2D* SceneRenderTarget = nullptr;

	UPROPERTY()
	UMaterialInstanceDynamic* UMGMaterialInstance = nullptr;

	TArray<FNorvoUMGWidgetData> Widgets;
};
