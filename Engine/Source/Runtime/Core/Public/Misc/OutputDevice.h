#pragma once

#include "CoreTypes.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

/** The time a formatted log line starts with. */
namespace ELogTimes
{
	enum Type
	{
		/** No time and no frame. */
		None,
		/** The date and time in UTC, then the frame. */
		UTC,
		/** Seconds since the process started (GStartTime), then the frame. */
		SinceGStartTime,
		/** The local date and time, then the frame. */
		Local,
	};
}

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

/** Formats log lines the way the engine writes them. */
struct CORE_API FOutputDeviceHelper
{
	/**
	 * "Category: Verbosity: Text", without the verbosity word for Log and without the category for NAME_None. With a
	 * LogTime the line starts with the time and the frame (GFrameCounter modulo 1000, right-aligned in three), as
	 * "[2021.06.01-12.30.05:042][  7]LogTemp: Warning: Text". Time, in seconds since GStartTime, is used by
	 * SinceGStartTime only; below zero it is taken now.
	 */
	static FString FormatLogLine(ELogVerbosity::Type Verbosity, const FName& Category, const TCHAR* Message = nullptr, ELogTimes::Type LogTime = ELogTimes::None,
		const double Time = -1.0);
};

/** An output device that writes nothing; used where a device is required but nothing should be shown. */
class CORE_API FOutputDeviceNull : public FOutputDevice
{
public:
	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override {}
};
