#pragma once

#include "CoreMinimal.h"
#include "ISourceControlProvider.h"
#include "StandInLocalDepot.h"

/**
 * The stand-in's "Perforce" provider: the engine's provider of that name talks to a Perforce server; this one keeps
 * its depot in a local folder (FStandInLocalDepot). It reads the Perforce section of the source-control settings at
 * every call, so a settings change takes effect at once. Every operation is synchronous.
 */
class FStandInDepotProvider : public ISourceControlProvider
{
public:
	/** The settings section the engine's Perforce provider keeps its settings in. */
	static const TCHAR* const SettingsSection;

	virtual void Init(bool bForceConnection = true) override {}
	virtual void Close() override {}
	virtual FText GetStatusText() const override;
	/** The depot folder and the workspace are set, and the folder exists. */
	virtual bool IsEnabled() const override;
	virtual bool IsAvailable() const override { return IsEnabled(); }
	virtual const FName& GetName() const override;
	virtual ECommandResult::Type GetState(const TArray<FString>& InFiles, TArray<FSourceControlStateRef>& OutState, EStateCacheUsage::Type InStateCacheUsage) override;
	using ISourceControlProvider::GetState;
	virtual ECommandResult::Type Execute(const FSourceControlOperationRef& InOperation, const TArray<FString>& InFiles, EConcurrency::Type InConcurrency = EConcurrency::Synchronous, const FSourceControlOperationComplete& InOperationCompleteDelegate = FSourceControlOperationComplete()) override;
	using ISourceControlProvider::Execute;
	virtual bool CanCancelOperation(const FSourceControlOperationRef& InOperation) const override { return false; }
	virtual void CancelOperation(const FSourceControlOperationRef& InOperation) override {}
	virtual bool UsesLocalReadOnlyState() const override { return true; }
	virtual bool UsesChangelists() const override { return true; }
	virtual bool UsesCheckout() const override { return true; }
	virtual void Tick() override {}

private:
	struct FSettings
	{
		FString DepotDir;
		FString Workspace;
		FString UserName;
	};
	static FSettings ReadSettings();
	/** The workspace root (the project folder, absolute, ending in "/"). */
	static FString GetWorkspaceRoot();
	/** The file's path in the depot, or empty when it lies outside the workspace. */
	static FString ToDepotPath(const FString& AbsoluteFile);

	FSourceControlStateRef MakeState(const FStandInLocalDepot& Depot, const FString& Workspace, const FString& AbsoluteFile) const;
	bool RunOnFile(FName Operation, FStandInLocalDepot& Depot, const FString& Workspace, const FString& AbsoluteFile, FString& OutError) const;
};

/** The provider in use when none is chosen: never enabled, every call fails. */
class FDefaultSourceControlProvider : public ISourceControlProvider
{
public:
	virtual void Init(bool bForceConnection = true) override {}
	virtual void Close() override {}
	virtual FText GetStatusText() const override { return FText::FromString(TEXT("Source control is disabled")); }
	virtual bool IsEnabled() const override { return false; }
	virtual bool IsAvailable() const override { return false; }
	virtual const FName& GetName() const override;
	virtual ECommandResult::Type GetState(const TArray<FString>& InFiles, TArray<FSourceControlStateRef>& OutState, EStateCacheUsage::Type InStateCacheUsage) override { return ECommandResult::Failed; }
	using ISourceControlProvider::GetState;
	virtual ECommandResult::Type Execute(const FSourceControlOperationRef& InOperation, const TArray<FString>& InFiles, EConcurrency::Type InConcurrency = EConcurrency::Synchronous, const FSourceControlOperationComplete& InOperationCompleteDelegate = FSourceControlOperationComplete()) override;
	using ISourceControlProvider::Execute;
	virtual bool CanCancelOperation(const FSourceControlOperationRef& InOperation) const override { return false; }
	virtual void CancelOperation(const FSourceControlOperationRef& InOperation) override {}
	virtual bool UsesLocalReadOnlyState() const override { return false; }
	virtual bool UsesChangelists() const override { return false; }
	virtual bool UsesCheckout() const override { return false; }
	virtual void Tick() override {}
};
