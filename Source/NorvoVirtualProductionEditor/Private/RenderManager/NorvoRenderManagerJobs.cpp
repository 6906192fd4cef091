/*
 * Turns one recorded camera's take into a remote render job. CreateRemoteJob saves the take and
 * gathers every file the render needs into render metadata: the map, the main sequence, the
 * animations, the queue configs and the manifest. It then puts those files under source control,
 * writes metadata.json, stores the camera's tracking upload and posts the job request, whose reply
 * goes to OnCreateJobResponse. GetAssetFilePath turns an object into the absolute package file on
 * disk. The code relies on LastMainAsset and RecordingId, which the recording flow sets, and every
 * failure except a missing recording id goes through FailRecording.
 */
#include "Animation/AnimSequenceBase.h"
#include "AssetRegistryModule.h"
#include "FileHelpers.h"
#include "LevelSequence.h"
#include "Misc/EngineVersion.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "MovieScene.h"
#include "NorvoRecorder.h"
#include "RenderManager/NorvoRenderManager.h"
#include "RenderManager/NorvoRenderManagerRequest.h"
#include "RenderManager/NorvoRenderMetadata.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "SourceControlHelpers.h"
#include "Takes/NorvoTakeFrames.h"
#include "UObject/Package.h"

namespace
{
	/** The package file of an object without its extension, or empty when its package has no local file. */
	FString PackageLocalPath(const UObject* Object)
	{
		FString LocalPath;
		// The outermost object is the package, so its long name (for example /Game/Takes/Take1) is
		// what maps to a local path without an extension.
		if (!Object || !FPackageName::TryConvertGameRelativePackagePathToLocalPath(Object->GetOutermost()->GetName(), LocalPath))
		{
			return FString();
		}
		return LocalPath;
	}

}

int32 UNorvoRenderManager::GetJobFrameCount(const ULevelSequence* Sequence)
{
	const UMovieScene* MovieScene = Sequence ? Sequence->GetMovieScene() : nullptr;
	int32 FirstFrame = 0;
	int32 EndFrame = 0;
	// An open range has no length to render.
	if (!MovieScene || !NorvoTakeFrames::PlaybackFrames(*MovieScene, FirstFrame, EndFrame))
	{
		return 0;
	}
	// The difference is taken in 64 bits and then clamped, so extreme ends cannot overflow; for
	// example, frames 100 and 250 give 150.
	return (int32)FMath::Clamp<int64>((int64)EndFrame - FirstFrame, MIN_int32, MAX_int32);
}

FString UNorvoRenderManager::GetAssetFilePath(uint8 FileType, UObject* Object)
{
	if (!Object)
	{
		return FString();
	}
	// The package name is used only in the log line below.
	const FString PackageName = Object->GetOutermost()->GetName();
	const FString LocalPath = PackageLocalPath(Object);
	if (LocalPath.IsEmpty())
	{
		return FString();
	}
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("%s Asset. \n\tGame Path: %s\n\t Full Path: %s"), *Object->GetName(), *PackageName, *LocalPath);
	// Only the Map type gets the map extension (.umap); every other type, sub sequences included,
	// gets the asset extension (.uasset).
	const FString& Extension = FileType == (uint8)ENorvoRenderFileType::Map ? FPackageName::GetMapPackageExtension() : FPackageName::GetAssetPackageExtension();
	return FPaths::ConvertRelativePathToFull(LocalPath + Extension);
}

bool UNorvoRenderManager::AddMetadataFile(FNorvoRenderMetadata& Metadata, uint8 FileType, UObject* Object) const
{
	if (!Object)
	{
		return false;
	}
	// An object whose package has no local file still adds an entry, with an empty path, and the
	// method still returns true.
	Metadata.Files.Emplace(FileType, GetAssetFilePath(FileType, Object));
	return true;
}

void UNorvoRenderManager::PointTakeAtCamera(ULevelSequence* Sequence, const FString& CameraName, TArray<UAnimSequenceBase*>& OutAnimations)
{
	// Its result says only whether there was a sequence, which the caller has checked.
	UNorvoRecorder::FixSequence(Sequence, CameraName, OutAnimations);
}

