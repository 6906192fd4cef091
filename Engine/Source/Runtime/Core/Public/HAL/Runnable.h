#pragma once

#include "CoreTypes.h"

class FSingleThreadRunnable;

/**
 * Work that runs on a thread of its own (see FRunnableThread::Create). The thread calls Init, then Run if Init
 * succeeded, then Exit; Stop is called from another thread to ask Run to return early.
 */
class CORE_API FRunnable
{
public:
	virtual ~FRunnable() = default;

	/** Runs on the new thread before Run; returning false skips Run and Exit. */
	virtual bool Init() { return true; }
	/** The thread's work; its return value is the thread's exit code. */
	virtual uint32 Run() = 0;
	/** Asks Run to return soon; called from another thread, possibly more than once. */
	virtual void Stop() {}
	/** Runs on the thread after Run returned. */
	virtual void Exit() {}
	/** For platforms without threads; every thread here is real, so this is never called by the engine. */
	virtual FSingleThreadRunnable* GetSingleThreadInterface() { return nullptr; }
};
