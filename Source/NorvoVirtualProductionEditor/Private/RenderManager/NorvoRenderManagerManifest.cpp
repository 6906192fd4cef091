/*
 * Builds the files a remote render reads. CreateQueueManifest loads the fixed master config and
 * builds a one-job Movie Render Queue for LastMainAsset and the named camera. It saves dirty
 * packages, writes the queue as a manifest file and returns the command line that the saved job's
 * settings contribute. WriteRenderMetadata serializes the metadata, with the Perforce workspace
 * name, into metadata.json in the plugin's MovieRenderQueue content folder. CreateQueueManifest
 * replaces RenderQueue on each call and reads LastMainAsset, so it must run after the stop of the
 * recording has set that.
 */
#include "Dom/JsonObject.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/World.h"
#include "FileHelpers.h"
#include "HAL/FileManager.h"
#include "LevelSequence.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "MoviePipelineEditorBlueprintLibrary.h"
#include "MoviePipelineMasterConfig.h"
#include "MoviePipelineOutputSetting.h"
#include "MoviePipelineQueue.h"
#include "NorvoRecorder.h"
#include "RenderNode/NorvoMoviePipelineExecutorJob.h"
#include "RenderManager/NorvoRenderManager.h"
#include "RenderManager/NorvoRenderMetadata.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "SourceControlHelpers.h"
#include "UObject/Package.h"

namespace
{
	const TCHAR* const MasterConfigAssetPath = TEXT("/NorvoTessaly/MovieRenderQueue/NorvoMoviePipelineMasterConfig");
	// This ini section is where the Perforce workspace name written into the metadata is read
	// from.
	const TCHAR* const PerforceSettingsSection = TEXT("PerforceSourceControl.PerforceSourceControlSettings");
}

TSharedPtr<FJsonValue> FNorvoRenderMetadataFile::ToJson() const
{
	TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
	// Each file becomes an object with its numeric type under TypeKey and its path under PathKey.
	Object->SetNumberField(TypeKey, Type);
	Object->SetStringField(PathKey, Path);
	return MakeShared<FJsonValueObject>(Object);
}

FString UNorvoRenderManager::GetMovieRenderQueueDir()
{
	return FPaths::ProjectPluginsDir() / TEXT("NorvoTessaly/Content/MovieRenderQueue/");
}

FString UNorvoRenderManager::GetRenderMetadataPath()
{
	// Unlike GetMovieRenderQueueDir, this path is absolute, since it is handed to source control
	// and to the tracking upload.
	return FPaths::ConvertRelativePathToFull(FPaths::ProjectPluginsDir()) / TEXT("NorvoTessaly/Content/MovieRenderQueue/") / TEXT("metadata.json");
}

bool UNorvoRenderManager::WriteRenderMetadata(const FNorvoRenderMetadata& Metadata) const
{
	FString Workspace;
	// Without GConfig the workspace is written as an empty string.
	if (GConfig)
	{
		GConfig->GetString(PerforceSettingsSection, TEXT("Workspace"), Workspace, SourceControlHelpers::GetSettingsIni());
	}
	TArray<TSharedPtr<FJsonValue>> Files;
	for (const FNorvoRenderMetadataFile& File : Metadata.Files)
	{
		Files.Add(File.ToJson());
	}
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetArrayField(Metadata.FilesKey, Files);
	Object->SetStringField(Metadata.WorkspaceKey, Workspace);
	Object->SetStringField(Metadata.CmdKey, Metadata.Cmd);
	Object->SetStringField(Metadata.ProjectKey, Metadata.Project);

	FString Text;
	const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Text);
	FJsonSerializer::Serialize(Object, Writer);

	const FString Path = GetRenderMetadataPath();
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Writing metadata to %s"), *Path);
	// The file may be read-only in the workspace until source control checks it out: it is written all the same.
	return FFileHelper::SaveStringToFile(Text, *Path, FFileHelper::EEncodingOptions::AutoDetect, &IFileManager::Get(), FILEWRITE_EvenIfReadOnly);
}

// A path that already starts with /Game, in any letter case, is kept; any other path is placed
// under /Game.
FSoftObjectPath UNorvoRenderManager::MakeGameSoftObjectPath(UObject* Object)
{
	FSoftObjectPath Path(Object);
	const FString AssetPath = Path.GetAssetPathString();
	if (!AssetPath.StartsWith(TEXT("/Game"), ESearchCase::IgnoreCase))
	{
		Path.SetPath(FPaths::Combine(TEXT("/Game"), AssetPath));
	}
	return Path;
}

