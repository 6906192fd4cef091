#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/Commands.h"

/**
 * The operator's actions in the editor, in the binding context "NorvoRecorder". The toolbar combo menu and the
 * Window menu bind them to their handlers; the output viewports use the two layout commands.
 */
class NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoEditorCommands : public TCommands<FNorvoEditorCommands>
{
public:
	FNorvoEditorCommands();

	virtual void RegisterCommands() override;

	TSharedPtr<FUICommandInfo> OpenKynmarView;
	TSharedPtr<FUICommandInfo> ReconnectToSwitcher;
	TSharedPtr<FUICommandInfo> ResetTakeRecorder;
	TSharedPtr<FUICommandInfo> OpenTakeRecorder;
	TSharedPtr<FUICommandInfo> OpenTakeLog;
	TSharedPtr<FUICommandInfo> ConnectRecorders;
	TSharedPtr<FUICommandInfo> ReconnectKeyer;
	TSharedPtr<FUICommandInfo> OpenVideoController;
	TSharedPtr<FUICommandInfo> OpenWendrilManager;
	TSharedPtr<FUICommandInfo> OpenStatus;
	TSharedPtr<FUICommandInfo> OpenTimecodeManager;
	TSharedPtr<FUICommandInfo> ResetLayoutsDirectory;
	TSharedPtr<FUICommandInfo> OpenArriController;
	TSharedPtr<FUICommandInfo> OpenSonyController;
	TSharedPtr<FUICommandInfo> OpenAnimationControl;
	TSharedPtr<FUICommandInfo> OpenStageManager;
	TSharedPtr<FUICommandInfo> OpenRenderManager;
	TSharedPtr<FUICommandInfo> OpenLensCalSequenceGenerator;
	TSharedPtr<FUICommandInfo> ToggleNorvoFillViewportCommand;
	TSharedPtr<FUICommandInfo> ToggleNorvoKeyViewportCommand;
};
