#pragma once

#include "CoreMinimal.h"
#include "NorvoLiveLinkSource.h"
#include "UObject/WeakObjectPtr.h"

class FSocket;
class UNorvoLiveLinkUDPSourceSettings;

/**
 * The Norvo LiveLink source of Kynmars that send their tracking frames over UDP. Each subject whose settings are
 * UNorvoUDPSubjectSettings receives on the source's address (IpAddress of the source settings; 0.0.0.0 means the
 * engine's own bind address, the -multihome address when one is given) and the subject's port. Once a frame, on the
 * game thread, the source reads what arrived and hands each subject its newest frame. A frame from a device other
 * than the subject's (its hardware id set and different) is dropped.
 */
class NORVOTRACKING_API FNorvoLiveLinkUDPSource : public FNorvoLiveLinkSource
{
public:
	FNorvoLiveLinkUDPSource();
	~FNorvoLiveLinkUDPSource() override;

	// ILiveLinkSource
	void InitializeSettings(ULiveLinkSourceSettings* Settings) override;
	void Update() override;
	bool RequestSourceShutdown() override;
	FText GetSourceStatus() const override;

	/** The frames handed to subjects so far. */
	int32 GetFramesReceived() const { return FramesReceived; }

private:
	struct FSubjectSocket
	{
		FName SubjectName;
		FString Address;
		int32 Port = 0;
		/** Null when the bind failed: the entry stays, so it is not tried again until its address or port changes. */
		FSocket* Socket = nullptr;
		/** A dropped frame was logged for this subject. */
		bool bReportedDrop = false;
	};

	/** Opens a socket for each UDP subject of this source and closes those whose subject went or changed. */
	void UpdateSockets();
	/** Reads the datagrams waiting on the subject's socket and hands the newest valid frame on. */
	void ReceiveFrames(FSubjectSocket& Subject);
	FString GetBindAddress() const;
	void CloseSockets();

	TWeakObjectPtr<UNorvoLiveLinkUDPSourceSettings> SourceSettings;
	TArray<FSubjectSocket> Subjects;
	int32 FramesReceived = 0;
	/**
	 * The rate the Kynmars count their timecode at, which is the stage's: the engine's timecode rate, kept from the
	 * last frame that had one, since the engine withholds its timecode while a synchronizer pre-rolls.
	 */
	FFrameRate TimecodeRate;
	bool bHasTimecodeRate = false;
};
