#include "Misc/CommandLine.h"
#include "Misc/CString.h"
#include "Misc/Parse.h"
#include "Misc/UnicodeText.h"
#include <cstring>
#include <mutex>

namespace UE4CommandLine_Private
{
	struct FState
	{
		std::mutex Mutex;
		bool bIsInitialized = false;
		TCHAR CmdLine[FCommandLine::MaxCommandLineSize] = {};
		TCHAR OriginalCmdLine[FCommandLine::MaxCommandLineSize] = {};
		FString SubprocessCommandLine = TEXT(" -Multiprocess");
	};

	FState& State()
	{
		static FState Instance;
		return Instance;
	}

	/** Copies with truncation; false when Source did not fit. */
	bool CopyInto(TCHAR* Dest, const TCHAR* Source)
	{
		const int32 Len = FCString::Strlen(Source);
		const int32 Copied = Len < (int32)FCommandLine::MaxCommandLineSize ? Len : (int32)FCommandLine::MaxCommandLineSize - 1;
		std::memcpy(Dest, Source, sizeof(TCHAR) * Copied);
		Dest[Copied] = 0;
		return Copied == Len;
	}

	FString QuoteArgument(FString Argument)
	{
		if (!Argument.Contains(TEXT(" ")) || Argument.Contains(TEXT("\"")))
		{
			return Argument;
		}
		int32 EqualsAt = INDEX_NONE;
		if (Argument.FindChar(TEXT('='), EqualsAt))
		{
			// -Key=Value with spaces: quote only the value, as FParse::Value expects.
			return Argument.Left(EqualsAt + 1) + TEXT("\"") + Argument.Mid(EqualsAt + 1) + TEXT("\"");
		}
		return TEXT("\"") + Argument + TEXT("\"");
	}
}

bool FCommandLine::IsInitialized()
{
	UE4CommandLine_Private::FState& State = UE4CommandLine_Private::State();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	return State.bIsInitialized;
}

const TCHAR* FCommandLine::Get()
{
	// The engine hands out its buffer; callers read it on the game thread after start-up has set it.
	return UE4CommandLine_Private::State().CmdLine;
}

const TCHAR* FCommandLine::GetForLogging()
{
	return Get();
}

const TCHAR* FCommandLine::GetOriginal()
{
	return UE4CommandLine_Private::State().OriginalCmdLine;
}

const TCHAR* FCommandLine::GetOriginalForLogging()
{
	return GetOriginal();
}

bool FCommandLine::Set(const TCHAR* NewCommandLine)
{
	UE4CommandLine_Private::FState& State = UE4CommandLine_Private::State();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	const TCHAR* Source = NewCommandLine ? NewCommandLine : TEXT("");
	if (!State.bIsInitialized)
	{
		UE4CommandLine_Private::CopyInto(State.OriginalCmdLine, Source);
	}
	const bool bFitted = UE4CommandLine_Private::CopyInto(State.CmdLine, Source);
	State.bIsInitialized = true;
	return bFitted;
}

void FCommandLine::Append(const TCHAR* AppendString)
{
	UE4CommandLine_Private::FState& State = UE4CommandLine_Private::State();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	FString Joined = FString(State.CmdLine) + (AppendString ? AppendString : TEXT(""));
	UE4CommandLine_Private::CopyInto(State.CmdLine, *Joined);
}

void FCommandLine::AddToSubprocessCommandline(const TCHAR* Param)
{
	UE4CommandLine_Private::FState& State = UE4CommandLine_Private::State();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	State.SubprocessCommandLine += Param ? Param : TEXT("");
}

const FString& FCommandLine::GetSubprocessCommandline()
{
	return UE4CommandLine_Private::State().SubprocessCommandLine;
}

const TCHAR* FCommandLine::RemoveExeName(const TCHAR* InCmdLine)
{
	while (*InCmdLine == TEXT(' '))
	{
		++InCmdLine;
	}
	if (*InCmdLine == TEXT('"'))
	{
		++InCmdLine;
		while (*InCmdLine && *InCmdLine != TEXT('"'))
		{
			++InCmdLine;
		}
		if (*InCmdLine)
		{
			++InCmdLine;
		}
	}
	else
	{
		while (*InCmdLine && *InCmdLine != TEXT(' '))
		{
			++InCmdLine;
		}
	}
	while (*InCmdLine == TEXT(' '))
	{
		++InCmdLine;
	}
	return InCmdLine;
}

void FCommandLine::Parse(const TCHAR* InCmdLine, TArray<FString>& Tokens, TArray<FString>& Switches)
{
	FString NextToken;
	while (FParse::Token(InCmdLine, NextToken, false))
	{
		if (NextToken.Len() > 1 && (NextToken[0] == TEXT('-') || NextToken[0] == TEXT('/')))
		{
			Switches.Add(NextToken.Mid(1));
		}
		else
		{
			Tokens.Add(NextToken);
		}
	}
}

FString FCommandLine::BuildFromArgV(const TCHAR* Prefix, int32 ArgC, TCHAR* ArgV[], const TCHAR* Suffix)
{
	FString Result = Prefix ? Prefix : TEXT("");
	for (int32 Index = 1; Index < ArgC; ++Index)
	{
		if (!Result.IsEmpty())
		{
			Result += TEXT(" ");
		}
		Result += UE4CommandLine_Private::QuoteArgument(FString(ArgV[Index]));
	}
	if (Suffix && *Suffix)
	{
		if (!Result.IsEmpty())
		{
			Result += TEXT(" ");
		}
		Result += Suffix;
	}
	return Result;
}

FString FCommandLine::BuildFromArgV(const TCHAR* Prefix, int32 ArgC, char* ArgV[], const TCHAR* Suffix)
{
	TArray<FString> Wide;
	TArray<TCHAR*> Pointers;
	for (int32 Index = 0; Index < ArgC; ++Index)
	{
		Wide.Add(UE4UnicodeText::FromUtf8(std::string(ArgV[Index])));
	}
	for (FString& Argument : Wide)
	{
		Pointers.Add(Argument.GetCharArray().Num() ? Argument.GetCharArray().GetData() : nullptr);
	}
	static TCHAR Empty[1] = {0};
	for (TCHAR*& Pointer : Pointers)
	{
		Pointer = Pointer ? Pointer : Empty;
	}
	return BuildFromArgV(Prefix, ArgC, Pointers.GetData(), Suffix);
}
