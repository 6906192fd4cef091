#include "NorvoRecorder.h"

#include "AssetData.h"
#include "IAssetRegistry.h"
#include "Engine/Engine.h"
#include "INorvoVirtualProduction.h"
#include "LevelSequence.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "MovieScene.h"
#include "NorvoCameraCGBase.h"
#include "NorvoCameraInterface.h"
#include "NorvoSavedTakeFile.h"
#include "NorvoSavedTakesLister.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "Tracks/MovieSceneCameraCutTrack.h"
#include "UObject/Package.h"
#if WITH_EDITOR
#include "INorvoVirtualProductionEditor.h"
#endif

namespace
{
	/**
	 * How many names a take's save tries: each engine that loses a name to another's save takes the next free one, and
	 * so many engines saving one name at once is no stage.
	 */
	constexpr int32 MaxNamesTried = 64;
}

// How a take is named before it starts and found, copied and saved after it stops. The Take Recorder panel writes
// each take to <TakesDirectory>/<slate>_<take>, the slate in its name-safe form; the copy goes to /Game/Takes/<date>/
// under a name that adds the take's start timecode, so every take of a day has a name of its own and sorts by time.

bool UNorvoRecorder::FindNextFilename()
{
	FString Slate;
	int32 TakeNumber = 0;
#if WITH_EDITOR
	if (INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded())
	{
		const FNorvoTakeSlateInfo Info = Editor->GetTakeSlateInfo();
		Slate = Info.Slate;
		TakeNumber = Info.TakeNumber;
	}
#endif
	NextFilename = SafeSlateString(Slate) + TEXT("_") + GetTakeName(TakeNumber);
	UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Next filename will be %s"), *NextFilename);
	return true;
}

void UNorvoRecorder::SetTakesDirectory()
{
	TakesDirectory = FString(TEXT("/Game/Cinematics/Takes/")) + SafeDate();
}

void UNorvoRecorder::FollowRecordedTake(const UObject& Take)
{
	// The slate foretells the name only roughly: the Take Recorder numbers a name that is taken already. The take is
	// found again, at its stop, by the name it was given.
	if (Take.GetName() != NextFilename)
	{
		UE_LOG(LogNorvoVirtualProduction, Log, TEXT("The Take Recorder records the take as %s"), *Take.GetName());
	}
	NextFilename = Take.GetName();
	TakesDirectory = FPackageName::GetLongPackagePath(Take.GetOutermost()->GetName());
}

FString UNorvoRecorder::GetSavedTakesFolder()
{
	return FString(TEXT("Takes/")) + SafeDate();
}

void UNorvoRecorder::ScanSavedTakes()
{
	// Reading a package costs, and so does walking the names of a folder that a day of takes fills: the folder is
	// listed on a worker thread after each take is saved, and only the package files that listing found new, and the
	// registry does not know (another engine's takes), are read here.
	IAssetRegistry* AssetRegistry = IAssetRegistry::Get();
	FString Folder;
	const FString PackagePath = FPaths::Combine(TEXT("/Game"), GetSavedTakesFolder());
	if (!AssetRegistry || !GetSavedTakesFolderOnDisk(Folder))
	{
		return;
	}
	if (!SavedTakesLister.IsValid())
	{
		SavedTakesLister = MakeShared<FNorvoSavedTakesLister>();
	}
	if (ListedTakesPath != PackagePath)
	{
		// This engine's first look at the day's folder: the takes the registry knows count as found, and the folder is
		// listed now, so that the day's first take already moves past what other engines saved.
		ListedTakesPath = PackagePath;
		TArray<FAssetData> Known;
		AssetRegistry->GetAssetsByPath(FName(*PackagePath), Known, false);
		TArray<FString> KnownFiles;
		for (const FAssetData& Asset : Known)
		{
			KnownFiles.Add(FPackageName::GetShortName(Asset.PackageName.ToString()) + FPackageName::GetAssetPackageExtension());
		}
		SavedTakesLister->MarkFound(Folder, KnownFiles);
	}
	TArray<FString> Unknown;
	for (const FString& File : SavedTakesLister->Finish(Folder))
	{
		TArray<FAssetData> Known;
		if (!AssetRegistry->GetAssetsByPackageName(FName(*(PackagePath / FPaths::GetBaseFilename(File))), Known) || Known.Num() == 0)
		{
			Unknown.Add(File);
		}
	}
	if (Unknown.Num() > 0)
	{
		AssetRegistry->ScanFilesSynchronous(Unknown);
	}
}

