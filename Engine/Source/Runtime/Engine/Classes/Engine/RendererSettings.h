#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "RendererSettings.generated.h"

// The engine declares these two as namespaced enums held in TEnumAsByte; reflection here takes enum classes, which
// code names the same way (ECustomDepthStencil::EnabledWithStencil).

/** Whether the custom depth pass runs, and with a stencil. */
UENUM()
enum class ECustomDepthStencil : uint8
{
	Disabled,
	Enabled UMETA(ToolTip = "Depth buffer created immediately. Stencil disabled."),
	EnabledOnDemand UMETA(ToolTip = "Depth buffer created on first use, can waste memory and cause stalls. Stencil disabled."),
	EnabledWithStencil UMETA(ToolTip = "Depth buffer created immediately. Stencil available for read/write."),
};

/** Whether post processing keeps the alpha channel. */
UENUM()
enum class EAlphaChannelMode : uint8
{
	Disabled = 0 UMETA(DisplayName = "Disabled"),
	LinearColorSpaceOnly = 1 UMETA(DisplayName = "Linear color space only"),
	AllowThroughTonemapper = 2 UMETA(DisplayName = "Allow through tonemapper"),
};

/** The project's rendering settings, kept in the Engine configuration under [/Script/Engine.RendererSettings]. */
UCLASS(config = Engine, defaultconfig, meta = (DisplayName = "Rendering"))
class ENGINE_API URendererSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(config, EditAnywhere, Category = "Postprocessing", meta = (ConsoleVariable = "r.CustomDepth", DisplayName = "Custom Depth-Stencil Pass"))
	ECustomDepthStencil CustomDepthStencil = ECustomDepthStencil::Enabled;

	UPROPERTY(config, EditAnywhere, Category = "Postprocessing", meta = (ConsoleVariable = "r.CustomDepthTemporalAAJitter", DisplayName = "Custom Depth with TemporalAA Jitter"))
	bool bCustomDepthTaaJitter = false;

	UPROPERTY(config, EditAnywhere, Category = "Postprocessing", meta = (ConsoleVariable = "r.PostProcessing.PropagateAlpha", DisplayName = "Enable alpha channel support in post processing (experimental)."))
	EAlphaChannelMode bEnableAlphaChannelInPostProcessing = EAlphaChannelMode::Disabled;
};
