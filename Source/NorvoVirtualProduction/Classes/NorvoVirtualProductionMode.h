/*
 * Lists the plugin's production modes as a Blueprint enum with explicit values 0 to 7. The project
 * settings store the mode with AR as their default, while the engine subsystem's copy starts as
 * VFX.
 */
#pragma once

#include "CoreMinimal.h"
#include "NorvoVirtualProductionMode.generated.h"

/** The production mode of the whole plugin: decides cameras, video inputs and outputs, and status rules. */
UENUM(BlueprintType)
enum class ENorvoVirtualProductionMode : uint8
{
	ZVP_VFX = 0 UMETA(DisplayName = "VFX", ToolTip = "VFX mode is internal keying with SDI in and optional SDI out"),
	ZVP_AR = 1 UMETA(DisplayName = "AR", ToolTip = "Augmented Reality mode is SDI in and optional SDI out"),
	ZVP_PreKeyer = 2 UMETA(DisplayName = "Pre-Keyer", ToolTip = "Pre-keyer mode provides dual SDI out (fill and key signals) to an external keyer"),
	ZVP_PostKeyer = 3 UMETA(DisplayName = "Post-Keyer", ToolTip = "Post-keyer mode receives dual SDI in (fill and key signals) from an external keyer for internal compositing"),
	/* The Preview and Program modes work as a pair of engines: one previews the quad-split camera
	   feeds, and the other composites and switches. */
	ZVP_StudioPreview = 4 UMETA(DisplayName = "Dravik Only - Preview", ToolTip = "Multi-camera mode - 'Preview Engine' with single quad-split SDI in and quad-composite out"),
	ZVP_StudioProgram = 5 UMETA(DisplayName = "Dravik Only - Program", ToolTip = "Multi-camera mode - 'Program Engine'. Internal compositing with switching of ATEM, keyer and Preview Engine"),
	ZVP_nDisplay = 6 UMETA(DisplayName = "nDisplay", ToolTip = "nDisplay mode (in-camera virtual production)"),
	ZVP_Recorder = 7 UMETA(DisplayName = "Recorder", ToolTip = "Recorder mode does not require any video or compositing, it is used purely to record tracking data"),
};
