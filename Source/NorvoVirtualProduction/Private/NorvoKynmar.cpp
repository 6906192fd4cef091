#include "NorvoKynmar.h"

#include "NorvoLiveLinkClient.h"
#include "NorvoLiveLinkSourceSettings.h"
#include "NorvoLiveLinkSubjectSettings.h"
#include "NorvoVirtualProductionSettings.h"
#include "Timecode/NorvoTimecodeManager.h"

#include "NorvoTrackingAPI/NorvoString.h"
#include "NorvoVirtualProductionAPI/NorvoKynmar.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	/** The engine's LiveLink client when it has exactly one source: the device's subjects live on that source. */
	ILiveLinkClient* GetClientWithOneSource(FGuid& OutSource)
	{
		ILiveLinkClient* Client = NorvoLiveLinkClient::Find();
		if (!Client)
		{
			return nullptr;
		}
		const TArray<FGuid> Sources = Client->GetSources();
		if (Sources.Num() != 1)
		{
			return nullptr;
		}
		OutSource = Sources[0];
		return Client;
	}

	UNorvoLiveLinkSubjectSettings* GetNorvoSubjectSettings(ILiveLinkClient& Client, const FGuid& Source, FName SubjectName)
	{
		return Cast<UNorvoLiveLinkSubjectSettings>(Client.GetSubjectSettings(FLiveLinkSubjectKey(Source, SubjectName)));
	}

	/**
	 * Reads one text from the device into a buffer of the given capacity; empty when the device says no.
	 * The getter is a call, never a member-function pointer: the maker's functions bind on their first call, once the
	 * start-up check has found them in the library, and taking the address of one would need it when the module loads.
	 */
	template <typename GetterType>
	FString ReadDeviceText(norvo::NorvoHardware::NorvoKynmar* Device, size_t Capacity, GetterType Getter)
	{
		if (!Device)
		{
			return FString();
		}
		norvo::NorvoString Text(Capacity);
		if (!Getter(*Device, Text))
		{
			return FString();
		}
		return FString(ANSI_TO_TCHAR(Text.c_str()));
	}
}

void UNorvoKynmar::Initialise(norvo::NorvoHardware::NorvoKynmar* InDevice, bool bInWasDiscovered)
{
	Device = InDevice;
	bWasDiscovered = bInWasDiscovered;
	RefreshMissCount = 0;
	CanBeDestroyed = false;
}

ENorvoTrackingStatus UNorvoKynmar::GetStatus()
{
	if (!Device)
	{
		return (ENorvoTrackingStatus)0;
	}
	const int Status = Device->getStatus();
	return (Status < 0 || Status > 15) ? (ENorvoTrackingStatus)0 : (ENorvoTrackingStatus)Status;
}

FLinearColor UNorvoKynmar::GetStatusColour()
{
	switch ((int32)GetStatus())
	{
		case 1:
		case 3:
		case 4:
		case 5:
			return FLinearColor::Yellow;
		case 2:
		case 13:
			return FLinearColor::Green;
		case 12:
			return FLinearColor::Blue;
		default:
			return FLinearColor::Red;
	}
}

FString UNorvoKynmar::GetStatusString()
{
	const UEnum* StatusEnum = FindObject<UEnum>(ANY_PACKAGE, TEXT("ENorvoTrackingStatus"), true);
	if (!StatusEnum || GIsSavingPackage)
	{
		return TEXT("Invalid");
	}
	return StatusEnum->GetNameStringByValue((int64)GetStatus());
}

FString UNorvoKynmar::GetHardwareId()
{
	return ReadDeviceText(Device, 16, [](norvo::NorvoHardware::NorvoKynmar& Kynmar, norvo::NorvoString& Text) { return Kynmar.getHardwareId(Text); });
}

FString UNorvoKynmar::GetIpAddress()
{
	const FString IpAddress = ReadIpAddress();
	// The registry asks for addresses from the threads that add devices, while Blueprints and remote callers read
	// the property on the game thread without any lock: the property is written on the game thread alone.
	if (!IpAddress.IsEmpty() && IsInGameThread())
	{
		LastIpAddress = IpAddress;
	}
	return IpAddress;
}

FString UNorvoKynmar::ReadIpAddress() const
{
	return ReadDeviceText(Device, 256, [](norvo::NorvoHardware::NorvoKynmar& Kynmar, norvo::NorvoString& Text) { return Kynmar.getIpAddress(Text); });
}

FString UNorvoKynmar::GetVersion()
{
	return ReadDeviceText(Device, 32, [](norvo::NorvoHardware::NorvoKynmar& Kynmar, norvo::NorvoString& Text) { return Kynmar.getVersion(Text); });
}

FString UNorvoKynmar::GetCurrentLensFilename()
{
	return ReadDeviceText(Device, 256, [](norvo::NorvoHardware::NorvoKynmar& Kynmar, norvo::NorvoString& Text) { return Kynmar.getCurrentLensFilename(Text); });
}

TArray<FString> UNorvoKynmar::GetAvailableLensFilenames()
{
	TArray<FString> Filenames;
	ReadDeviceText(Device, 4096, [](norvo::NorvoHardware::NorvoKynmar& Kynmar, norvo::NorvoString& Text) { return Kynmar.getAvailableLensFilenames(Text); }).ParseIntoArray(Filenames, TEXT(","), true);
	return Filenames;
}

bool UNorvoKynmar::SetCurrentLensFile(const FString& LensFilename)
{
	return Device && Device->setCurrentLensFilename(TCHAR_TO_ANSI(*LensFilename));
}

FString UNorvoKynmar::GetCurrentTCOffset()
{
	return FString::FromInt(GetTcOffset());
}

