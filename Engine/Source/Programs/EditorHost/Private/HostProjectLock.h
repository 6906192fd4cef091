#pragma once

#include "CoreMinimal.h"

/**
 * Marks a project as open in this editor host: a lock on the project's Saved/Editor.lock, held while the host runs.
 * An editor that finds the lock held is warned that another editor has the project open, since both save into the
 * same Content and Saved folders. The lock goes with its process, so a host that crashed never keeps the project
 * marked. Games and render processes (-game) neither take nor look at it.
 */
class FHostProjectLock
{
public:
	explicit FHostProjectLock(const FString& ProjectFile);
	~FHostProjectLock();
	FHostProjectLock(const FHostProjectLock&) = delete;
	FHostProjectLock& operator=(const FHostProjectLock&) = delete;

	/** The lock is this host's; false when another editor holds it, or it could not be made. */
	bool IsHeld() const { return bHeld; }

private:
	int Descriptor = -1;
	bool bHeld = false;
};