void UNorvoRecorder::ListSavedTakes()
{
	FString Folder;
	if (SavedTakesLister.IsValid() && GetSavedTakesFolderOnDisk(Folder))
	{
		SavedTakesLister->Begin(Folder);
	}
}

bool UNorvoRecorder::GetSavedTakesFolderOnDisk(FString& OutFolder)
{
	return FPackageName::TryConvertLongPackageNameToFilename(FPaths::Combine(TEXT("/Game"), GetSavedTakesFolder()) + TEXT("/"), OutFolder);
}

FString UNorvoRecorder::FindFreeTakeName(const FString& PackagePath, const FString& Name)
{
	FString Free = Name;
	for (int32 Suffix = 2; FindPackage(nullptr, *FPaths::Combine(PackagePath, Free)) || FPackageName::DoesPackageExist(FPaths::Combine(PackagePath, Free)); ++Suffix)
	{
		Free = FString::Printf(TEXT("%s_%d"), *Name, Suffix);
	}
	return Free;
}

FString UNorvoRecorder::GetFreeTakeName(const FString& PackagePath, const FString& Name)
{
	const FString Free = FindFreeTakeName(PackagePath, Name);
	if (Free != Name)
	{
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("A take named %s is saved already: this take is saved as %s"), *Name, *Free);
	}
	return Free;
}

bool UNorvoRecorder::HasRecordedFrames(const IAssetRegistry& AssetRegistry) const
{
	const FString ObjectPath = FString::Printf(TEXT("%s/%s.%s"), *TakesDirectory, *NextFilename, *NextFilename);
	const FAssetData Take = AssetRegistry.GetAssetByObjectPath(FName(*ObjectPath));
	const ULevelSequence* Sequence = Take.IsValid() ? Cast<ULevelSequence>(Take.GetAsset()) : nullptr;
	const UMovieScene* MovieScene = Sequence ? Sequence->GetMovieScene() : nullptr;
	if (!MovieScene || MovieScene->GetPlaybackRange().IsEmpty())
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("The take %s has no recorded frame: it was stopped before the Take Recorder began recording it"), *NextFilename);
		return false;
	}
	if (MovieScene->GetSpawnableCount() == 0 && MovieScene->GetPossessableCount() == 0)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("The take %s recorded nothing: no source of the Take Recorder had an actor to record ('Reset Take Recorder' to record the stage's cameras)"), *NextFilename);
		return false;
	}
	return true;
}

ULevelSequence* UNorvoRecorder::GetLevelSequence(FString ObjectPath)
{
	UObject* Found = nullptr;
	if (IAssetRegistry* AssetRegistry = IAssetRegistry::Get())
	{
		const FAssetData AssetData = AssetRegistry->GetAssetByObjectPath(FName(*ObjectPath));
		if (AssetData.IsValid())
		{
			Found = AssetData.GetAsset();
		}
	}
	ULevelSequence* Sequence = Cast<ULevelSequence>(Found);
	if (!Sequence)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Could not find asset with path %s"), *ObjectPath);
	}
	return Sequence;
}

ULevelSequence* UNorvoRecorder::SaveTake()
{
	// The folder of the day the take started in: the panel names it from the take's start, so a take that runs
	// past midnight is still found.
	TArray<FAssetData> Assets;
	IAssetRegistry* AssetRegistry = IAssetRegistry::Get();
	// A take with nothing in it is no take: saving it would report a take that does not exist.
	if (AssetRegistry && !HasRecordedFrames(*AssetRegistry))
	{
		return nullptr;
	}
	if (!AssetRegistry || !AssetRegistry->GetAssetsByPath(FName(*TakesDirectory), Assets, false, false))
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Could not load Cinematics directory %s"), *TakesDirectory);
		return nullptr;
	}
	if (Assets.Num() == 0)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("No assets generated. Check there are sources in the take recorder ('Reset Take Recorder' to add)"));
		return nullptr;
	}
	ULevelSequence* Saved = nullptr;
	if (!SaveMainAsset(Saved))
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Failed to save assets"));
		return nullptr;
	}
	return Saved;
}

