#include "NorvoVirtualProductionEditorModule.h"

#include "AjaCustomTimeStep.h"
#include "AjaDeviceProvider.h"
#include "AssetToolsModule.h"
#include "BlackmagicCustomTimeStep.h"
#include "BlackmagicDeviceProvider.h"
#include "Engine/TextureRenderTarget2D.h"
#include "FileHelpers.h"
#include "IAssetTools.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "StreamMediaSource.h"
#include "UObject/Package.h"

// Asset copies and saves for the runtime, and loading the stage's maps.

namespace
{
	const TCHAR* const StreamMediaSourceTemplate = TEXT("/NorvoTessaly/Wendril/NorvoWendrilSource");
	const TCHAR* const ErosionRenderTargetTemplate = TEXT("/NorvoTessaly/Crantel/ErosionTarget");

	/**
	 * A map name as the level subsystem lists them: a file name of the maps folder itself. Anything that could name a
	 * file elsewhere (separators, "..", a drive or an absolute path) is refused rather than resolved.
	 */
	bool IsPlainMapFileName(const FString& Map)
	{
		return !Map.IsEmpty() && !Map.Contains(TEXT("/")) && !Map.Contains(TEXT("\\")) && !Map.Contains(TEXT(":")) && Map != TEXT(".") && Map != TEXT("..");
	}
}

UObject* FNorvoVirtualProductionEditorModule::DuplicateAsset(const FString& Name, const FString& PackagePath, UObject* Source)
{
	IAssetTools& AssetTools = FModuleManager::LoadModuleChecked<FAssetToolsModule>("AssetTools").Get();
	return AssetTools.DuplicateAsset(Name, PackagePath, Source);
}

void FNorvoVirtualProductionEditorModule::SaveAsset(UObject* Asset, const FString& Name)
{
	if (!Asset)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could not save asset %s"), *Name);
		return;
	}
	// Written even when unchanged: a caller saves to have the file.
	UEditorLoadingAndSavingUtils::SavePackages({Asset->GetOutermost()}, false);
}

UObject* FNorvoVirtualProductionEditorModule::CreateStreamMediaSource(const FString& Name, const FString& PackagePath)
{
	UStreamMediaSource* Template = LoadObject<UStreamMediaSource>(nullptr, StreamMediaSourceTemplate);
	UObject* Created = Template ? DuplicateAsset(Name, PackagePath, Template) : nullptr;
	if (!Created)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could not duplicate stream media source for %s"), *Name);
		return nullptr;
	}
	SaveAsset(Created, Name);
	return Created;
}

UObject* FNorvoVirtualProductionEditorModule::CreateCustomTimeStep(const FString& Name, const FString& PackagePath, const FName& DeviceProtocol)
{
	UClass* TimeStepClass = nullptr;
	if (DeviceProtocol == FBlackmagicDeviceProvider::GetProtocolName())
	{
		TimeStepClass = UBlackmagicCustomTimeStep::StaticClass();
	}
	else if (DeviceProtocol == FAjaDeviceProvider::GetProtocolName())
	{
		TimeStepClass = UAjaCustomTimeStep::StaticClass();
	}
	else
	{
		return nullptr;
	}
	IAssetTools& AssetTools = FModuleManager::LoadModuleChecked<FAssetToolsModule>("AssetTools").Get();
	UObject* Created = AssetTools.CreateAsset(Name, PackagePath, TimeStepClass, nullptr);
	if (!Created)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could not create CustomTimeStep for %s"), *Name);
		return nullptr;
	}
	SaveAsset(Created, Name);
	return Created;
}

UObject* FNorvoVirtualProductionEditorModule::CreateErosionRenderTarget(const FString& Name, const FString& PackagePath)
{
	UTextureRenderTarget2D* Template = LoadObject<UTextureRenderTarget2D>(nullptr, ErosionRenderTargetTemplate);
	UObject* Created = Template ? DuplicateAsset(Name, PackagePath, Template) : nullptr;
	if (!Created || !Created->IsA<UTextureRenderTarget2D>() || !Created->GetOutermost())
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could not duplicate Erosion render target for %s"), *Name);
		return nullptr;
	}
	SaveAsset(Created, Name);
	return Created;
}

bool FNorvoVirtualProductionEditorModule::LoadLevel(const FString& Map)
{
	if (!IsPlainMapFileName(Map))
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Refused to load the map \"%s\": give the name of a map file of the project's StarterContent/Maps folder"), *Map);
		return false;
	}
	const FString Path = FPaths::Combine(FPaths::ProjectContentDir(), TEXT("StarterContent/Maps"), Map);
	if (!FPaths::FileExists(Path))
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Failed find file : %s"), *Path);
		return false;
	}
	if (IsRunningGame())
	{
		return true;
	}
	const bool bLoaded = FEditorFileUtils::LoadMap(Path, false, true);
	if (!bLoaded)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Failed to load map : %s"), *Path);
	}
	return bLoaded;
}
