#pragma once

#include "CoreMinimal.h"
#include "ILiveLinkSource.h"
#include "LiveLinkNorvoTypes.h"
#include "Templates/SubclassOf.h"

class ILiveLinkClient;
class UNorvoLiveLinkSourceSettings;
class UNorvoLiveLinkSubjectSettings;

/**
 * A LiveLink source of Kynmar subjects. Whatever receives the devices' frames (network or simulator) hands them to
 * PushFrame; the source keeps each subject's settings in step (its tracking-status text) and passes the frame to
 * the client as the subject's latest. Subjects are added and frames pushed on the game thread, since both touch the
 * subjects' settings objects.
 */
class NORVOTRACKING_API FNorvoLiveLinkSource : public ILiveLinkSource
{
public:
	/** SettingsClass: UNorvoLiveLinkSourceSettings or a class derived from it (the UDP source's settings). */
	explicit FNorvoLiveLinkSource(TSubclassOf<UNorvoLiveLinkSourceSettings> InSettingsClass = nullptr, const FText& InMachineName = FText());

	/** Adds a subject of the Norvo role with settings of SettingsClass; false when the source is not in a client. */
	bool AddSubject(FName SubjectName, TSubclassOf<UNorvoLiveLinkSubjectSettings> SettingsClass = nullptr, bool bEnabled = true);

	/** The subject's settings, or null. */
	UNorvoLiveLinkSubjectSettings* GetSubjectSettings(FName SubjectName) const;

	/** Makes Frame the subject's latest and sets the subject's tracking-status text to the frame's status name. */
	bool PushFrame(FName SubjectName, const FLiveLinkNorvoFrameData& Frame);

	FGuid GetSourceGuid() const { return SourceGuid; }
	ILiveLinkClient* GetClient() const { return Client; }

	// ILiveLinkSource
	void ReceiveClient(ILiveLinkClient* InClient, FGuid InSourceGuid) override;
	bool IsSourceStillValid() const override;
	bool RequestSourceShutdown() override;
	FText GetSourceType() const override;
	FText GetSourceMachineName() const override;
	FText GetSourceStatus() const override;
	TSubclassOf<ULiveLinkSourceSettings> GetSettingsClass() const override;

private:
	TSubclassOf<UNorvoLiveLinkSourceSettings> SettingsClass;
	FText MachineName;
	ILiveLinkClient* Client = nullptr;
	FGuid SourceGuid;
};
