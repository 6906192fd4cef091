/*
 * Starts and stops the plugin's editor side and answers the editor-module interface by passing
 * each call on to another object. StartupModule registers commands and style in every process, but
 * stops there in a game. In an editor it also adds the tabs, the toolbar and menu extensions, the
 * placement category, and raw-bound listeners on the asset registry and the level editor, then
 * creates the render-manager client. ShutdownModule undoes these, removing each listener by its
 * stored handle or owner, because the modules it was added to may still be loaded. The
 * remote-render calls go to the render-manager singleton and the video queries go to the media
 * subsystem, with fixed fallbacks when that subsystem is absent.
 */
#include "NorvoVirtualProductionEditorModule.h"

#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "EditorLevelLibrary.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineGlobals.h"
#include "GameFramework/GameModeBase.h"
#include "INorvoVirtualProduction.h"
#include "Kismet2/DebuggerCommands.h"
#include "IAssetRegistry.h"
#include "LevelEditor.h"
#include "NorvoEditorCommands.h"
#include "Tabs/NorvoTabRegistry.h"
#include "NorvoVirtualProductionEditorStyle.h"
#include "Media/NorvoMediaEditorSubsystem.h"
#include "Viewports/NorvoVPEditorSubsystem.h"
#include "LevelSequence.h"
#include "RenderManager/NorvoRenderManager.h"
#include "NorvoVirtualProductionSettings.h"
#include "PlayInEditorDataTypes.h"

DEFINE_LOG_CATEGORY(LogNorvoVirtualProductionEditor);

void FNorvoVirtualProductionEditorModule::StartupModule()
{
	// Commands and style first: a game has them too, so that code shared with the editor finds them.
	FNorvoEditorCommands::Register();
	FNorvoVirtualProductionEditorStyle::Initialize();
	// In a game the module stops here, so nothing below is registered and ShutdownModule has to
	// cope with finding none of it.
	if (IsRunningGame())
	{
		return;
	}

	FNorvoTabRegistry::Get().RegisterTabSpawners();
	RegisterToolbarExtension();
	RegisterWindowMenuExtension();
	RegisterPlacementCategory();
	ResetLayoutsDirectory();

	IAssetRegistry& AssetRegistry = IAssetRegistry::GetChecked();
	// AddRaw binds a plain pointer to this module, so the handle is kept and removed in
	// ShutdownModule; a broadcast after the module is gone would otherwise call through a dangling
	// pointer.
	FilesLoadedHandle = AssetRegistry.OnFilesLoaded().AddRaw(this, &FNorvoVirtualProductionEditorModule::OnAssetRegistryFilesLoaded);

	FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>("LevelEditor");
	// Kept for the same reason: map changes are forwarded through OnMapChanged for as long as this
	// binding exists.
	MapChangedHandle = LevelEditor.OnMapChanged().AddRaw(this, &FNorvoVirtualProductionEditorModule::OnMapChanged);

	// Called only for its side effect: the first Get creates and roots the client, whose
	// constructor starts the token conversion when remote rendering is on.
	UNorvoRenderManager::Get();
}

void FNorvoVirtualProductionEditorModule::ShutdownModule()
{
	// The client answers to this module's interface: it goes with the module, and a module started again (another
	// engine in the same process) makes its own.
	UNorvoRenderManager::Release();
	// Ends the watch on the Take Recorder of a started take, if there is one.
	StopWatchingForCancel();
	FNorvoEditorCommands::Unregister();
	FNorvoVirtualProductionEditorStyle::Shutdown();

	// The asset registry and the level editor may outlive this module: nothing of theirs may still call into it.
	if (FilesLoadedHandle.IsValid())
	{
		// At engine shut-down the registry may already be gone; the handle is reset either way, so
		// a second shut-down has nothing to remove.
		if (IAssetRegistry* AssetRegistry = IAssetRegistry::Get())
		{
			AssetRegistry->OnFilesLoaded().Remove(FilesLoadedHandle);
		}
		FilesLoadedHandle.Reset();
	}
	// GetModulePtr, unlike the LoadModuleChecked of start-up, loads nothing: with the level editor
	// unloaded there is nothing left to detach from.
	if (FLevelEditorModule* LevelEditor = FModuleManager::GetModulePtr<FLevelEditorModule>("LevelEditor"))
	{
		if (MapChangedHandle.IsValid())
		{
			LevelEditor->OnMapChanged().Remove(MapChangedHandle);
		}
		// Both extenders exist only if start-up ran its registration calls, and the extensibility
		// managers may already be released.
		if (ToolbarExtender.IsValid() && LevelEditor->GetToolBarExtensibilityManager().IsValid())
		{
			LevelEditor->GetToolBarExtensibilityManager()->RemoveExtender(ToolbarExtender);
		}
		if (WindowMenuExtender.IsValid() && LevelEditor->GetMenuExtensibilityManager().IsValid())
		{
			LevelEditor->GetMenuExtensibilityManager()->RemoveExtender(WindowMenuExtender);
		}
		// The tab registry waits for the level editor's tab manager only in an editor; a game never built it.
		if (!IsRunningGame())
		{
			// Every binding owned by the registry is dropped before its output tabs are released.
			LevelEditor->OnTabManagerChanged().RemoveAll(&FNorvoTabRegistry::Get());
			FNorvoTabRegistry::Get().ReleaseOutputTabs();
		}
	}
	// The registry stops listening to the level editor as it goes.
	FNorvoTabRegistry::Release();
	// Reset after removal so that a repeated shut-down finds nothing to remove.
	MapChangedHandle.Reset();
	WindowMenuExtender.Reset();
}

