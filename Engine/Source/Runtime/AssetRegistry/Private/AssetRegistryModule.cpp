#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetRegistryImpl.h"
#include "Misc/CoreDelegates.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "PackageSaveLeftovers.h"

namespace
{
	FAssetRegistryImpl* GRegistry = nullptr;
}

IAssetRegistry* IAssetRegistry::Get()
{
	return GRegistry;
}

IAssetRegistry& IAssetRegistry::GetChecked()
{
	if (!GRegistry)
	{
		FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry"));
	}
	check(GRegistry);
	return *GRegistry;
}

void FAssetRegistryModule::StartupModule()
{
	GRegistry = new FAssetRegistryImpl();
	// Saves a kill cut short are settled before anything lists the packages they were for: in the project's own
	// content and its plugins', where an engine saves.
	TArray<FString> Roots;
	FPackageName::QueryRootContentPaths(Roots);
	const FString ProjectDir = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir());
	for (const FString& Root : Roots)
	{
		const FString Folder = FPaths::ConvertRelativePathToFull(FPackageName::GetContentPathForRoot(Root));
		if (FPaths::IsProjectFilePathSet() && Folder.StartsWith(ProjectDir))
		{
			PackageSaveLeftovers::FinishOrRemove(Folder);
		}
	}
	GRegistry->SearchAllAssets(true);
	// Content mounted later (a plugin enabled while running) is scanned when it is mounted.
	MountedHandle = FPackageName::OnContentPathMounted().AddLambda([](const FString& Root, const FString& Folder)
	{
		if (GRegistry)
		{
			GRegistry->ScanPathsSynchronous({Folder});
		}
	});
	// The engine's initial scan runs in the background and finishes frames after start; here it counts as finished
	// at the end of the first frame, after every start-up module had its chance to listen.
	EndFrameHandle = FCoreDelegates::OnEndFrame.AddLambda([this]()
	{
		FCoreDelegates::OnEndFrame.Remove(EndFrameHandle);
		EndFrameHandle.Reset();
		if (GRegistry)
		{
			GRegistry->FinishInitialSearch();
		}
	});
}

void FAssetRegistryModule::ShutdownModule()
{
	FCoreDelegates::OnEndFrame.Remove(EndFrameHandle);
	FPackageName::OnContentPathMounted().Remove(MountedHandle);
	delete GRegistry;
	GRegistry = nullptr;
}

IAssetRegistry& FAssetRegistryModule::Get() const
{
	check(GRegistry);
	return *GRegistry;
}

void FAssetRegistryModule::AssetCreated(UObject* NewAsset)
{
	if (GRegistry)
	{
		GRegistry->AssetCreated(NewAsset);
	}
}

void FAssetRegistryModule::AssetDeleted(UObject* DeletedAsset)
{
	if (GRegistry)
	{
		GRegistry->AssetDeleted(DeletedAsset);
	}
}

void FAssetRegistryModule::AssetRenamed(const UObject* RenamedAsset, const FString& OldObjectPath)
{
	if (GRegistry)
	{
		GRegistry->AssetRenamed(RenamedAsset, OldObjectPath);
	}
}

IMPLEMENT_MODULE(FAssetRegistryModule, AssetRegistry);