bool UNorvoRenderManager::CreateRemoteJob(FNorvoRecordedCamera Camera)
{
	if (!Camera.MainSequence)
	{
		return false;
	}
	TArray<UAnimSequenceBase*> Animations;
	PointTakeAtCamera(Camera.MainSequence, Camera.CameraName, Animations);

	// Saved through the editor, by the package itself: a name never becomes part of a command.
	UPackage* SequencePackage = Camera.MainSequence->GetOutermost();
	// With bOnlyDirty false the take's package is written even when the editor does not see it as
	// dirty.
	if (!UEditorLoadingAndSavingUtils::SavePackages({SequencePackage}, false))
	{
		return FailRecording(FString::Printf(TEXT("Failed to save the take %s"), *SequencePackage->GetName()));
	}
	FAssetRegistryModule::AssetCreated(Camera.MainSequence);

	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Update render metadata"));
	FNorvoRenderMetadata Metadata;
	// The map is required, so a null render world fails the job; a null main sequence cannot reach
	// this point because it was checked at the top.
	if (!AddMetadataFile(Metadata, (uint8)ENorvoRenderFileType::Map, GetRenderWorld()))
	{
		return FailRecording(TEXT("Failed to find map asset path"));
	}
	AddMetadataFile(Metadata, (uint8)ENorvoRenderFileType::MainSequence, Camera.MainSequence);
	for (UAnimSequenceBase* Animation : Animations)
	{
		if (!AddMetadataFile(Metadata, (uint8)ENorvoRenderFileType::SubSequence, Animation))
		{
			return FailRecording(TEXT("Failed to find sub sequence asset path"));
		}
	}
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Finally adding asset paths for MovieRenderQueue assets"));
	// These three paths are members and are added as they stand, not through GetAssetFilePath.
	Metadata.Files.Emplace((uint8)ENorvoRenderFileType::MasterConfig, MasterConfigPath);
	Metadata.Files.Emplace((uint8)ENorvoRenderFileType::ShotConfig, ShotConfigPath);
	Metadata.Files.Emplace((uint8)ENorvoRenderFileType::QueueManifest, QueueManifestPath);

	TArray<FString> SourceControlFiles;
	for (const FNorvoRenderMetadataFile& File : Metadata.Files)
	{
		SourceControlFiles.Add(File.Path);
	}
	// metadata.json is not itself in Metadata.Files but must go to source control with them.
	SourceControlFiles.Add(GetRenderMetadataPath());

	// A manifest already in the depot is checked out before it is written again; a new one is written, then added.
	const bool bManifestControlled = USourceControlHelpers::QueryFileState(QueueManifestPath, false).bIsSourceControlled;
	if (!bManifestControlled)
	{
		// CreateQueueManifest also fills Metadata.Cmd, which WriteRenderMetadata writes, so it
		// must run before the metadata is written.
		if (!CreateQueueManifest(Metadata.Cmd, Camera.CameraName))
		{
			return FailRecording(TEXT("Failed to create queue manifest"));
		}
	}
	for (const FString& File : SourceControlFiles)
	{
		// The result of each checkout or add is ignored, so a failed one does not stop the job.
		USourceControlHelpers::CheckOutOrAddFile(File, false);
	}
	if (bManifestControlled)
	{
		if (!CreateQueueManifest(Metadata.Cmd, Camera.CameraName))
		{
			return FailRecording(TEXT("Failed to create queue manifest"));
		}
	}

	// The file name is the project's name with .uproject appended, for example MyProject.uproject.
	Metadata.Project = FString(GInternalProjectName) + TEXT(".uproject");
	if (!WriteRenderMetadata(Metadata))
	{
		return FailRecording(TEXT("Failed to write metadata"));
	}

	TArray<FString> AnimationFiles;
	for (UAnimSequenceBase* Animation : Animations)
	{
		AnimationFiles.Add(GetAssetFilePath((uint8)ENorvoRenderFileType::SubSequence, Animation));
	}
	CurrentJobFiles.CameraName = Camera.CameraName;
	CurrentJobFiles.MainSequenceFile = GetAssetFilePath((uint8)ENorvoRenderFileType::MainSequence, LastMainAsset);
	CurrentJobFiles.AnimFiles = AnimationFiles;

	// LastMainAsset was already passed to GetAssetFilePath, which returns an empty path for null;
	// the job is refused only here.
	if (!LastMainAsset)
	{
		return FailRecording(TEXT("Main level sequence asset was not valid on source control operation completion. Failing..."));
	}
	if (RecordingId == -1)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Source control operation completed but Recording wasn't valid"));
		// A take without a recording id only logs and returns false, and does not call
		// FailRecording.
		return false;
	}

	FNorvoTrackingUpload Upload = BuildTrackingUpload(CurrentJobFiles.MainSequenceFile, CurrentJobFiles.SubFiles, CurrentJobFiles.AnimFiles, QueueManifestPath, GetRenderMetadataPath());
	Upload.CameraMetadata = FJsonObject();
	FillCameraMetadata(LastMainAsset, Upload.CameraMetadata);
	// Uploads are keyed by camera name, so a job reply naming its camera can find the upload; Add
	// replaces any earlier entry for the same name.
	TrackingUploads.Add(CurrentJobFiles.CameraName, MoveTemp(Upload));

	FNorvoRenderManagerRequest Request;
	// The frame count is 0 for an open playback range, and the version reads like UE_5.1.
	Request.SetNumberField(TEXT("project"), ProjectId)
		.SetStringField(TEXT("camera"), CurrentJobFiles.CameraName)
		.SetNumberField(TEXT("progress"), 0)
		.SetNumberField(TEXT("frames"), GetJobFrameCount(LastMainAsset))
		.SetStringField(TEXT("name"), LastMainAsset->GetName())
		.SetNumberField(TEXT("time_elapsed"), 0)
		.SetNumberField(TEXT("time_remaining"), 0)
		.SetNumberField(TEXT("recording"), RecordingId)
		.SetStringField(TEXT("unreal_version"), FString::Printf(TEXT("UE_%s"), *FEngineVersion::Current().ToString(EVersionComponent::Minor)));
	Request.BindResponse(this, &UNorvoRenderManager::OnCreateJobResponse);
	// True means the request was handed off, not that a job exists; with remote rendering off,
	// CreateJob sends nothing and true is still returned.
	Request.CreateJob();
	return true;
}
