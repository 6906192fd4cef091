#include "NorvoTokenDestinations.h"

#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	const TCHAR* const SettingsClassPath = TEXT("/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings");

	/** Host and optional port of "host[:port]"; Port stays as given when there is none. False when the port is no port. */
	bool SplitHostAndPort(const FString& Authority, FString& OutHost, int32& InOutPort)
	{
		FString Host = Authority;
		int32 Colon = INDEX_NONE;
		if (Host.FindLastChar(TEXT(':'), Colon) && !Host.EndsWith(TEXT("]")))
		{
			const FString Port = Host.Mid(Colon + 1);
			Host.LeftInline(Colon);
			if (Port.IsEmpty() || Port.Len() > 5 || !Port.IsNumeric() || Port.Contains(TEXT("-")) || Port.Contains(TEXT("+")) || Port.Contains(TEXT(".")))
			{
				return false;
			}
			InOutPort = FCString::Atoi(*Port);
			if (InOutPort < 1 || InOutPort > 65535)
			{
				return false;
			}
		}
		Host.RemoveFromEnd(TEXT("."));
		OutHost = Host.ToLower();
		return !OutHost.IsEmpty();
	}

	/** The project's plugin settings and their class; null before the runtime module registered them. */
	const UObject* FindSettings(const UClass*& OutClass)
	{
		OutClass = FindObject<UClass>(nullptr, SettingsClassPath);
		return OutClass ? OutClass->GetDefaultObject() : nullptr;
	}

	/** The value of a text setting; empty without the settings. */
	FString ReadStringSetting(const TCHAR* Name)
	{
		const UClass* Class = nullptr;
		const UObject* Settings = FindSettings(Class);
		const FStrProperty* Property = Settings ? FindFProperty<FStrProperty>(Class, Name) : nullptr;
		return Property ? Property->GetPropertyValue_InContainer(Settings) : FString();
	}

	/** The texts of a list setting; none without the settings. */
	TArray<FString> ReadListSetting(const TCHAR* Name)
	{
		TArray<FString> Values;
		const UClass* Class = nullptr;
		const UObject* Settings = FindSettings(Class);
		const FArrayProperty* Property = Settings ? FindFProperty<FArrayProperty>(Class, Name) : nullptr;
		if (Property && Property->Inner->IsA<FStrProperty>())
		{
			FScriptArrayHelper_InContainer Helper(Property, Settings);
			for (int32 Index = 0; Index < Helper.Num(); ++Index)
			{
				Values.Add(*reinterpret_cast<const FString*>(Helper.GetRawPtr(Index)));
			}
		}
		return Values;
	}
}

bool NorvoTokenDestinations::ParseHttpUrl(const FString& Url, FString& OutHost, int32& OutPort)
{
	FString Rest;
	if (Url.StartsWith(TEXT("http://")))
	{
		OutPort = 80;
		Rest = Url.Mid(7);
	}
	else if (Url.StartsWith(TEXT("https://")))
	{
		OutPort = 443;
		Rest = Url.Mid(8);
	}
	else
	{
		return false;
	}
	int32 End = Rest.Len();
	for (int32 Index = 0; Index < Rest.Len(); ++Index)
	{
		const TCHAR Char = Rest[Index];
		if (Char == TEXT('/') || Char == TEXT('?') || Char == TEXT('#'))
		{
			End = Index;
			break;
		}
		// "http://trusted@elsewhere/" goes to elsewhere; blanks and backslashes are read differently by different clients.
		if (Char == TEXT('@') || Char == TEXT('\\') || Char <= TEXT(' ') || Char == 0x7f)
		{
			return false;
		}
	}
	return SplitHostAndPort(Rest.Left(End), OutHost, OutPort);
}

bool NorvoTokenDestinations::IsTrusted(const FString& Url)
{
	FString Host;
	int32 Port = 0;
	if (!ParseHttpUrl(Url, Host, Port))
	{
		return false;
	}
	FString ManagerHost;
	int32 ManagerPort = 0;
	if (ParseHttpUrl(ReadStringSetting(TEXT("ManagerAddress")), ManagerHost, ManagerPort) && ManagerHost == Host && ManagerPort == Port)
	{
		return true;
	}
	for (const FString& Entry : ReadListSetting(TEXT("TrustedTokenHosts")))
	{
		FString TrustedHost;
		int32 TrustedPort = 0;
		const FString Trimmed = Entry.TrimStartAndEnd();
		const bool bParsed = Trimmed.Contains(TEXT("://")) ? ParseHttpUrl(Trimmed, TrustedHost, TrustedPort) : SplitHostAndPort(Trimmed, TrustedHost, TrustedPort);
		if (bParsed && TrustedHost == Host && (TrustedPort == 0 || TrustedPort == Port))
		{
			return true;
		}
	}
	return false;
}
