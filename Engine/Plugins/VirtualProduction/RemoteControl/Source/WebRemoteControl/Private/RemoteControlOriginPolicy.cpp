#include "RemoteControlOriginPolicy.h"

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

	/** The host name of a Host header ("name", "name:port", "[v6]:port"), without its port. */
	FString HostWithoutPort(const FString& Host)
	{
		FString Name = Host.TrimStartAndEnd();
		if (Name.StartsWith(TEXT("[")))
		{
			int32 Close = INDEX_NONE;
			return Name.FindChar(TEXT(']'), Close) ? Name.Left(Close + 1) : Name;
		}
		int32 Colon = INDEX_NONE;
		if (Name.FindLastChar(TEXT(':'), Colon))
		{
			Name.LeftInline(Colon);
		}
		// A fully qualified name may end with a dot.
		Name.RemoveFromEnd(TEXT("."));
		return Name;
	}
}

FRemoteControlOriginPolicy::FRemoteControlOriginPolicy(const FString& InListenAddress, const FString& AllowedOrigins)
	: ListenAddress(InListenAddress)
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
			Origins.Add(Entry);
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

bool FRemoteControlOriginPolicy::IsHostAllowed(const FString& Host) const
{
	const FString Name = HostWithoutPort(Host);
	if (Name.Equals(ListenAddress, ESearchCase::IgnoreCase))
	{
		return true;
	}
	const bool bListensEverywhere = IsAnyAddress(ListenAddress);
	if (Name.Equals(TEXT("localhost"), ESearchCase::IgnoreCase))
	{
		return bListensEverywhere || IsLoopbackAddress(ListenAddress);
	}
	uint8 Bytes[4];
	return bListensEverywhere && ParseStrictIPv4(Name, Bytes);
}

bool FRemoteControlOriginPolicy::IsOriginAllowed(const FString& Origin) const
{
	if (bAnyOrigin)
	{
		return true;
	}
	const FString Trimmed = Origin.TrimStartAndEnd();
	return Origins.ContainsByPredicate([&Trimmed](const FString& Allowed) { return Allowed.Equals(Trimmed, ESearchCase::IgnoreCase); });
}