int32 UNorvoKynmar::GetTcOffset()
{
	return Device ? Device->getTcOffset() : 0;
}

void UNorvoKynmar::SetTcOffset(int32 TcOffsetVal)
{
	if (Device)
	{
		Device->setTcOffset(TcOffsetVal);
	}
}

int32 UNorvoKynmar::GetTcUdpChannel()
{
	return Device ? Device->getTcUdpChannel() : 0;
}

void UNorvoKynmar::SetTcUdpChannel(int32 TcUdpChannelVal)
{
	if (Device)
	{
		Device->setTcUdpChannel(TcUdpChannelVal);
	}
}

float UNorvoKynmar::GetAllDelay()
{
	return Device ? Device->getAllDelay() : 0.0f;
}

void UNorvoKynmar::SetAllDelay(float AllDelay)
{
	if (Device)
	{
		Device->setAllDelay(AllDelay);
	}
}

void UNorvoKynmar::RecordTc(bool record)
{
	if (Device)
	{
		Device->setRecord(record);
	}
}

bool UNorvoKynmar::Jam(FString& OutErrorMessage)
{
	if (!Device)
	{
		OutErrorMessage = TEXT("Kynmar object not valid");
		return false;
	}
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (Settings && !Settings->bAllowJamWhenNotSynchronized)
	{
		// Jamming copies the engine's timecode into the device: without synchronization that is the system clock's.
		const UNorvoTimecodeManager* TimecodeManager = UNorvoTimecodeManager::Get();
		if (!TimecodeManager)
		{
			OutErrorMessage = TEXT("TimecodeManager is invalid");
			return false;
		}
		if (TimecodeManager->GetSynchronizationState() != ENorvoTimecodeSynchronizationState::SynchronizationSucceeded)
		{
			OutErrorMessage = TEXT("Not synchronized. Start Sync with only a video source checked and then jam to get it's timecode");
			return false;
		}
	}
	if (!Device->setJam(true))
	{
		OutErrorMessage = TEXT("The Kynmar did not accept the jam");
		return false;
	}
	return true;
}

bool UNorvoKynmar::GetHasRestServerEnabled()
{
	return Device && Device->getHasRestServerEnabled();
}

void UNorvoKynmar::Refresh()
{
	if (!Device)
	{
		CanBeDestroyed = true;
		return;
	}
	if (!Device->getHasRestServerEnabled())
	{
		return;
	}
	if (Device->getUpdatesCompleted() != 0)
	{
		RefreshMissCount = 0;
		Device->update();
		return;
	}
	++RefreshMissCount;
	if (RefreshMissCount < MaxRefreshMisses)
	{
		Device->update();
	}
	else
	{
		CanBeDestroyed = true;
	}
}

FName UNorvoKynmar::GetSubjectName()
{
	SubjectName = NAME_None;
	FGuid Source;
	ILiveLinkClient* Client = GetClientWithOneSource(Source);
	if (!Client)
	{
		return SubjectName;
	}
	const FString HardwareId = GetHardwareId();
	if (HardwareId.Equals(TEXT("Unknown"), ESearchCase::IgnoreCase))
	{
		return SubjectName;
	}
	for (const FLiveLinkSubjectKey& Key : Client->GetSubjects(true, false))
	{
		const FName Name = Key.SubjectName.Name;
		const UNorvoLiveLinkSubjectSettings* Settings = GetNorvoSubjectSettings(*Client, Source, Name);
		if (Settings && Settings->HardwareId.Equals(HardwareId, ESearchCase::IgnoreCase))
		{
			SubjectName = Name;
			break;
		}
	}
	return SubjectName;
}

bool UNorvoKynmar::UpdateSubjectSettings(FName LiveLinkSubjectName)
{
	if (LiveLinkSubjectName == PreviousSubjectName)
	{
		return false;
	}

	bool bChanged = false;
	FGuid Source;
	if (ILiveLinkClient* Client = GetClientWithOneSource(Source))
	{
		const FString HardwareId = GetHardwareId();
		UNorvoLiveLinkSubjectSettings* Previous = GetNorvoSubjectSettings(*Client, Source, PreviousSubjectName);
		if (Previous && Previous->HardwareId.Equals(HardwareId, ESearchCase::IgnoreCase))
		{
			Previous->HardwareId = TEXT("Unknown");
			Previous->DeviceAddress.Reset();
		}
		if (UNorvoLiveLinkSubjectSettings* Next = GetNorvoSubjectSettings(*Client, Source, LiveLinkSubjectName))
		{
			bChanged = !Next->HardwareId.Equals(HardwareId, ESearchCase::IgnoreCase);
			Next->HardwareId = HardwareId;
			// The subject's frames are taken from this device's address from now on.
			Next->DeviceAddress = GetIpAddress();
		}
	}

	SubjectNameChangedEvent.Broadcast(this);
	PreviousSubjectName = LiveLinkSubjectName;
	return bChanged;
}

void UNorvoKynmar::AutoConfigureNetwork(FName LiveLinkSubjectName)
{
	FGuid Source;
	ILiveLinkClient* Client = GetClientWithOneSource(Source);
	if (!Client || !Device)
	{
		return;
	}
	const UNorvoLiveLinkUDPSourceSettings* SourceSettings = Cast<UNorvoLiveLinkUDPSourceSettings>(Client->GetSourceSettings(Source));
	const UNorvoUDPSubjectSettings* SubjectSettings = Cast<UNorvoUDPSubjectSettings>(Client->GetSubjectSettings(FLiveLinkSubjectKey(Source, LiveLinkSubjectName)));
	if (SourceSettings && SubjectSettings)
	{
		Device->autoConfigureNetwork(TCHAR_TO_ANSI(*SourceSettings->IpAddress), SubjectSettings->Port);
	}
}
