#pragma once

#include "CoreTypes.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

/** Where log lines go. Devices attached to GLog see every line with its category and verbosity. */
class CORE_API FOutputDevice
{
public:
	FOutputDevice() = default;
	virtual ~FOutputDevice() = default;

	virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) = 0;
	virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category, const double Time)
	{
		Serialize(V, Verbosity, Category);
	}
	virtual void Flush() {}
	virtual void TearDown() {}
	virtual bool CanBeUsedOnAnyThread() const { return true; }
	virtual bool IsMemoryOnly() const { return false; }

	void Log(const TCHAR* S);
	void Log(const FString& S) { Log(*S); }
	void Log(const FName& Category, ELogVerbosity::Type Verbosity, const TCHAR* Str);
	void Log(ELogVerbosity::Type Verbosity, const TCHAR* Str);

	template <typename... Types>
	void Logf(const TCHAR* Fmt, Types... Args)
	{
		Log(*FString::Printf(Fmt, Args...));
	}

	template <typename... Types>
	void Logf(ELogVerbosity::Type Verbosity, const TCHAR* Fmt, Types... Args)
	{
		Log(Verbosity, *FString::Printf(Fmt, Args...));
	}

	template <typename... Types>
	void CategorizedLogf(const FName& Category, ELogVerbosity::Type Verbosity, const TCHAR* Fmt, Types... Args)
	{
		Log(Category, Verbosity, *FString::Printf(Fmt, Args...));
	}

	void SetSuppressEventTag(bool bInSuppressEventTag) { bSuppressEventTag = bInSuppressEventTag; }
	void SetAutoEmitLineTerminator(bool bInAutoEmitLineTerminator) { bAutoEmitLineTerminator = bInAutoEmitLineTerminator; }

protected:
	bool bSuppressEventTag = false;
	bool bAutoEmitLineTerminator = true;
};

/** Formats a log line the way the engine prints it: "Category: Verbosity: Text" (no verbosity word for Log). */
struct CORE_API FOutputDeviceHelper
{
	static FString FormatLogLine(ELogVerbosity::Type Verbosity, const FName& Category, const TCHAR* Message = nullptr);
};

/** An output device that writes nothing; used where a device is required but nothing should be shown. */
class CORE_API FOutputDeviceNull : public FOutputDevice
{
public:
	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override {}
};