bool UNorvoRecorder::SaveMainAsset(ULevelSequence*& OutSequence)
{
	OutSequence = nullptr;
#if WITH_EDITOR
	INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded();
	if (!Editor)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Takes are saved in the editor only"));
		return false;
	}

	const FString RecordedPath = FString::Printf(TEXT("LevelSequence'%s/%s.%s'"), *TakesDirectory, *NextFilename, *NextFilename);
	ULevelSequence* Recorded = GetLevelSequence(RecordedPath);
	if (!Recorded)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Could not convert asset with path %s"), *RecordedPath);
		return false;
	}

	const FString RelativeFolder = GetSavedTakesFolder();
	const FString PackagePath = FPaths::Combine(TEXT("/Game"), RelativeFolder);
	// Another take may have this name (another editor of the project, the same slate, take and timecode): both are kept.
	const FString Name = SafeTakeNameString(Recorded->GetName()) + TEXT("_") + SafeNameString(SafeTimecodeString(LastTimecode));
	FString SavedName;
	for (int32 Tried = 0; Tried < MaxNamesTried && !OutSequence; ++Tried)
	{
		SavedName = GetFreeTakeName(PackagePath, Name);
		OutSequence = Cast<ULevelSequence>(Editor->DuplicateAsset(SavedName, PackagePath, Recorded));
		// The engine copies no asset over a package on disk: another engine that saved a take under the name since it
		// was found free leaves the copy to the next free one.
		if (!OutSequence && !FPackageName::DoesPackageExist(FPaths::Combine(PackagePath, SavedName)))
		{
			break;
		}
	}
	if (!OutSequence)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Could not duplicate asset with path %s"), *RecordedPath);
		return false;
	}
	Editor->AddTakeMetaData(OutSequence, TArray<FString>(ExtraTakeMetaData));
	UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Copied recording %s/%s to %s/%s"), *SequenceDirectory, *NextFilename, *RelativeFolder, *SavedName);
	return WriteSavedTake(*OutSequence);
#else
	return false;
#endif
}

FString UNorvoRecorder::GetTakeNameBeforeNumber(const FString& SavedName)
{
	// A saved name ends in its start timecode ("hh-mm-ss-ff"), which holds dashes: a last part of digits alone is the
	// number a name taken got.
	const int32 Underscore = SavedName.Find(TEXT("_"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	if (Underscore == INDEX_NONE || Underscore + 1 == SavedName.Len())
	{
		return SavedName;
	}
	for (int32 Index = Underscore + 1; Index < SavedName.Len(); ++Index)
	{
		if (!FChar::IsDigit(SavedName[Index]))
		{
			return SavedName;
		}
	}
	return SavedName.Left(Underscore);
}

bool UNorvoRecorder::MoveToNextFreeName(ULevelSequence& Take, const FString& LostFile)
{
	UPackage* Package = Take.GetOutermost();
	const FString PackagePath = FPackageName::GetLongPackagePath(Package->GetName());
	const FString LostName = Take.GetName();
	const FString OldObjectPath = Take.GetPathName();
	const FString NewName = FindFreeTakeName(PackagePath, GetTakeNameBeforeNumber(LostName));
	const FString NewPackageName = FPaths::Combine(PackagePath, NewName);
	const ERenameFlags Flags = REN_DontCreateRedirectors | REN_NonTransactional;
	if (!Package->Rename(*NewPackageName, nullptr, Flags | REN_Test) || !Package->Rename(*NewPackageName, nullptr, Flags) || !Take.Rename(*NewName, nullptr, Flags))
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("The take %s cannot be renamed %s, after another engine saved a take under its name"), *LostName, *NewName);
		return false;
	}
	UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("Another engine saved a take as %s while this one was saving its own under that name: this take is saved as %s"), *LostName, *NewName);
	IAssetRegistry& AssetRegistry = IAssetRegistry::GetChecked();
	AssetRegistry.AssetRenamed(&Take, OldObjectPath);
	// The other engine's take, as its file holds it.
	AssetRegistry.ScanFilesSynchronous({LostFile}, true);
	return true;
}

