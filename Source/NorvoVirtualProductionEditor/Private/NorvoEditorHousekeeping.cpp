#include "NorvoVirtualProductionEditorModule.h"

#include "IAssetRegistry.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/WorldSettings.h"
#include "HAL/FileManager.h"
#include "INorvoVirtualProduction.h"
#include "LiveLinkPreset.h"
#include "Misc/Paths.h"
#include "Misc/StringFormatArg.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoRecorderConnection.h"
#include "NorvoVirtualProductionAPI/KeyerManager.h"
#include "NorvoVirtualProductionAPI/RecorderManager.h"
#include "NorvoVirtualProductionSettings.h"
#include "NorvoWholeFile.h"

namespace NorvoEditorHousekeeping
{
	const TCHAR* const LayoutsFolder = TEXT("NorvoTessaly/Content/Layouts");
	const TCHAR* const PythonFolder = TEXT("NorvoTessaly/Content/Python/");

	/**
	 * The script name becomes part of a path and of a quoted console argument: it has to name a file of the Python
	 * folder itself, so separators, the parent folder and quotes are never accepted.
	 */
	bool IsPlainScriptName(const FString& ScriptName)
	{
		if (ScriptName.IsEmpty() || ScriptName == TEXT(".") || ScriptName == TEXT(".."))
		{
			return false;
		}
		for (int32 Index = 0; Index < ScriptName.Len(); ++Index)
		{
			const TCHAR Character = ScriptName[Index];
			if (Character == TEXT('/') || Character == TEXT('\\') || Character == TEXT('"') || Character < TEXT(' '))
			{
				return false;
			}
		}
		return true;
	}
}

void FNorvoVirtualProductionEditorModule::ResetLayoutsDirectory()
{
	// A copy of the plugin in the project takes the place of the engine's.
	FString SourceDir = FPaths::ProjectPluginsDir() / NorvoEditorHousekeeping::LayoutsFolder;
	if (!FPaths::DirectoryExists(SourceDir))
	{
		SourceDir = FPaths::EnginePluginsDir() / NorvoEditorHousekeeping::LayoutsFolder;
		if (!FPaths::DirectoryExists(SourceDir))
		{
			UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could not find the plugins Layouts directory"));
			return;
		}
	}

	// Overwrites the plugin's own layouts only: layouts the user saved under other names stay. Each is replaced whole
	// or not at all, so an editor killed while it copies never finds half a layout at its next start.
	TArray<FString> Layouts;
	IFileManager::Get().FindFilesRecursive(Layouts, *SourceDir, TEXT("*"), true, false);
	for (const FString& Layout : Layouts)
	{
		FString RelativePath = Layout;
		FPaths::MakePathRelativeTo(RelativePath, *(SourceDir / TEXT("")));
		const FString Destination = FPaths::EngineUserLayoutDir() / RelativePath;
		NorvoWholeFile::RemoveLeftovers(Destination);
		if (!NorvoWholeFile::Copy(Destination, Layout))
		{
			UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could not copy the layout %s to %s"), *Layout, *Destination);
		}
	}
}

void FNorvoVirtualProductionEditorModule::OnAssetRegistryFilesLoaded()
{
	ApplyLiveLinkPreset();
	// Once, at start-up: a take's start never looks for takes without their files.
	RepairTakeMetaDataFiles();
}

void FNorvoVirtualProductionEditorModule::ApplyLiveLinkPreset()
{
	TArray<FAssetData> PresetAssets;
	IAssetRegistry::GetChecked().GetAssetsByClass(FName(TEXT("LiveLinkPreset")), PresetAssets, false);

	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (!Settings || Settings->DefaultLiveLinkPreset.IsEmpty())
	{
		return;
	}

	for (const FAssetData& PresetAsset : PresetAssets)
	{
		const ULiveLinkPreset* Preset = Cast<ULiveLinkPreset>(PresetAsset.GetAsset());
		if (!Preset)
		{
			continue;
		}
		// The operator names a preset by its asset name only, wherever it was saved.
		FString Folder;
		FString BaseName;
		FString Extension;
		FPaths::Split(Preset->GetPathName(), Folder, BaseName, Extension);
		if (BaseName.Equals(Settings->DefaultLiveLinkPreset, ESearchCase::IgnoreCase))
		{
			Preset->ApplyToClient();
			return;
		}
	}
}

