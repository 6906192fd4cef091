#include "StandInDepotProvider.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/DateTime.h"
#include "Misc/Paths.h"
#include "SourceControlHelpers.h"

const TCHAR* const FStandInDepotProvider::SettingsSection = TEXT("PerforceSourceControl.PerforceSourceControlSettings");

namespace
{
	/** A file's state as the depot and the workspace have it, fixed when it was read. */
	class FStandInDepotState : public ISourceControlState
	{
	public:
		FString Filename;
		FDateTime TimeStamp = FDateTime::Now();
		bool bUnderRoot = false;
		int32 HeadRevision = 0;
		int32 HaveRevision = 0;
		FStandInLocalDepot::EOpened Opened = FStandInLocalDepot::EOpened::None;
		FString OtherEditor;
		bool bExists = false;

		virtual const FString& GetFilename() const override { return Filename; }
		virtual const FDateTime& GetTimeStamp() const override { return TimeStamp; }
		virtual bool CanCheckIn() const override { return Opened != FStandInLocalDepot::EOpened::None; }
		// A revision behind the head is not checked out: edits on it would overwrite what others submitted.
		virtual bool CanCheckout() const override { return HeadRevision > 0 && Opened == FStandInLocalDepot::EOpened::None && IsCurrent() && OtherEditor.IsEmpty(); }
		virtual bool IsCheckedOut() const override { return Opened == FStandInLocalDepot::EOpened::Edit; }
		virtual bool IsCheckedOutOther(FString* Who = nullptr) const override
		{
			if (Who)
			{
				*Who = OtherEditor;
			}
			return !OtherEditor.IsEmpty();
		}
		virtual bool IsCurrent() const override { return HeadRevision > 0 ? HaveRevision == HeadRevision : Opened == FStandInLocalDepot::EOpened::Add; }
		virtual bool IsSourceControlled() const override { return HeadRevision > 0 || Opened == FStandInLocalDepot::EOpened::Add; }
		virtual bool IsAdded() const override { return Opened == FStandInLocalDepot::EOpened::Add; }
		virtual bool IsDeleted() const override { return false; }
		virtual bool IsIgnored() const override { return false; }
		virtual bool CanEdit() const override { return Opened != FStandInLocalDepot::EOpened::None; }
		virtual bool CanDelete() const override { return HeadRevision > 0 && Opened == FStandInLocalDepot::EOpened::None; }
		virtual bool IsUnknown() const override { return false; }
		virtual bool IsModified() const override { return Opened != FStandInLocalDepot::EOpened::None; }
		virtual bool CanAdd() const override { return bUnderRoot && bExists && HeadRevision == 0 && Opened == FStandInLocalDepot::EOpened::None; }
		virtual bool IsConflicted() const override { return false; }
		virtual bool CanRevert() const override { return Opened != FStandInLocalDepot::EOpened::None; }
	};

	void SetWritable(const FString& File, bool bWritable)
	{
		FPlatformFileManager::Get().GetPlatformFile().SetReadOnly(*File, !bWritable);
	}
}

FStandInDepotProvider::FSettings FStandInDepotProvider::ReadSettings()
{
	FSettings Settings;
	if (GConfig)
	{
		const FString& Ini = SourceControlHelpers::GetSettingsIni();
		GConfig->GetString(SettingsSection, TEXT("Port"), Settings.DepotDir, Ini);
		if (!GConfig->GetString(SettingsSection, TEXT("Workspace"), Settings.Workspace, Ini) || Settings.Workspace.IsEmpty())
		{
			GConfig->GetString(SettingsSection, TEXT("ClientSpec"), Settings.Workspace, Ini);
		}
		GConfig->GetString(SettingsSection, TEXT("UserName"), Settings.UserName, Ini);
	}
	return Settings;
}

FString FStandInDepotProvider::GetWorkspaceRoot()
{
	FString Root = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir());
	if (!Root.EndsWith(TEXT("/")))
	{
		Root += TEXT("/");
	}
	return Root;
}

