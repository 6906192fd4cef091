#pragma once

#include "CoreMinimal.h"
#include "ISourceControlOperation.h"

/** Connects to the server with the configured settings. */
class FConnect : public ISourceControlOperation
{
public:
	virtual FName GetName() const override { return TEXT("Connect"); }
};

/** Refreshes the cached states of the files. */
class FUpdateStatus : public ISourceControlOperation
{
public:
	virtual FName GetName() const override { return TEXT("UpdateStatus"); }
	void SetUpdateHistory(bool bInUpdateHistory) { bUpdateHistory = bInUpdateHistory; }
	void SetGetOpenedOnly(bool bInGetOpenedOnly) { bGetOpenedOnly = bInGetOpenedOnly; }
	void SetUpdateModifiedState(bool bInUpdateModifiedState) { bUpdateModifiedState = bInUpdateModifiedState; }
	bool ShouldUpdateHistory() const { return bUpdateHistory; }
	bool ShouldGetOpenedOnly() const { return bGetOpenedOnly; }
	bool ShouldUpdateModifiedState() const { return bUpdateModifiedState; }

private:
	bool bUpdateHistory = false;
	bool bGetOpenedOnly = false;
	bool bUpdateModifiedState = false;
};

/** Opens files in the depot for edit. */
class FCheckOut : public ISourceControlOperation
{
public:
	virtual FName GetName() const override { return TEXT("CheckOut"); }
};

/** Opens files that are not in the depot for add. */
class FMarkForAdd : public ISourceControlOperation
{
public:
	virtual FName GetName() const override { return TEXT("MarkForAdd"); }
};

/** Submits the opened files as new revisions. */
class FCheckIn : public ISourceControlOperation
{
public:
	virtual FName GetName() const override { return TEXT("CheckIn"); }
	void SetDescription(const FText& InDescription) { Description = InDescription; }
	const FText& GetDescription() const { return Description; }

private:
	FText Description;
};

/** Gets the depot's latest revision of the files into the workspace. */
class FSync : public ISourceControlOperation
{
public:
	virtual FName GetName() const override { return TEXT("Sync"); }
};

/** Discards the files' opened state (and, for edits, their changes). */
class FRevert : public ISourceControlOperation
{
public:
	virtual FName GetName() const override { return TEXT("Revert"); }
};
