#include "NorvoSavedTakeFile.h"

#include "HAL/FileManager.h"
#include "INorvoVirtualProduction.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "NorvoFileNameText.h"
#include "NorvoWriteFolder.h"
#include "UObject/Package.h"

const TCHAR* const NorvoSavedTakeFile::TempExtension = TEXT(".saving");

namespace
{
	/** Of the take's name, as much as leaves room for the unique part in a name of 255 bytes. */
	constexpr int32 MaxNameBytesInTempName = 180;

	/**
	 * "<take>.<32 hex digits>.saving": named after the take, so a leftover tells whose it was; with a dot in its base, so
	 * the engine never takes it for a package's file ("<take>.<digits>" is no package name).
	 */
	FString MakeTempName(const FString& FileName)
	{
		const FString Base = NorvoFileNameText::CutToUtf8Bytes(FPaths::GetBaseFilename(FileName), MaxNameBytesInTempName);
		return FString::Printf(TEXT("%s.%s%s"), *Base, *FGuid::NewGuid().ToString(EGuidFormats::Digits), NorvoSavedTakeFile::TempExtension);
	}
}

NorvoSavedTakeFile::EWriteResult NorvoSavedTakeFile::WriteWithoutReplacing(UPackage& Package, UObject& Asset, const FString& File, FString& OutReason)
{
	const FString FolderPath = FPaths::GetPath(File);
	const FString FileName = FPaths::GetCleanFilename(File);
	if (!IFileManager::Get().MakeDirectory(*FolderPath, true))
	{
		OutReason = FString::Printf(TEXT("the folder %s cannot be made"), *FolderPath);
		return EWriteResult::Failed;
	}
	// The folder held open: the package is written in it and takes its name in it, whatever its path leads to meanwhile.
	TUniquePtr<FNorvoWriteFolder> Folder = NorvoWriteFolder::Open(FolderPath);
	if (!Folder.IsValid())
	{
		OutReason = FString::Printf(TEXT("the folder %s cannot be opened"), *FolderPath);
		return EWriteResult::Failed;
	}
	// A unique name, looked at all the same: the save writes over what has its name, and nothing there is to go.
	const FString TempName = MakeTempName(FileName);
	if (Folder->GetEntry(TempName) != ENorvoFolderEntry::None)
	{
		OutReason = FString::Printf(TEXT("the temporary name %s is taken in %s"), *TempName, *FolderPath);
		return EWriteResult::Failed;
	}
	// The package stays dirty until it has its name: a take not written is written again later, not forgotten.
	const uint32 SaveFlags = SAVE_NoError | SAVE_KeepDirty;
	if (!UPackage::SavePackage(&Package, &Asset, RF_Standalone, *(Folder->GetPath() / TempName), GLog, nullptr, false, true, SaveFlags))
	{
		Folder->RemoveFile(TempName);
		OutReason = FString::Printf(TEXT("the package could not be written to %s"), *(Folder->GetPath() / TempName));
		return EWriteResult::Failed;
	}
	const ENorvoPutInPlace Put = Folder->PutInPlace(TempName, FileName, false);
	if (Put != ENorvoPutInPlace::Done)
	{
		Folder->RemoveFile(TempName);
		OutReason = Put == ENorvoPutInPlace::NameTaken ? FString::Printf(TEXT("%s was taken meanwhile"), *File)
			: FString::Printf(TEXT("the package written to %s could not take its name"), *(Folder->GetPath() / TempName));
		return Put == ENorvoPutInPlace::NameTaken ? EWriteResult::NameTaken : EWriteResult::Failed;
	}
	Package.FileName = FName(*File);
	Package.SetDirtyFlag(false);
	return EWriteResult::Written;
}

void NorvoSavedTakeFile::RemoveLeftovers(const FString& Folder, const TArray<FString>& Files, FTimespan Age)
{
	const FDateTime Before = FDateTime::UtcNow() - Age;
	for (const FString& Name : Files)
	{
		if (!Name.EndsWith(TempExtension))
		{
			continue;
		}
		const FString Leftover = Folder / Name;
		const FDateTime Written = IFileManager::Get().GetTimeStamp(*Leftover);
		if (Written != FDateTime::MinValue() && Written < Before && IFileManager::Get().Delete(*Leftover, false, false, true))
		{
			UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Removed %s, left by a take's save that did not finish"), *Leftover);
		}
	}
}
