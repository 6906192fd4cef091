#include "LogCapture.h"

FLogCapture::FLogCapture()
{
	GLog->AddOutputDevice(this);
}

FLogCapture::~FLogCapture()
{
	GLog->RemoveOutputDevice(this);
}

void FLogCapture::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	std::lock_guard<std::mutex> Lock(Mutex);
	Lines.Add({Category, (ELogVerbosity::Type)(Verbosity & ELogVerbosity::VerbosityMask), FString(V)});
}

TArray<FCapturedLogLine> FLogCapture::GetLines() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return Lines;
}

int32 FLogCapture::Count(const FString& Text, FName Category, int32 Verbosity) const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	int32 Found = 0;
	for (const FCapturedLogLine& Line : Lines)
	{
		if ((Category.IsNone() || Line.Category == Category) && (Verbosity < 0 || Line.Verbosity == Verbosity) && Line.Text.Contains(Text))
		{
			++Found;
		}
	}
	return Found;
}

int32 FLogCapture::IndexOf(const FString& Text) const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return Lines.IndexOfByPredicate([&Text](const FCapturedLogLine& Line) { return Line.Text.Contains(Text); });
}

int32 FLogCapture::CountAtVerbosity(ELogVerbosity::Type Verbosity, FName Category) const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	int32 Found = 0;
	for (const FCapturedLogLine& Line : Lines)
	{
		if ((Category.IsNone() || Line.Category == Category) && Line.Verbosity == Verbosity)
		{
			++Found;
		}
	}
	return Found;
}

FString FLogCapture::Dump() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	FString Result;
	for (const FCapturedLogLine& Line : Lines)
	{
		Result += FOutputDeviceHelper::FormatLogLine(Line.Verbosity, Line.Category, *Line.Text);
		Result += TEXT("\n");
	}
	return Result;
}

void FLogCapture::Clear()
{
	std::lock_guard<std::mutex> Lock(Mutex);
	Lines.Reset();
}
