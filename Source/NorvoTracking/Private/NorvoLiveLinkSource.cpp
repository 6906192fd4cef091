#include "NorvoLiveLinkSource.h"

#include "ILiveLinkClient.h"
#include "LiveLinkPresetTypes.h"
#include "NorvoLiveLinkRole.h"
#include "NorvoLiveLinkSourceSettings.h"
#include "NorvoLiveLinkSubjectSettings.h"
#include "UObject/Package.h"

#define LOCTEXT_NAMESPACE "NorvoLiveLinkSource"

FNorvoLiveLinkSource::FNorvoLiveLinkSource(TSubclassOf<UNorvoLiveLinkSourceSettings> InSettingsClass, const FText& InMachineName)
	: SettingsClass(InSettingsClass.Get() ? InSettingsClass : TSubclassOf<UNorvoLiveLinkSourceSettings>(UNorvoLiveLinkSourceSettings::StaticClass()))
	, MachineName(InMachineName)
{
}

bool FNorvoLiveLinkSource::AddSubject(FName SubjectName, TSubclassOf<UNorvoLiveLinkSubjectSettings> SubjectSettingsClass, bool bEnabled)
{
	if (!Client)
	{
		return false;
	}
	UClass* Class = SubjectSettingsClass.Get() ? SubjectSettingsClass.Get() : UNorvoLiveLinkSubjectSettings::StaticClass();

	FLiveLinkSubjectPreset Preset;
	Preset.Key = FLiveLinkSubjectKey(SourceGuid, SubjectName);
	Preset.Role = UNorvoLiveLinkRole::StaticClass();
	Preset.Settings = NewObject<UNorvoLiveLinkSubjectSettings>(GetTransientPackage(), Class);
	Preset.bEnabled = bEnabled;
	if (!Client->CreateSubject(Preset))
	{
		return false;
	}
	FLiveLinkStaticDataStruct StaticData(FLiveLinkNorvoStaticData::StaticStruct());
	Client->PushSubjectStaticData_AnyThread(Preset.Key, UNorvoLiveLinkRole::StaticClass(), MoveTemp(StaticData));
	return true;
}

UNorvoLiveLinkSubjectSettings* FNorvoLiveLinkSource::GetSubjectSettings(FName SubjectName) const
{
	if (!Client)
	{
		return nullptr;
	}
	return Cast<UNorvoLiveLinkSubjectSettings>(Client->GetSubjectSettings(FLiveLinkSubjectKey(SourceGuid, SubjectName)));
}

bool FNorvoLiveLinkSource::PushFrame(FName SubjectName, const FLiveLinkNorvoFrameData& Frame)
{
	if (!Client)
	{
		return false;
	}
	const FLiveLinkSubjectKey Key(SourceGuid, SubjectName);
	if (!Client->GetSubjectRole(Key).Get())
	{
		return false;
	}
	if (UNorvoLiveLinkSubjectSettings* Settings = GetSubjectSettings(SubjectName))
	{
		const UEnum* StatusEnum = StaticEnum<ENorvoTrackingStatus>();
		Settings->TrackingStatus = StatusEnum ? StatusEnum->GetNameStringByValue((int64)Frame.TrackingStatus) : FString();
	}
	FLiveLinkFrameDataStruct FrameData(FLiveLinkNorvoFrameData::StaticStruct(), &Frame);
	Client->PushSubjectFrameData_AnyThread(Key, MoveTemp(FrameData));
	return true;
}

void FNorvoLiveLinkSource::ReceiveClient(ILiveLinkClient* InClient, FGuid InSourceGuid)
{
	Client = InClient;
	SourceGuid = InSourceGuid;
}

bool FNorvoLiveLinkSource::IsSourceStillValid() const
{
	return Client != nullptr;
}

bool FNorvoLiveLinkSource::RequestSourceShutdown()
{
	Client = nullptr;
	return true;
}

FText FNorvoLiveLinkSource::GetSourceType() const
{
	return LOCTEXT("SourceType", "Norvo");
}

FText FNorvoLiveLinkSource::GetSourceMachineName() const
{
	return MachineName;
}

FText FNorvoLiveLinkSource::GetSourceStatus() const
{
	return Client ? LOCTEXT("Active", "Active") : LOCTEXT("Stopped", "Stopped");
}

TSubclassOf<ULiveLinkSourceSettings> FNorvoLiveLinkSource::GetSettingsClass() const
{
	return SettingsClass.Get();
}

#undef LOCTEXT_NAMESPACE
