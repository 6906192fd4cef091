#pragma once

#include "CoreMinimal.h"
#include "ISourceControlOperation.h"
#include "ISourceControlState.h"

namespace ECommandResult
{
	enum Type
	{
		Failed,
		Cancelled,
		Succeeded,
	};
}

namespace EConcurrency
{
	enum Type
	{
		Synchronous,
		Asynchronous,
	};
}

namespace EStateCacheUsage
{
	enum Type
	{
		/** Ask the provider again. */
		ForceUpdate,
		/** Answer from the provider's cache (what the last operation learnt). */
		Use,
	};
}

DECLARE_DELEGATE_TwoParams(FSourceControlOperationComplete, const FSourceControlOperationRef&, ECommandResult::Type);

/** A source-control system: its connection, the states of files, and the operations it runs on them. */
class ISourceControlProvider
{
public:
	virtual ~ISourceControlProvider() = default;

	/** Reads the provider's settings; with bForceConnection it connects at once. */
	virtual void Init(bool bForceConnection = true) = 0;
	virtual void Close() = 0;
	virtual FText GetStatusText() const = 0;
	/** Configured and usable. */
	virtual bool IsEnabled() const = 0;
	/** Connected to its server. */
	virtual bool IsAvailable() const = 0;
	virtual const FName& GetName() const = 0;

	/** The states of the files (absolute paths); Failed when one cannot be had. */
	virtual ECommandResult::Type GetState(const TArray<FString>& InFiles, TArray<FSourceControlStateRef>& OutState, EStateCacheUsage::Type InStateCacheUsage) = 0;
	FSourceControlStatePtr GetState(const FString& InFile, EStateCacheUsage::Type InStateCacheUsage)
	{
		TArray<FSourceControlStateRef> States;
		if (GetState(TArray<FString>{InFile}, States, InStateCacheUsage) == ECommandResult::Succeeded && States.Num() == 1)
		{
			return States[0];
		}
		return nullptr;
	}

	/** Runs the operation on the files; this provider finishes every operation before it returns. */
	virtual ECommandResult::Type Execute(const FSourceControlOperationRef& InOperation, const TArray<FString>& InFiles, EConcurrency::Type InConcurrency = EConcurrency::Synchronous, const FSourceControlOperationComplete& InOperationCompleteDelegate = FSourceControlOperationComplete()) = 0;
	ECommandResult::Type Execute(const FSourceControlOperationRef& InOperation, const FString& InFile, EConcurrency::Type InConcurrency = EConcurrency::Synchronous, const FSourceControlOperationComplete& InOperationCompleteDelegate = FSourceControlOperationComplete())
	{
		return Execute(InOperation, TArray<FString>{InFile}, InConcurrency, InOperationCompleteDelegate);
	}
	ECommandResult::Type Execute(const FSourceControlOperationRef& InOperation, EConcurrency::Type InConcurrency = EConcurrency::Synchronous, const FSourceControlOperationComplete& InOperationCompleteDelegate = FSourceControlOperationComplete())
	{
		return Execute(InOperation, TArray<FString>(), InConcurrency, InOperationCompleteDelegate);
	}

	virtual bool CanCancelOperation(const FSourceControlOperationRef& InOperation) const = 0;
	virtual void CancelOperation(const FSourceControlOperationRef& InOperation) = 0;
	virtual bool UsesLocalReadOnlyState() const = 0;
	virtual bool UsesChangelists() const = 0;
	virtual bool UsesCheckout() const = 0;
	virtual void Tick() = 0;
};
