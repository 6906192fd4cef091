#include "CoreMinimal.h"
#include "FuzzSupport.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "Misc/ConfigCacheIni.h"
#include "NorvoFunctionLibrary.h"
#include "NorvoTrackingAPI/NorvoString.h"
#include "NorvoVirtualProductionServer.h"
#include "NorvoVirtualProductionSettings.h"
#include "UObject/UObjectGlobals.h"
#include <arpa/inet.h>

// The input is the plugin's section of a project's or a user's Game.ini. It is read into the settings object as the
// engine reads config, and its addresses go where the runtime module applies them: the multi-engine broadcast list and
// the preview engine (which the maker's server then reads as one dotted list), the switcher and the keyer. An address
// that is taken must name the machine that was written, never another one.

namespace
{
	const TCHAR* const SectionName = TEXT("/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings");
	const TCHAR* const Filename = TEXT("FuzzGame.ini");

	struct FEngineState
	{
		FEngineState()
		{
			// The reflected classes of the linked modules, and a config system that never touches the disk.
			ProcessNewlyLoadedUObjects();
			GConfig = new FConfigCacheIni(EConfigCacheType::Temporary);
		}
	};

	void CheckAddress(const FString& Text)
	{
		FIPv4Address Address;
		if (!UNorvoFunctionLibrary::Parse(Text, Address))
		{
			return;
		}
		TArray<FString> Parts;
		Text.ParseIntoArray(Parts, TEXT("."), false);
		NorvoFuzz::Check(Parts.Num() == 4, TEXT("an address of other than four parts was taken: ") + Text);
		const uint8 Octets[4] = {Address.A, Address.B, Address.C, Address.D};
		for (int32 Index = 0; Index < 4; ++Index)
		{
			NorvoFuzz::Check(FCString::Atoi(*Parts[Index]) == (int32)Octets[Index],
				FString::Printf(TEXT("'%s' was taken as %s, another machine"), *Text, *Address.ToString()));
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static FEngineState EngineState;

	FConfigFile File;
	File.CombineFromBuffer(FString::Printf(TEXT("[%s]\n"), SectionName) + NorvoFuzz::FileText(Data, Size));
	GConfig->SetFile(Filename, &File);

	UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();
	Settings->OtherMultiEngineIps.Reset();
	Settings->RecorderIps.Reset();
	Settings->PreviewEngineIpAddress.Reset();
	Settings->SwitcherIpAddress.Reset();
	Settings->KeyerIpAddress.Reset();
	Settings->LoadConfig(nullptr, Filename);

	for (const FString& Ip : Settings->OtherMultiEngineIps)
	{
		CheckAddress(Ip);
	}
	CheckAddress(Settings->PreviewEngineIpAddress);
	CheckAddress(Settings->SwitcherIpAddress);
	CheckAddress(Settings->KeyerIpAddress);

	TArray<FString> Broadcast = Settings->OtherMultiEngineIps;
	Broadcast.Add(Settings->PreviewEngineIpAddress);
	UNorvoFunctionLibrary::SetBroadcastIps(Broadcast);
	norvo::NorvoString Listed(65536);
	if (FNorvoVirtualProductionServer::Get().getIpAddresses(Listed))
	{
		// The maker's server reads the list strictly: every entry must be a dotted address it accepts.
		TArray<FString> Entries;
		FString(UTF8_TO_TCHAR(Listed.c_str())).ParseIntoArray(Entries, TEXT(","), false);
		for (const FString& Entry : Entries)
		{
			in_addr Parsed {};
			NorvoFuzz::Check(inet_pton(AF_INET, TCHAR_TO_UTF8(*Entry), &Parsed) == 1, TEXT("the server is handed an address it cannot read: ") + Entry);
		}
	}
	GConfig->UnloadFile(Filename);
	return 0;
}