FString FStandInDepotProvider::ToDepotPath(const FString& AbsoluteFile)
{
	const FString Root = GetWorkspaceRoot();
	FString File = FPaths::ConvertRelativePathToFull(AbsoluteFile);
	FPaths::NormalizeFilename(File);
	if (!File.StartsWith(Root, ESearchCase::CaseSensitive) || File.Len() == Root.Len())
	{
		return FString();
	}
	return File.Mid(Root.Len());
}

FText FStandInDepotProvider::GetStatusText() const
{
	const FSettings Settings = ReadSettings();
	return FText::FromString(FString::Printf(TEXT("Depot: %s\nWorkspace: %s\nUser: %s"), *Settings.DepotDir, *Settings.Workspace, *Settings.UserName));
}

bool FStandInDepotProvider::IsEnabled() const
{
	const FSettings Settings = ReadSettings();
	return !Settings.DepotDir.IsEmpty() && !Settings.Workspace.IsEmpty() && IFileManager::Get().DirectoryExists(*Settings.DepotDir);
}

const FName& FStandInDepotProvider::GetName() const
{
	static const FName Name(TEXT("Perforce"));
	return Name;
}

FSourceControlStateRef FStandInDepotProvider::MakeState(const FStandInLocalDepot& Depot, const FString& Workspace, const FString& AbsoluteFile) const
{
	TSharedRef<FStandInDepotState, ESPMode::ThreadSafe> State = MakeShared<FStandInDepotState, ESPMode::ThreadSafe>();
	State->Filename = AbsoluteFile;
	State->bExists = IFileManager::Get().FileExists(*AbsoluteFile);
	const FString DepotPath = ToDepotPath(AbsoluteFile);
	State->bUnderRoot = !DepotPath.IsEmpty();
	if (State->bUnderRoot)
	{
		State->HeadRevision = Depot.GetHeadRevision(DepotPath);
		State->HaveRevision = Depot.GetHaveRevision(Workspace, DepotPath);
		State->Opened = Depot.GetOpened(Workspace, DepotPath);
		State->OtherEditor = Depot.FindOtherEditor(Workspace, DepotPath);
	}
	return State;
}

ECommandResult::Type FStandInDepotProvider::GetState(const TArray<FString>& InFiles, TArray<FSourceControlStateRef>& OutState, EStateCacheUsage::Type InStateCacheUsage)
{
	const FSettings Settings = ReadSettings();
	FStandInLocalDepot Depot(Settings.DepotDir);
	if (Settings.Workspace.IsEmpty() || !Depot.Load())
	{
		return ECommandResult::Failed;
	}
	for (const FString& File : SourceControlHelpers::AbsoluteFilenames(InFiles))
	{
		OutState.Add(MakeState(Depot, Settings.Workspace, File));
	}
	return ECommandResult::Succeeded;
}