bool UNorvoRenderManager::CreateQueueManifest(FString& OutCommandLine, const FString& CameraName)
{
	// A missing asset only logs and returns false; the caller decides how the job fails.
	UMoviePipelineMasterConfig* MasterConfig = LoadObject<UMoviePipelineMasterConfig>(nullptr, MasterConfigAssetPath);
	if (!MasterConfig)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("Could not load MasterConfig object"));
		return false;
	}
	// A fresh queue in the transient package replaces the previous RenderQueue, and its single job
	// must be of the Norvo job class, otherwise the cast yields null.
	RenderQueue = NewObject<UMoviePipelineQueue>(GetTransientPackage());
	UMoviePipelineExecutorJob* AllocatedJob = RenderQueue->AllocateNewJob(UNorvoMoviePipelineExecutorJob::StaticClass());
	UNorvoMoviePipelineExecutorJob* Job = Cast<UNorvoMoviePipelineExecutorJob>(AllocatedJob);
	if (!Job)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("Could not create ExecutorJob object"));
		return false;
	}
	Job->SetFlags(RF_Transactional);
	// Without GEditor the job's map is an empty soft path.
	UWorld* EditorWorld = GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
	Job->Map = FSoftObjectPath(EditorWorld);
	Job->Author = TEXT("Norvo");
	Job->Sequence = MakeGameSoftObjectPath(LastMainAsset);
	// A null LastMainAsset gives the job name Quillon_.
	Job->JobName = FString::Printf(TEXT("Quillon_%s"), LastMainAsset ? *LastMainAsset->GetName() : TEXT(""));
	Job->CameraName = CameraName;

	// Each camera's frames get names of their own, after the take as its other files are named: a take an earlier
	// build saved may hold a character no file name can be written with, which the sequence's own name would carry.
	if (UMoviePipelineOutputSetting* Output = MasterConfig->FindSetting<UMoviePipelineOutputSetting>())
	{
		const FString TakeFilesName = LastMainAsset ? UNorvoRecorder::GetTakeFilesName(LastMainAsset->GetName()) : FString(TEXT("{sequence_name}"));
		// For example, take files named Take_01 and camera CamA give Take_01_CamA.{frame_number},
		// where {frame_number} is left for the render queue to fill in.
		Output->FileNameFormat = TakeFilesName + TEXT("_") + CameraName + TEXT(".{frame_number}");
	}
	Job->SetConfiguration(MasterConfig);

	// Dirty maps and content are saved without a prompt before the check below, which refuses jobs
	// whose maps are unsaved.
	if (!FEditorFileUtils::SaveDirtyPackages(false, true, true, false, false, true))
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("Failed to save dirty packages"));
		return false;
	}
	if (!UMoviePipelineEditorBlueprintLibrary::IsMapValidForRemoteRender(RenderQueue->GetJobs()))
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("Unsaved maps"));
		return false;
	}
	FString ManifestPath;
	// The manifest's location comes back in ManifestPath, which is used here only for the log; a
	// null result means nothing was written.
	UMoviePipelineQueue* SavedQueue = UMoviePipelineEditorBlueprintLibrary::SaveQueueToManifestFile(RenderQueue, ManifestPath);
	if (!SavedQueue)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("Could not save manifest package to disk. Path: %s"), *ManifestPath);
		return false;
	}

	FString CommandLine;
	FString UrlParams;
	// Jobs or configurations that are null are skipped. Each remaining setting appends to both
	// strings, but only CommandLine is returned and UrlParams is dropped.
	for (UMoviePipelineExecutorJob* SavedJob : SavedQueue->GetJobs())
	{
		UMoviePipelineMasterConfig* Configuration = SavedJob ? SavedJob->GetConfiguration() : nullptr;
		if (!Configuration)
		{
			continue;
		}
		Configuration->InitializeTransientSettings();
		// With both flags false, disabled and transient settings are left out.
		for (UMoviePipelineSetting* Setting : Configuration->GetAllSettings(false, false))
		{
			Setting->BuildNewProcessCommandLine(UrlParams, CommandLine);
		}
	}
	OutCommandLine = CommandLine;
	return true;
}
