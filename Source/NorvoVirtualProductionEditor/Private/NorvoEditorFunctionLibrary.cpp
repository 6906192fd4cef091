#include "NorvoEditorFunctionLibrary.h"

#include "Engine/Engine.h"
#include "HAL/PlatformFile.h"
#include "HAL/PlatformFileManager.h"
#include "HAL/PlatformProcess.h"
#include "INorvoVirtualProductionEditor.h"
#include "Misc/Paths.h"
#include "MovieSceneCapture.h"
#include "NorvoCallerPaths.h"
#include "NorvoRemoteInput.h"
#include "RenderManager/NorvoRenderManager.h"
#include "Tabs/NorvoTabRegistry.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "UObject/Package.h"

namespace
{
	/**
	 * Orders two texts by their 16-bit code units, unsigned and with case, a prefix first: the order of the texts'
	 * bytes on every platform, not the locale's and not the case-blind order FString's operators use.
	 */
	int32 CompareCodeUnits(const FString& A, const FString& B)
	{
		const int32 Shared = FMath::Min(A.Len(), B.Len());
		for (int32 Index = 0; Index < Shared; ++Index)
		{
			const uint16 UnitA = static_cast<uint16>(A[Index]);
			const uint16 UnitB = static_cast<uint16>(B[Index]);
			if (UnitA != UnitB)
			{
				return UnitA < UnitB ? -1 : 1;
			}
		}
		return A.Len() == B.Len() ? 0 : (A.Len() < B.Len() ? -1 : 1);
	}
}

void UNorvoEditorFunctionLibrary::AddTakeToEditorMoviePipelineRenderQueue(ULevelSequence* InTake)
{
}

bool UNorvoEditorFunctionLibrary::CreateDirectory(const FString DirectoryPath)
{
	// The path is read once, as the engine reads it (a relative one from its base folder): the folder checked is the
	// folder made.
	FString Folder;
	FString Refusal;
	bool bMakeable = NorvoCallerPaths::Resolve(DirectoryPath, FPlatformProcess::BaseDir(), NorvoCallerPaths::EPathUse::FolderAnywhere, Folder, Refusal);
	if (bMakeable && NorvoCallerPaths::IsNamedLikeEngineFile(FPaths::GetCleanFilename(Folder)))
	{
		// Where the engine writes such a file, a folder of its name would make every later write of it fail.
		Refusal = TEXT("it is named like a file of the engine's (a package, config file, descriptor, save slot or temporary file)");
		bMakeable = false;
	}
	if (!bMakeable)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("CreateDirectory does not make the folder %s: %s."), *NorvoRemoteInput::ForLog(DirectoryPath, 256), *Refusal);
		return false;
	}
	return FPlatformFileManager::Get().GetPlatformFile().CreateDirectory(*Folder);
}

UMovieSceneCapture* UNorvoEditorFunctionLibrary::GetCaptureSettings()
{
	return NewObject<UMovieSceneCapture>(GetTransientPackage());
}

UFbxExportOption* UNorvoEditorFunctionLibrary::GetFbxOptions(const TEnumAsByte<EFbxExportCompatibility> ExportCompatibility)
{
	// The byte is looked at before it becomes the enum: callers may send any value the reflected enum lists, its MAX
	// too, which no FBX version (nor the C++ enum, whose size is not fixed) has.
	const UEnum* Compatibilities = StaticEnum<EFbxExportCompatibility>();
	const uint8 Compatibility = ExportCompatibility.GetIntValue();
	if (!Compatibilities || !Compatibilities->IsValidEnumValue(Compatibility) || Compatibility >= Compatibilities->GetMaxEnumValue())
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("GetFbxOptions: %d is no FBX export compatibility (0 to %lld)."), (int32)Compatibility,
			Compatibilities ? (long long)Compatibilities->GetMaxEnumValue() - 1 : 0LL);
		return nullptr;
	}
	UFbxExportOption* Options = NewObject<UFbxExportOption>(GetTransientPackage());
	if (!Options)
	{
		return nullptr;
	}
	Options->FbxExportCompatibility = ExportCompatibility;
	Options->bASCII = false;
	Options->bForceFrontXAxis = false;
	Options->VertexColor = true;
	Options->LevelOfDetail = true;
	Options->Collision = true;
	Options->bExportMorphTargets = true;
	Options->bExportPreviewMesh = true;
	Options->MapSkeletalMotionToRoot = false;
	Options->bExportLocalTime = true;
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("%s"), *Options->GetFullName());
	return Options;
}

FString UNorvoEditorFunctionLibrary::GetRenderManagerAddress()
{
	return INorvoVirtualProductionEditor::Get().GetRenderManagerAddress();
}

bool UNorvoEditorFunctionLibrary::HasValidWorld(UObject* WorldContextObject)
{
	return GEngine && GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull) != nullptr;
}

bool UNorvoEditorFunctionLibrary::IsInPlayInEditor()
{
	return INorvoVirtualProductionEditor::Get().IsPlayInEditor();
}

void UNorvoEditorFunctionLibrary::NorvoResetTakeRecorder()
{
	INorvoVirtualProductionEditor::Get().ResetTakeRecorder();
}

bool UNorvoEditorFunctionLibrary::OpenKynmarView()
{
	return FNorvoTabRegistry::Get().OpenTab(TEXT("NorvoKynmarView"));
}

// The message is always an argument: a widget's text that holds "%s" must not become the format.
void UNorvoEditorFunctionLibrary::PrintToOutputLog(FString Message)
{
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("%s"), *Message);
}

void UNorvoEditorFunctionLibrary::PrintWarningToOutputLog(FString Message)
{
	UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("%s"), *Message);
}

void UNorvoEditorFunctionLibrary::PrintErrorToOutputLog(FString Message)
{
	UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("%s"), *Message);
}

void UNorvoEditorFunctionLibrary::RenderManagerSetup()
{
	if (UNorvoRenderManager* RenderManager = UNorvoRenderManager::Get())
	{
		RenderManager->ConvertAuthToken();
	}
}

bool UNorvoEditorFunctionLibrary::SGreaterThan(FString StringA, FString StringB)
{
	return CompareCodeUnits(StringA, StringB) > 0;
}

bool UNorvoEditorFunctionLibrary::SLessThan(FString StringA, FString StringB)
{
	return CompareCodeUnits(StringA, StringB) < 0;
}