void FNorvoVirtualProductionEditorModule::OnMapChanged(UWorld* World, EMapChangeType MapChangeType)
{
	INorvoVirtualProduction& Runtime = FModuleManager::LoadModuleChecked<INorvoVirtualProduction>("NorvoVirtualProduction");
	if (MapChangeType == EMapChangeType::TearDownWorld)
	{
		Runtime.OnLevelTearDown();
		return;
	}
	if (MapChangeType == EMapChangeType::SaveMap)
	{
		return;
	}

	Runtime.OnLevelLoad();

	AWorldSettings* WorldSettings = World ? World->GetWorldSettings(false, false) : nullptr;
	if (!WorldSettings)
	{
		return;
	}
	// A game mode the level chose itself wins over the one handed over by the runtime module.
	const UClass* LevelGameMode = WorldSettings->DefaultGameMode.Get();
	if (LevelGameMode && LevelGameMode->IsChildOf(AGameModeBase::StaticClass()))
	{
		return;
	}
	TSubclassOf<AGameModeBase> GameModeOverride;
	if (GetGameModeOverride(GameModeOverride))
	{
		WorldSettings->DefaultGameMode = GameModeOverride;
	}
}

bool FNorvoVirtualProductionEditorModule::RunPythonScript(const FString& ScriptName, const FString& Arguments)
{
	FString ScriptPath;
	if (NorvoEditorHousekeeping::IsPlainScriptName(ScriptName))
	{
		const FString RelativePath = FString(NorvoEditorHousekeeping::PythonFolder) + ScriptName;
		ScriptPath = FPaths::ProjectPluginsDir() / RelativePath;
		if (!FPaths::FileExists(ScriptPath))
		{
			ScriptPath = FPaths::EnginePluginsDir() / RelativePath;
			if (!FPaths::FileExists(ScriptPath))
			{
				ScriptPath.Reset();
			}
		}
	}
	if (ScriptPath.IsEmpty())
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could not find the script directory for %s"), *ScriptName);
		return false;
	}
	if (!GEngine)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could not run the script %s: the engine is not running"), *ScriptName);
		return false;
	}

	// The argument text is the caller's own console text and goes through unchanged.
	const FString Command = FString::Format(TEXT("py \"{0}\" {1}"), {ScriptPath, Arguments});
	GEngine->Exec(nullptr, *Command, *GLog);
	return true;
}

void FNorvoVirtualProductionEditorModule::ConnectRecorders()
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (!Settings || !Settings->bHasRecorder)
	{
		return;
	}
	if (Settings->RecorderIps.Num() == 0)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("Please add recorder(s) IP addresse(s) in NorvoVirtualProductionSettings"));
		return;
	}

	// Set only once the maker's library answered, so the calls below always have it to bind to.
	norvo::Video::RecorderManager* RecorderManager = INorvoVirtualProduction::Get().ApiRecorderManager;
	if (!RecorderManager)
	{
		return;
	}
	RecorderManager->disconnectAll();

	NorvoRecorderConnection::ConnectAll(*RecorderManager, Settings->RecorderIps, [this](bool bSuccess, const char* RecorderName) { OnRecorderConnected(bSuccess, RecorderName); });
}

void FNorvoVirtualProductionEditorModule::OnRecorderConnected(bool bSuccess, const char* RecorderName)
{
	const FString Name = RecorderName ? FString(ANSI_TO_TCHAR(RecorderName)) : FString();
	if (bSuccess)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Recorder connected (%s)"), *Name);
	}
	else
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Failed to connect to recorder: %s"), *Name);
	}
}

void FNorvoVirtualProductionEditorModule::ReconnectKeyer()
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (!Settings || !Settings->bHasKeyer || Settings->KeyerIpAddress.IsEmpty())
	{
		return;
	}

	// Without the maker's library its keyer manager cannot be reached; the runtime module has reported why.
	if (INorvoVirtualProduction::Get().IsApiConnected())
	{
		norvo::Video::KeyerManager::instance()->disconnectAll();
	}
	if (UNorvoMultiCameraManager* MultiCameraManager = UNorvoMultiCameraManager::Get())
	{
		MultiCameraManager->SetKeyerFirstTick(true);
	}
}

void FNorvoVirtualProductionEditorModule::ReconnectToSwitcher()
{
	INorvoVirtualProduction::Get().ReconnectSwitcherIfDisconnected();
}