bool UNorvoRecorder::WriteSavedTake(ULevelSequence& Take)
{
#if WITH_EDITOR
	INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded();
	FString File;
	FString Reason = TEXT("takes are saved in the editor only");
	NorvoSavedTakeFile::EWriteResult Result = NorvoSavedTakeFile::EWriteResult::Failed;
	for (int32 Tried = 0; Editor && Tried < MaxNamesTried; ++Tried)
	{
		File = FPaths::ConvertRelativePathToFull(FPackageName::LongPackageNameToFilename(Take.GetOutermost()->GetName(), FPackageName::GetAssetPackageExtension()));
		Result = NorvoSavedTakeFile::WriteWithoutReplacing(*Take.GetOutermost(), Take, File, Reason);
		if (Result != NorvoSavedTakeFile::EWriteResult::NameTaken || !MoveToNextFreeName(Take, File))
		{
			break;
		}
	}
	if (Result != NorvoSavedTakeFile::EWriteResult::Written)
	{
		// The copy stays in memory, dirty, beside the recorded take: saving it again loses nothing.
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Could not write the take %s to %s: %s"), *Take.GetName(), *File, *Reason);
		UnsavedTakes.AddUnique(&Take);
		return false;
	}
	// Where under Content: Takes/<date>/<name>.
	FString Saved = Take.GetOutermost()->GetName();
	Saved.RemoveFromStart(TEXT("/Game/"));
	UnsavedTakes.Remove(&Take);
	IAssetRegistry::GetChecked().AssetCreated(&Take);
	Editor->WriteTakeMetaDataFile(&Take);

	const FString Message = FString::Printf(TEXT("Take saved to %s.uasset"), *Saved);
	UE_LOG(LogNorvoVirtualProduction, Log, TEXT("%s"), *Message);
	if (GEngine)
	{
		GEngine->AddOnScreenDebugMessage(0, 10.0f, FColor::Yellow, Message);
	}
	return true;
#else
	return false;
#endif
}

void UNorvoRecorder::SaveUnsavedTakes()
{
	// A take is never dropped in silence: written now that there may be room again, or named as lost.
	const TArray<ULevelSequence*> Takes = UnsavedTakes;
	for (ULevelSequence* Take : Takes)
	{
		if (!Take)
		{
			continue;
		}
		if (Take->IsPendingKill())
		{
			UE_LOG(LogNorvoVirtualProduction, Error, TEXT("The take %s is lost: it was deleted before its file could be written"), *Take->GetName());
			continue;
		}
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("The take %s could not be written when it stopped: it is written now, before the engine exits"), *Take->GetName());
		if (!WriteSavedTake(*Take))
		{
			UE_LOG(LogNorvoVirtualProduction, Error, TEXT("The take %s is lost: the engine exits without it, as its file could not be written"), *Take->GetName());
		}
	}
	UnsavedTakes.Reset();
}

bool UNorvoRecorder::FixSequence(ULevelSequence*& Sequence, const FString& CameraName, TArray<UAnimSequenceBase*>& Animations)
{
	if (!Sequence)
	{
		return false;
	}
	UMovieScene* MovieScene = Sequence->GetMovieScene();
	if (MovieScene)
	{
		FGuid CameraGuid;
		for (int32 Index = 0; Index < MovieScene->GetSpawnableCount(); ++Index)
		{
			const FMovieSceneSpawnable& Spawnable = MovieScene->GetSpawnable(Index);
			const UObject* Template = Spawnable.GetObjectTemplate();
			const bool bIsCamera = Template && (Template->GetClass()->ImplementsInterface(UNorvoCameraInterface::StaticClass()) || Template->IsA<ANorvoCameraCGBase>());
			const FMovieSceneBinding* Binding = bIsCamera ? MovieScene->FindBinding(Spawnable.GetGuid()) : nullptr;
			if (Binding && (CameraName.IsEmpty() || Binding->GetName().Equals(CameraName, ESearchCase::IgnoreCase)))
			{
				CameraGuid = Spawnable.GetGuid();
				break;
			}
		}
		UMovieSceneCameraCutTrack* CameraCuts = Cast<UMovieSceneCameraCutTrack>(MovieScene->GetCameraCutTrack());
		if (CameraGuid.IsValid() && CameraCuts)
		{
			for (UMovieSceneSection* Section : CameraCuts->GetAllSections())
			{
				if (UMovieSceneCameraCutSection* Cut = Cast<UMovieSceneCameraCutSection>(Section))
				{
					Cut->SetCameraBindingID(FMovieSceneObjectBindingID(UE::MovieScene::FRelativeObjectBindingID(CameraGuid)));
				}
			}
		}
	}
	Sequence->MarkPackageDirty();
	return true;
}
