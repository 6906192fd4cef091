#include "RemoteControlOriginPolicy.h"
#include <algorithm>

namespace
{
	/** The four bytes of a dotted IPv4 address written plainly (no signs, no blanks, each part 0 to 255). */
	bool ParseStrictIPv4(const FString& Text, uint8 (&OutBytes)[4])
	{
		TArray<FString> Parts;
		Text.ParseIntoArray(Parts, TEXT("."), false);
		if (Parts.Num() != 4)
		{
			return false;
		}
		for (int32 Index = 0; Index < 4; ++Index)
		{
			const FString& Part = Parts[Index];
			if (Part.IsEmpty() || Part.Len() > 3)
			{
				return false;
			}
			int32 Value = 0;
			for (int32 CharIndex = 0; CharIndex < Part.Len(); ++CharIndex)
			{
				const TCHAR Char = Part[CharIndex];
				if (!FChar::IsDigit(Char))
				{
					return false;
				}
				Value = Value * 10 + FChar::ConvertCharDigitToInt(Char);
			}
			if (Value > 255)
			{
				return false;
			}
			OutBytes[Index] = (uint8)Value;
		}
		return true;
	}

	/** A byte of a host name or an IPv4 address. */
	bool IsHostCharacter(char Char)
	{
		return (Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z') || (Char >= '0' && Char <= '9') || Char == '-' || Char == '.';
	}

	bool EqualsIgnoringAsciiCase(const std::string& A, const std::string& B)
	{
		const auto Lower = [](char Char) { return Char >= 'A' && Char <= 'Z' ? (char)(Char - 'A' + 'a') : Char; };
		return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [&Lower](char X, char Y) { return Lower(X) == Lower(Y); });
	}

	/** A value of the request as a refusal quotes it. */
	FString Quoted(const std::string& Value)
	{
		return FString(UTF8_TO_TCHAR(Value.substr(0, 256).c_str())).ReplaceCharWithEscapedChar();
	}
}

FRemoteControlOriginPolicy::FRemoteControlOriginPolicy(const FString& InListenAddress, uint32 InPort, const FString& AllowedOrigins)
	: ListenAddress(InListenAddress)
	, Port((int32)InPort)
{
	TArray<FString> Entries;
	AllowedOrigins.ParseIntoArray(Entries, TEXT(","), true);
	for (FString& Entry : Entries)
	{
		Entry.TrimStartAndEndInline();
		Entry.RemoveFromEnd(TEXT("/"));
		if (Entry == TEXT("*"))
		{
			bAnyOrigin = true;
		}
		else if (!Entry.IsEmpty())
		{
			Origins.push_back(TCHAR_TO_UTF8(*Entry));
		}
	}
}

bool FRemoteControlOriginPolicy::IsLoopbackAddress(const FString& Address)
{
	uint8 Bytes[4];
	return ParseStrictIPv4(Address, Bytes) && Bytes[0] == 127;
}

bool FRemoteControlOriginPolicy::IsAnyAddress(const FString& Address)
{
	uint8 Bytes[4];
	return ParseStrictIPv4(Address, Bytes) && Bytes[0] == 0 && Bytes[1] == 0 && Bytes[2] == 0 && Bytes[3] == 0;
}

bool FRemoteControlOriginPolicy::ParseHost(const std::string& Value, FString& OutHost, int32& OutPort)
{
	const size_t Colon = Value.find(':');
	std::string Host = Value.substr(0, Colon);
	if (!std::all_of(Host.begin(), Host.end(), IsHostCharacter))
	{
		return false;
	}
	// A fully qualified name may end with a dot.
	if (!Host.empty() && Host.back() == '.')
	{
		Host.pop_back();
	}
	int32 HostPort = INDEX_NONE;
	if (Colon != std::string::npos)
	{
		const std::string Digits = Value.substr(Colon + 1);
		if (Digits.empty() || Digits.size() > 5 || !std::all_of(Digits.begin(), Digits.end(), [](char Char) { return Char >= '0' && Char <= '9'; }))
		{
			return false;
		}
		HostPort = std::stoi(Digits);
		if (HostPort > 65535)
		{
			return false;
		}
	}
	if (Host.empty())
	{
		return false;
	}
	OutHost = FString(UTF8_TO_TCHAR(Host.c_str()));
	OutPort = HostPort;
	return true;
}

bool FRemoteControlOriginPolicy::IsHostAllowed(const FString& Host, int32 HostPort) const
{
	if (HostPort != INDEX_NONE && HostPort != Port)
	{
		return false;
	}
	if (Host.Equals(ListenAddress, ESearchCase::IgnoreCase))
	{
		return true;
	}
	const bool bListensEverywhere = IsAnyAddress(ListenAddress);
	if (Host.Equals(TEXT("localhost"), ESearchCase::IgnoreCase))
	{
		return bListensEverywhere || IsLoopbackAddress(ListenAddress);
	}
	uint8 Bytes[4];
	return bListensEverywhere && ParseStrictIPv4(Host, Bytes);
}

bool FRemoteControlOriginPolicy::IsOriginAllowed(const std::string& Origin) const
{
	return bAnyOrigin || std::any_of(Origins.begin(), Origins.end(), [&Origin](const std::string& Allowed) { return EqualsIgnoringAsciiCase(Allowed, Origin); });
}

bool FRemoteControlOriginPolicy::Admits(const FRemoteControlRequest& Request, int32& OutStatus, FString& OutMessage) const
{
	// A request that names no host, or two, or one that reads two ways, could be meant for any server: only one host
	// and port, the server's own, is served.
	const std::vector<std::string> Hosts = Request.GetValues("Host");
	FString Host;
	int32 HostPort = INDEX_NONE;
	if (Hosts.size() != 1 || !ParseHost(Hosts[0], Host, HostPort))
	{
		const FString Problem = Hosts.empty() || (Hosts.size() == 1 && Hosts[0].empty()) ? FString(TEXT("names no host"))
			: Hosts.size() > 1 ? FString::Printf(TEXT("has %d Host headers"), (int32)FMath::Min<size_t>(Hosts.size(), MAX_int32))
			: FString::Printf(TEXT("has a Host header that is no host and port ('%s')"), *Quoted(Hosts[0]));
		OutStatus = 400;
		OutMessage = FString::Printf(TEXT("The request %s: Remote Control serves a request with one Host header that names its address and port (or localhost on a loopback address)."), *Problem);
		return false;
	}
	if (!IsHostAllowed(Host, HostPort))
	{
		OutStatus = 403;
		OutMessage = FString::Printf(TEXT("Remote Control serves requests for its own address only, on its own port, not for host '%s': call it by its address (or localhost on a loopback address)."),
			*Quoted(Hosts[0]));
		return false;
	}
	for (const std::string& Origin : Request.GetValues("Origin"))
	{
		if (!IsOriginAllowed(Origin))
		{
			OutStatus = 403;
			OutMessage = FString::Printf(TEXT("Remote Control does not serve web pages of origin '%s': list it in AllowedOrigin of [/Script/WebRemoteControl.RemoteControlSettings]."), *Quoted(Origin));
			return false;
		}
	}
	return true;
}
