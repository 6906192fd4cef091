/*
 * Helpers the editor uses before a render runs in another process. A queue is duplicated into one
 * fixed temporary package and saved as a text package under the project's Saved folder, and that
 * file can be read back as a string. Each job's map can also be checked to be an existing long
 * package name. Every call reuses the same package, object name and file, so each save takes the
 * place of the one before it.
 */
#include "MoviePipelineEditorBlueprintLibrary.h"

#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "MoviePipelineQueue.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogMovieRenderPipeline, Log, All);

namespace
{
	const TCHAR* const ManifestPackageName = TEXT("/Temp/MovieRenderPipeline/QueueManifest");
	const TCHAR* const ManifestObjectName = TEXT("QueueManifest");
}

UMoviePipelineQueue* UMoviePipelineEditorBlueprintLibrary::SaveQueueToManifestFile(UMoviePipelineQueue* InPipelineQueue, FString& OutManifestFilePath)
{
	// The path is filled in before the null check, so a caller gets the same absolute path even
	// when nothing is saved.
	OutManifestFilePath = FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir() / TEXT("MovieRenderPipeline") / ManifestObjectName) + FPackageName::GetTextAssetPackageExtension();
	if (!InPipelineQueue)
	{
		return nullptr;
	}
	// Finding the package first reuses the one an earlier call made, instead of creating a second
	// package with the same name.
	UPackage* Package = FindPackage(nullptr, ManifestPackageName);
	if (!Package)
	{
		Package = CreatePackage(ManifestPackageName);
	}
	// The manifest holds only the queue being saved: an earlier one moves out of the package.
	TArray<UObject*> Others;
	GetObjectsWithOuter(Package, Others, false);
	for (UObject* Other : Others)
	{
		Other->Rename(nullptr, GetTransientPackage(), REN_DontCreateRedirectors | REN_DoNotDirty);
	}

	// The duplicate takes the fixed object name, which is free again now that earlier objects have
	// left the package. The caller's queue itself is neither saved nor changed.
	UMoviePipelineQueue* Duplicate = DuplicateObject<UMoviePipelineQueue>(InPipelineQueue, Package, FName(ManifestObjectName));
	if (!Duplicate)
	{
		return nullptr;
	}
	// SavePackage below is given RF_Standalone as the flag of the objects to save, so this flag is
	// what puts the duplicate in the file.
	Duplicate->SetFlags(RF_Public | RF_Standalone);
	if (!UPackage::SavePackage(Package, Duplicate, RF_Standalone, *OutManifestFilePath, nullptr, nullptr, false, true, SAVE_NoError))
	{
		UE_LOG(LogMovieRenderPipeline, Error, TEXT("Could not write the queue manifest %s"), *OutManifestFilePath);
		return nullptr;
	}
	return Duplicate;
}

FString UMoviePipelineEditorBlueprintLibrary::ConvertManifestFileToString(const FString& InManifestFilePath)
{
	FString Text;
	// The load's result is not checked, so a missing or unreadable file gives an empty string.
	FFileHelper::LoadFileToString(Text, *InManifestFilePath);
	return Text;
}

bool UMoviePipelineEditorBlueprintLibrary::IsMapValidForRemoteRender(const TArray<UMoviePipelineExecutorJob*>& InJobs)
{
	// Null jobs are skipped, and an empty list passes. The first job whose map has no package
	// name, an invalid one, or no package on disk makes the whole check false.
	for (const UMoviePipelineExecutorJob* Job : InJobs)
	{
		if (!Job)
		{
			continue;
		}
		const FString PackageName = Job->Map.GetLongPackageName();
		if (PackageName.IsEmpty() || !FPackageName::IsValidLongPackageName(PackageName) || !FPackageName::DoesPackageExist(PackageName))
		{
			return false;
		}
	}
	return true;
}