bool FStandInDepotProvider::RunOnFile(FName Operation, FStandInLocalDepot& Depot, const FString& Workspace, const FString& AbsoluteFile, FString& OutError) const
{
	const FSourceControlStateRef State = MakeState(Depot, Workspace, AbsoluteFile);
	const FString DepotPath = ToDepotPath(AbsoluteFile);
	if (DepotPath.IsEmpty())
	{
		OutError = FString::Printf(TEXT("%s is not under the workspace's root %s"), *AbsoluteFile, *GetWorkspaceRoot());
		return false;
	}
	if (Operation == TEXT("CheckOut"))
	{
		if (State->IsCheckedOut())
		{
			return true;
		}
		if (!State->CanCheckout())
		{
			FString Who;
			OutError = State->IsCheckedOutOther(&Who) ? FString::Printf(TEXT("%s is checked out by %s"), *AbsoluteFile, *Who)
				: !State->IsSourceControlled() ? FString::Printf(TEXT("%s is not in the depot"), *AbsoluteFile)
				: !State->IsCurrent() ? FString::Printf(TEXT("%s is not at the latest revision"), *AbsoluteFile)
				: FString::Printf(TEXT("%s cannot be checked out"), *AbsoluteFile);
			return false;
		}
		Depot.SetOpened(Workspace, DepotPath, FStandInLocalDepot::EOpened::Edit);
		SetWritable(AbsoluteFile, true);
		return true;
	}
	if (Operation == TEXT("MarkForAdd"))
	{
		if (State->IsAdded() || State->IsSourceControlled())
		{
			return true;
		}
		if (!State->CanAdd())
		{
			OutError = FString::Printf(TEXT("%s cannot be added: it does not exist"), *AbsoluteFile);
			return false;
		}
		Depot.SetOpened(Workspace, DepotPath, FStandInLocalDepot::EOpened::Add);
		return true;
	}
	if (Operation == TEXT("CheckIn"))
	{
		if (!State->CanCheckIn())
		{
			OutError = FString::Printf(TEXT("%s is not open"), *AbsoluteFile);
			return false;
		}
		if (IFileManager::Get().Copy(*Depot.GetDepotFilename(DepotPath), *AbsoluteFile, true, true) != COPY_OK)
		{
			OutError = FString::Printf(TEXT("%s could not be submitted"), *AbsoluteFile);
			return false;
		}
		const int32 Revision = Depot.GetHeadRevision(DepotPath) + 1;
		Depot.SetHeadRevision(DepotPath, Revision);
		Depot.SetHaveRevision(Workspace, DepotPath, Revision);
		Depot.SetOpened(Workspace, DepotPath, FStandInLocalDepot::EOpened::None);
		SetWritable(AbsoluteFile, false);
		return true;
	}
	if (Operation == TEXT("Sync") || Operation == TEXT("Revert"))
	{
		const int32 Head = Depot.GetHeadRevision(DepotPath);
		if (Operation == TEXT("Revert"))
		{
			Depot.SetOpened(Workspace, DepotPath, FStandInLocalDepot::EOpened::None);
		}
		else if (State->CanEdit())
		{
			OutError = FString::Printf(TEXT("%s is open and is not synced"), *AbsoluteFile);
			return false;
		}
		if (Head > 0)
		{
			IFileManager::Get().Copy(*AbsoluteFile, *Depot.GetDepotFilename(DepotPath), true, true);
			Depot.SetHaveRevision(Workspace, DepotPath, Head);
			SetWritable(AbsoluteFile, false);
		}
		return true;
	}
	if (Operation == TEXT("UpdateStatus") || Operation == TEXT("Connect"))
	{
		return true;
	}
	OutError = FString::Printf(TEXT("The operation %s is not supported"), *Operation.ToString());
	return false;
}

ECommandResult::Type FStandInDepotProvider::Execute(const FSourceControlOperationRef& InOperation, const TArray<FString>& InFiles, EConcurrency::Type InConcurrency, const FSourceControlOperationComplete& InOperationCompleteDelegate)
{
	const FSettings Settings = ReadSettings();
	FStandInLocalDepot Depot(Settings.DepotDir);
	ECommandResult::Type Result = ECommandResult::Succeeded;
	if (Settings.Workspace.IsEmpty() || !Depot.Load())
	{
		InOperation->AddErrorMessge(FText::FromString(FString::Printf(TEXT("No depot at '%s' or no workspace set"), *Settings.DepotDir)));
		Result = ECommandResult::Failed;
	}
	else
	{
		for (const FString& File : SourceControlHelpers::AbsoluteFilenames(InFiles))
		{
			FString Error;
			if (!RunOnFile(InOperation->GetName(), Depot, Settings.Workspace, File, Error))
			{
				InOperation->AddErrorMessge(FText::FromString(Error));
				Result = ECommandResult::Failed;
			}
		}
		if (!Depot.Save())
		{
			InOperation->AddErrorMessge(FText::FromString(TEXT("The depot could not be written")));
			Result = ECommandResult::Failed;
		}
	}
	InOperationCompleteDelegate.ExecuteIfBound(InOperation, Result);
	return Result;
}

const FName& FDefaultSourceControlProvider::GetName() const
{
	static const FName Name(TEXT("None"));
	return Name;
}

ECommandResult::Type FDefaultSourceControlProvider::Execute(const FSourceControlOperationRef& InOperation, const TArray<FString>& InFiles, EConcurrency::Type InConcurrency, const FSourceControlOperationComplete& InOperationCompleteDelegate)
{
	InOperation->AddErrorMessge(FText::FromString(TEXT("Source control is disabled")));
	InOperationCompleteDelegate.ExecuteIfBound(InOperation, ECommandResult::Failed);
	return ECommandResult::Failed;
}
