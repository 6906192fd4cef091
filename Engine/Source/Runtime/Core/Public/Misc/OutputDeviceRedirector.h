#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/OutputDevice.h"
#include <mutex>

/**
 * The log: forwards every line to each attached output device. Lines are delivered at once on the thread that
 * logged them, under the redirector's lock, so devices need no locking of their own against each other.
 */
class CORE_API FOutputDeviceRedirector : public FOutputDevice
{
public:
	static FOutputDeviceRedirector* Get();

	void AddOutputDevice(FOutputDevice* OutputDevice);
	void RemoveOutputDevice(FOutputDevice* OutputDevice);
	bool IsRedirectingTo(FOutputDevice* OutputDevice);
	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
	void Flush() override;
	void TearDown() override;
	void FlushThreadedLogs() {}
	void PanicFlushThreadedLogs() {}

private:
	std::recursive_mutex Mutex;
	TArray<FOutputDevice*> OutputDevices;
};

/**
 * Writes log lines to standard output; the editor host and the tests attach one. Lines go without the time and
 * frame the log file starts each line with: standard output is read live, and the file keeps the full record.
 */
class CORE_API FOutputDeviceStdOutput : public FOutputDevice
{
public:
	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
};
