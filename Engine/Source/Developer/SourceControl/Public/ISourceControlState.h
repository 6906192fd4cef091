#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"

/** What source control knows of one file. */
class ISourceControlState : public TSharedFromThis<ISourceControlState, ESPMode::ThreadSafe>
{
public:
	virtual ~ISourceControlState() = default;

	virtual const FString& GetFilename() const = 0;
	/** When the state was last read from the provider. */
	virtual const FDateTime& GetTimeStamp() const = 0;
	virtual bool CanCheckIn() const = 0;
	virtual bool CanCheckout() const = 0;
	virtual bool IsCheckedOut() const = 0;
	virtual bool IsCheckedOutOther(FString* Who = nullptr) const = 0;
	virtual bool IsCheckedOutInOtherBranch(const FString& CurrentBranch = FString()) const { return false; }
	virtual bool IsModifiedInOtherBranch(const FString& CurrentBranch = FString()) const { return false; }
	/** The workspace holds the depot's latest revision. */
	virtual bool IsCurrent() const = 0;
	virtual bool IsSourceControlled() const = 0;
	virtual bool IsAdded() const = 0;
	virtual bool IsDeleted() const = 0;
	virtual bool IsIgnored() const = 0;
	virtual bool CanEdit() const = 0;
	virtual bool CanDelete() const = 0;
	virtual bool IsUnknown() const = 0;
	virtual bool IsModified() const = 0;
	/** The file lies where the provider could add it (inside the workspace). */
	virtual bool CanAdd() const = 0;
	virtual bool IsConflicted() const = 0;
	virtual bool CanRevert() const = 0;
};

typedef TSharedRef<ISourceControlState, ESPMode::ThreadSafe> FSourceControlStateRef;
typedef TSharedPtr<ISourceControlState, ESPMode::ThreadSafe> FSourceControlStatePtr;
