#include "NorvoEditorCommands.h"

#include "EditorStyleSet.h"

#define LOCTEXT_NAMESPACE "NorvoTools"

FNorvoEditorCommands::FNorvoEditorCommands()
	: TCommands<FNorvoEditorCommands>(TEXT("NorvoRecorder"), FText::FromString(TEXT("Norvo Commands")), NAME_None, FEditorStyle::GetStyleSetName())
{
}

void FNorvoEditorCommands::RegisterCommands()
{
	UI_COMMAND(OpenKynmarView, "Open Kynmar Panel", "Open the Kynmar management panel", EUserInterfaceActionType::Button, FInputChord());
	UI_COMMAND(ReconnectToSwitcher, "Reconnect to Switcher", "Reconnect to the Switcher", EUserInterfaceActionType::Button, FInputChord());
	UI_COMMAND(ResetTakeRecorder, "Reset Take Recorder", "Reset the Take Recorder settings", EUserInterfaceActionType::Button, FInputChord());
	UI_COMMAND(OpenTakeRecorder, "Open Take Recorder", "Open the Take Recorder panel", EUserInterfaceActionType::Button, FInputChord());
	UI_COMMAND(OpenTakeLog, "Open Take Log", "Open the Take Log panel", EUserInterfaceActionType::Button, FInputChord());
	UI_COMMAND(ConnectRecorders, "Connect Recorders", "Connect Recorders", EUserInterfaceActionType::Button, FInputChord());
	UI_COMMAND(ReconnectKeyer, "Reconnect Keyer", "Reconnect Keyer", EUserInterfaceActionType::Button, FInputChord());
	UI_COMMAND(OpenVideoController, "Open Video Controller", "Open Video Controller", EUserInterfaceActionType::Button, FInputChord());
	UI_COMMAND(OpenWendrilManager, "Open Wendril Manager", "Open Wendril Manager", EUserInterfaceActionType::Button, FInputChord());
	UI_COMMAND(OpenStatus, "Open Status", "Open Status", EUserInterfaceActionType::Button, FInputChord());
	UI_COMMAND(OpenTimecodeManager, "Open Timecode Manager", "Open Timecode Manager", EUserInterfaceActionType::Button, FInputChord());
	UI_COMMAND(ResetLayoutsDirectory, "Reset Layouts Directory", "Reset Layouts Directory", EUserInterfaceActionType::Button, FInputChord());
	UI_COMMAND(OpenArriController, "Open Arri Camera Control", "Open Arri Camera Control", EUserInterfaceActionType::Button, FInputChord());
	UI_COMMAND(OpenSonyController, "Open Sony Camera Control", "Open Sony Camera Control", EUserInterfaceActionType::Button, FInputChord());
	UI_COMMAND(OpenAnimationControl, "Open Animation Control", "Open Animation Control", EUserInterfaceActionType::Button, FInputChord());
	UI_COMMAND(OpenStageManager, "Open Stage Manager Panel", "Open the Norvo Stage management panel", EUserInterfaceActionType::Button, FInputChord());
	UI_COMMAND(OpenRenderManager, "Open Render Manager", "Open Remote Render management panel", EUserInterfaceActionType::Button, FInputChord());
	UI_COMMAND(OpenLensCalSequenceGenerator, "Open Lens Cal Sequence Generator", "Open Lens Cal Sequence Generator", EUserInterfaceActionType::Button, FInputChord());
	UI_COMMAND(ToggleNorvoFillViewportCommand, "Norvo Fill Output", "A viewport layout tailored to Norvo VP fill output", EUserInterfaceActionType::RadioButton, FInputChord());
	UI_COMMAND(ToggleNorvoKeyViewportCommand, "Norvo Key Output", "A viewport layout tailored to Norvo VP key output", EUserInterfaceActionType::RadioButton, FInputChord());
}

#undef LOCTEXT_NAMESPACE