bool FNorvoVirtualProductionEditorModule::GetGameModeOverride(TSubclassOf<AGameModeBase>& OutGameMode)
{
	// Until SetGameModeOverride has been called, OutGameMode is left untouched and false is
	// returned.
	if (!bGameModeOverrideSet)
	{
		return false;
	}
	OutGameMode = GameModeOverride;
	return true;
}

void FNorvoVirtualProductionEditorModule::SetGameModeOverride(TSubclassOf<AGameModeBase> GameMode)
{
	// The first class handed over stays for the module's lifetime.
	if (!bGameModeOverrideSet)
	{
		// A null class counts too: after SetGameModeOverride(nullptr), GetGameModeOverride returns
		// true with a null class, and later calls change nothing.
		GameModeOverride = GameMode;
		bGameModeOverrideSet = true;
	}
}

FString FNorvoVirtualProductionEditorModule::GetRenderManagerAddress()
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	// Empty unless remote rendering is switched on, even when an address is configured.
	return Settings && Settings->bUseRemoteRenderer ? Settings->ManagerAddress : FString();
}

void FNorvoVirtualProductionEditorModule::RemoteRenderStartRecord()
{
	UNorvoRenderManager::Get()->OnStartRecord();
}

bool FNorvoVirtualProductionEditorModule::CheckRemoteRenderSourceControl(FString& OutMessage)
{
	return UNorvoRenderManager::Get()->CheckSourceControlState(OutMessage);
}

bool FNorvoVirtualProductionEditorModule::TriggerRemoteRender(UObject* MainSequence)
{
	// An object that is not a ULevelSequence reaches the client as null.
	return UNorvoRenderManager::Get()->OnStopRecord(Cast<ULevelSequence>(MainSequence));
}

bool FNorvoVirtualProductionEditorModule::FailRemoteRender(const FString& Reason)
{
	// Returns what the client's FailRecording returns, which is always false.
	return UNorvoRenderManager::Get()->FailRecording(Reason);
}

bool FNorvoVirtualProductionEditorModule::IsRemoteRenderReady()
{
	// Ready means the client is not in the middle of a submission.
	return !UNorvoRenderManager::Get()->IsSubmitting();
}

bool FNorvoVirtualProductionEditorModule::IsMediaDeviceValid()
{
	const UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	return Media && Media->IsMediaDeviceValid();
}

bool FNorvoVirtualProductionEditorModule::GetMediaFormatStrings(FString& Input, FString& Output)
{
	const UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	if (!Media)
	{
		return false;
	}
	// Both strings describe the Fill signal; the Key signal's formats are not reported here.
	Input = Media->GetInputFormatString(ENorvoMediaIOSignal::Fill);
	Output = Media->GetOutputFormatString(ENorvoMediaIOSignal::Fill);
	return true;
}

FFrameRate FNorvoVirtualProductionEditorModule::GetInputFrameRate()
{
	const UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	// Without the media subsystem a fixed 60000/1 rate is returned instead of a failure.
	return Media ? Media->GetInputFrameRate(ENorvoMediaIOSignal::Fill) : FFrameRate(60000, 1);
}

FFrameRate FNorvoVirtualProductionEditorModule::GetOutputFrameRate()
{
	const UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	return Media ? Media->GetOutputFrameRate(ENorvoMediaIOSignal::Fill) : FFrameRate(60000, 1);
}

EMediaIOStandardType FNorvoVirtualProductionEditorModule::GetInputStandard()
{
	const UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	// Progressive is the fallback when no media subsystem exists.
	return Media ? Media->GetInputStandard(ENorvoMediaIOSignal::Fill) : EMediaIOStandardType::Progressive;
}

EMediaIOStandardType FNorvoVirtualProductionEditorModule::GetOutputStandard()
{
	const UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	return Media ? Media->GetOutputStandard(ENorvoMediaIOSignal::Fill) : EMediaIOStandardType::Progressive;
}

bool FNorvoVirtualProductionEditorModule::GetMediaStates(bool& FillPlaying, bool& KeyPlaying, bool& FillCapturing, bool& KeyCapturing)
{
	const UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	// On false the four outputs keep whatever values the caller passed in.
	if (!Media)
	{
		return false;
	}
	FillPlaying = Media->IsPlaying(ENorvoMediaIOSignal::Fill);
	KeyPlaying = Media->IsPlaying(ENorvoMediaIOSignal::Key);
	FillCapturing = Media->IsCapturing(ENorvoMediaIOSignal::Fill);
	KeyCapturing = Media->IsCapturing(ENorvoMediaIOSignal::Key);
	return true;
}

UMediaSource* FNorvoVirtualProductionEditorModule::GetMediaSource(ENorvoMediaIOSignal Signal)
{
	const UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	// Null both without the subsystem and when the signal has no input, so the subsystem's source
	// is read only for a signal that has one.
	return Media && Media->GetHasInput(Signal) ? Media->GetMediaSource(Signal) : nullptr;
}

UMediaTexture* FNorvoVirtualProductionEditorModule::GetMediaTexture(ENorvoMediaIOSignal Signal)
{
	const UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	return Media && Media->GetHasInput(Signal) ? Media->GetMediaTexture(Signal) : nullptr;
}

bool FNorvoVirtualProductionEditorModule::HasViewportLayoutEntity(ENorvoMediaIOSignal Signal)
{
	const UNorvoVPEditorSubsystem* Viewports = UNorvoVPEditorSubsystem::Get();
	return Viewports && Viewports->HasViewportLayoutEntity(Signal);
}

// Ties this class to the module name, by which the module manager creates it.
IMPLEMENT_MODULE(FNorvoVirtualProductionEditorModule, NorvoVirtualProductionEditor)
