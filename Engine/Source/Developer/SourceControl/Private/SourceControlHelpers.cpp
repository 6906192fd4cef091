#include "SourceControlHelpers.h"

#include "ISourceControlModule.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "SourceControlOperations.h"

DEFINE_LOG_CATEGORY_STATIC(LogSourceControl, Log, All);

namespace
{
	/** The last error of a helper; the helpers are called on the game thread. */
	FText& LastError()
	{
		static FText Error;
		return Error;
	}

	void SetError(const FString& Message, bool bSilent)
	{
		LastError() = FText::FromString(Message);
		if (!bSilent)
		{
			UE_LOG(LogSourceControl, Warning, TEXT("%s"), *Message);
		}
	}

	/** The provider, when source control can be used; otherwise null with the error set. */
	ISourceControlProvider* UsableProvider(bool bSilent)
	{
		ISourceControlProvider& Provider = ISourceControlModule::Get().GetProvider();
		if (!Provider.IsEnabled())
		{
			SetError(TEXT("Source control is not enabled."), bSilent);
			return nullptr;
		}
		return &Provider;
	}

	/** The file, made absolute; empty with the error set when the name is no file name. */
	FString FileOf(const FString& InFile, bool bSilent)
	{
		const FString File = SourceControlHelpers::PackageFilename(InFile);
		if (File.IsEmpty())
		{
			SetError(FString::Printf(TEXT("'%s' names no file."), *InFile), bSilent);
		}
		return File;
	}

	bool Run(const FSourceControlOperationRef& Operation, ISourceControlProvider& Provider, const FString& File, bool bSilent)
	{
		if (Provider.Execute(Operation, File) == ECommandResult::Succeeded)
		{
			LastError() = FText::GetEmpty();
			return true;
		}
		const TArray<FText>& Errors = Operation->GetErrorMessages();
		SetError(Errors.Num() > 0 ? Errors.Last().ToString() : FString::Printf(TEXT("%s failed for %s"), *Operation->GetName().ToString(), *File), bSilent);
		return false;
	}
}

const FString& SourceControlHelpers::GetSettingsIni()
{
	// The project's own settings, in its generated config folder, as the engine keeps them when they are not global.
	static FString SettingsIni;
	FConfigCacheIni::LoadGlobalIniFile(SettingsIni, TEXT("SourceControlSettings"), nullptr, false, false, true, true, *FPaths::GeneratedConfigDir());
	return SettingsIni;
}

FString SourceControlHelpers::PackageFilename(const FString& InPackageName)
{
	if (InPackageName.IsEmpty())
	{
		return FString();
	}
	if (InPackageName.StartsWith(TEXT("/")) && FPackageName::IsValidLongPackageName(InPackageName))
	{
		// A package name: its map file when it has one, else its asset file.
		FString Filename;
		if (FPackageName::TryConvertLongPackageNameToFilename(InPackageName, Filename, FPackageName::GetMapPackageExtension()) && FPaths::FileExists(Filename))
		{
			return FPaths::ConvertRelativePathToFull(Filename);
		}
		if (FPackageName::TryConvertLongPackageNameToFilename(InPackageName, Filename, FPackageName::GetAssetPackageExtension()))
		{
			return FPaths::ConvertRelativePathToFull(Filename);
		}
	}
	return FPaths::ConvertRelativePathToFull(InPackageName);
}

TArray<FString> SourceControlHelpers::AbsoluteFilenames(const TArray<FString>& InFileNames)
{
	TArray<FString> Files;
	for (const FString& Name : InFileNames)
	{
		Files.Add(FPaths::ConvertRelativePathToFull(Name));
	}
	return Files;
}

FString USourceControlHelpers::CurrentProvider()
{
	return ISourceControlModule::Get().GetProvider().GetName().ToString();
}

bool USourceControlHelpers::IsEnabled()
{
	return ISourceControlModule::Get().IsEnabled();
}

bool USourceControlHelpers::IsAvailable()
{
	ISourceControlModule& Module = ISourceControlModule::Get();
	return Module.IsEnabled() && Module.GetProvider().IsAvailable();
}

FText USourceControlHelpers::LastErrorMsg()
{
	return LastError();
}

FSourceControlState USourceControlHelpers::QueryFileState(const FString& InFile, bool bSilent)
{
	FSourceControlState Result;
	Result.Filename = InFile;
	ISourceControlProvider* Provider = UsableProvider(bSilent);
	const FString File = Provider ? FileOf(InFile, bSilent) : FString();
	if (File.IsEmpty())
	{
		return Result;
	}
	const FSourceControlStatePtr State = Provider->GetState(File, EStateCacheUsage::ForceUpdate);
	if (!State.IsValid())
	{
		SetError(FString::Printf(TEXT("The state of %s could not be read."), *File), bSilent);
		return Result;
	}
	LastError() = FText::GetEmpty();
	Result.Filename = File;
	Result.bIsValid = true;
	Result.bIsUnknown = State->IsUnknown();
	Result.bCanCheckIn = State->CanCheckIn();
	Result.bCanCheckOut = State->CanCheckout();
	Result.bIsCheckedOut = State->IsCheckedOut();
	Result.bIsCurrent = State->IsCurrent();
	Result.bIsSourceControlled = State->IsSourceControlled();
	Result.bIsAdded = State->IsAdded();
	Result.bIsDeleted = State->IsDeleted();
	Result.bIsIgnored = State->IsIgnored();
	Result.bCanEdit = State->CanEdit();
	Result.bCanDelete = State->CanDelete();
	Result.bIsModified = State->IsModified();
	Result.bCanAdd = State->CanAdd();
	Result.bIsConflicted = State->IsConflicted();
	Result.bCanRevert = State->CanRevert();
	Result.bIsCheckedOutOther = State->IsCheckedOutOther(&Result.CheckedOutOther);
	return Result;
}

bool USourceControlHelpers::CheckOutFile(const FString& InFile, bool bSilent)
{
	ISourceControlProvider* Provider = UsableProvider(bSilent);
	const FString File = Provider ? FileOf(InFile, bSilent) : FString();
	return !File.IsEmpty() && Run(ISourceControlOperation::Create<FCheckOut>(), *Provider, File, bSilent);
}

bool USourceControlHelpers::CheckOutOrAddFile(const FString& InFile, bool bSilent)
{
	ISourceControlProvider* Provider = UsableProvider(bSilent);
	const FString File = Provider ? FileOf(InFile, bSilent) : FString();
	if (File.IsEmpty())
	{
		return false;
	}
	const FSourceControlStatePtr State = Provider->GetState(File, EStateCacheUsage::ForceUpdate);
	if (!State.IsValid())
	{
		SetError(FString::Printf(TEXT("The state of %s could not be read."), *File), bSilent);
		return false;
	}
	if (State->IsCheckedOut() || State->IsAdded())
	{
		LastError() = FText::GetEmpty();
		return true;
	}
	if (State->IsSourceControlled())
	{
		return Run(ISourceControlOperation::Create<FCheckOut>(), *Provider, File, bSilent);
	}
	return Run(ISourceControlOperation::Create<FMarkForAdd>(), *Provider, File, bSilent);
}

bool USourceControlHelpers::MarkFileForAdd(const FString& InFile, bool bSilent)
{
	ISourceControlProvider* Provider = UsableProvider(bSilent);
	const FString File = Provider ? FileOf(InFile, bSilent) : FString();
	return !File.IsEmpty() && Run(ISourceControlOperation::Create<FMarkForAdd>(), *Provider, File, bSilent);
}
