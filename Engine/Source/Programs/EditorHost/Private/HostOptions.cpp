#include "HostOptions.h"
#include "Misc/Parse.h"

DEFINE_LOG_CATEGORY_STATIC(LogHostOptions, Log, All);

namespace
{
	struct FHostOption
	{
		/** The name after the dash, as the engine matches it (case ignored). */
		const TCHAR* Name;
		/** What the value is, after "="; null for a switch, which takes none. */
		const TCHAR* Value;
		const TCHAR* Help;
	};

	const FHostOption Options[] = {
		{TEXT("game"), nullptr, TEXT("run as a game: no editor, no editor modules")},
		{TEXT("Frames"), TEXT("N"), TEXT("end after N frames, run back to back (without it the host runs at the project's rate until stopped)")},
		{TEXT("ExecCmds"), TEXT("\"cmd1, cmd2\""), TEXT("console commands to run once the engine runs (StandIn.AfterFrames N cmd runs one later)")},
		{TEXT("log"), nullptr, TEXT("log to standard output (it always does)")},
		{TEXT("multihome"), TEXT("address"), TEXT("the address Remote Control and the multi-engine server listen on (127.0.0.1 without it); on an address that is not loopback every machine that reaches it can drive the engine")},
		{TEXT("RCWebControlEnable"), nullptr, TEXT("serve Remote Control in a game too")},
		{TEXT("RCWebControlDisable"), nullptr, TEXT("do not serve Remote Control")},
		{TEXT("CaptureCards"), TEXT("name or path"), TEXT("the simulated capture cards: a description of Engine/Config/StandInCaptureCards by name, or a file")},
		{TEXT("StandInTimeOfDay"), TEXT("hh:mm[:ss]"), TEXT("the stand-in's time of day at start, as a studio presets its sync generator: the engine clock and the simulated cards' house reference start there and run on in real time")},
		{TEXT("MoviePipelineConfig"), TEXT("queue manifest"), TEXT("render the queue manifest as a render node, then exit with the render's result")},
		{TEXT("MoviePipelineLocalExecutorClass"), TEXT("class path"), TEXT("the executor a render node renders with")},
		{TEXT("MoviePipelineClass"), TEXT("class path"), TEXT("the movie pipeline a render node runs")},
		{TEXT("NorvoStartFrame"), TEXT("N"), TEXT("a render node's first frame, counted from the take's start")},
		{TEXT("NorvoEndFrame"), TEXT("N"), TEXT("a render node's last frame, counted from the take's start")},
		{TEXT("NorvoSegment"), TEXT("N"), TEXT("a render node's segment number, added to its file names")},
		{TEXT("NoLoadingScreen"), nullptr, TEXT("taken from render command lines; there is no loading screen here")},
		{TEXT("NoTextureStreaming"), nullptr, TEXT("taken from render command lines; there is no texture streaming here")},
		{TEXT("Unattended"), nullptr, TEXT("no one is there to answer dialogs")},
		{TEXT("nullrhi"), nullptr, TEXT("render nothing")},
		{TEXT("help"), nullptr, TEXT("print this text (also --help)")},
	};

	const FHostOption* FindOption(const FString& Name)
	{
		for (const FHostOption& Option : Options)
		{
			if (Name.Equals(Option.Name, ESearchCase::IgnoreCase))
			{
				return &Option;
			}
		}
		return nullptr;
	}

	/** A whole number above 0, written as one (no sign, no other characters). */
	bool ReadFrameCount(const FString& Text, int32& OutFrames)
	{
		if (Text.IsEmpty() || Text.Len() > 10)
		{
			return false;
		}
		int64 Frames = 0;
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			if (!FChar::IsDigit(Text[Index]))
			{
				return false;
			}
			Frames = Frames * 10 + FChar::ConvertCharDigitToInt(Text[Index]);
		}
		if (Frames < 1 || Frames > MAX_int32)
		{
			return false;
		}
		OutFrames = (int32)Frames;
		return true;
	}
}

bool HostOptions::IsHelpRequested(int ArgC, char** ArgV)
{
	for (int Index = 1; Index < ArgC; ++Index)
	{
		const FString Argument = UTF8_TO_TCHAR(ArgV[Index]);
		if (Argument == TEXT("--help") || Argument == TEXT("-help") || Argument == TEXT("-h"))
		{
			return true;
		}
	}
	return false;
}

FString HostOptions::GetUsage()
{
	FString Usage = TEXT("Usage: EditorHost <path/to/Project.uproject> [options]\n\nOptions:\n");
	for (const FHostOption& Option : Options)
	{
		const FString Form = Option.Value ? FString::Printf(TEXT("-%s=<%s>"), Option.Name, Option.Value) : FString::Printf(TEXT("-%s"), Option.Name);
		Usage += FString::Printf(TEXT("  %-40s %s\n"), *Form, Option.Help);
	}
	return Usage;
}

void HostOptions::WarnAboutOptions(int ArgC, char** ArgV)
{
	bool bProjectSeen = false;
	for (int Index = 1; Index < ArgC; ++Index)
	{
		const FString Argument = UTF8_TO_TCHAR(ArgV[Index]);
		if (!Argument.StartsWith(TEXT("-")))
		{
			if (bProjectSeen)
			{
				UE_LOG(LogHostOptions, Warning, TEXT("Argument '%s' is no option (options start with '-'); it is ignored. EditorHost -help lists the options."), *Argument);
			}
			bProjectSeen = true;
			continue;
		}
		FString Name = Argument.Mid(Argument.StartsWith(TEXT("--")) ? 2 : 1);
		FString Value;
		const bool bHasValue = Name.Split(TEXT("="), &Name, &Value);
		const FHostOption* Option = FindOption(Name);
		if (Option == nullptr)
		{
			UE_LOG(LogHostOptions, Warning, TEXT("Unknown option %s: it has no effect. EditorHost -help lists the options."), *Argument);
		}
		else if (Option->Value == nullptr && bHasValue)
		{
			UE_LOG(LogHostOptions, Warning, TEXT("Option -%s takes no value: '%s' is ignored."), Option->Name, *Value);
		}
		else if (Option->Value != nullptr && !bHasValue)
		{
			UE_LOG(LogHostOptions, Warning, TEXT("Option -%s needs a value: -%s=<%s>."), Option->Name, Option->Name, Option->Value);
		}
		else if (FCString::Stricmp(Option->Name, TEXT("Frames")) == 0)
		{
			int32 Frames = 0;
			if (!ReadFrameCount(Value.TrimQuotes(), Frames))
			{
				UE_LOG(LogHostOptions, Warning, TEXT("-Frames=%s is not a number of frames (a whole number above 0): the host runs until it is stopped."), *Value);
			}
		}
	}
}

int32 HostOptions::GetFrameLimit(const FString& CommandLine)
{
	FString Text;
	int32 Frames = 0;
	return FParse::Value(*CommandLine, TEXT("Frames="), Text) && ReadFrameCount(Text, Frames) ? Frames : 0;
}
