#pragma once

#include "CoreMinimal.h"
#include "NorvoLiveLinkSource.h"
#include "UObject/WeakObjectPtr.h"

class FInternetAddr;
class FSocket;
struct FIPv4Address;
class UNorvoLiveLinkUDPSourceSettings;

/**
 * The Norvo LiveLink source of Kynmars that send their tracking frames over UDP. Each subject whose settings are
 * UNorvoUDPSubjectSettings receives on the source's address (IpAddress of the source settings; 0.0.0.0 means the
 * engine's own bind address, the -multihome address when one is given) and the subject's port. Once a frame, on the
 * game thread, the source reads what arrived and hands each subject its newest frame.
 *
 * A subject takes frames from one sender only, since any sender can write a hardware id into a frame: its Kynmar's
 * address (DeviceAddress of the subject's settings) once the engine knows where the device is; before that, the first
 * address that sends a frame carrying the subject's hardware id, which it keeps to until its hardware id changes or
 * the device's address becomes known. Frames of another hardware id are dropped, and so is every datagram of another
 * sender, with one warning that names each such sender.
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
	/** Why a datagram was dropped, for the reasons logged once a subject (another sender is named once a sender). */
	enum class EDropReason : uint8
	{
		NoHardwareId = 1 << 0,
		BadDeviceAddress = 1 << 1,
		Unreadable = 1 << 2,
		OtherDevice = 1 << 3,
	};

	/** At most this many other senders are named for a subject; those after them are dropped without a word. */
	static constexpr int32 MaxSendersNamed = 16;

	struct FSubjectSocket
	{
		FName SubjectName;
		FString Address;
		int32 Port = 0;
		/** Null when the bind failed: the entry stays, so it is not tried again until its address or port changes. */
		FSocket* Socket = nullptr;
		/** The reasons to drop a datagram already logged for this subject (each once): bits of EDropReason. */
		uint8 ReportedDrops = 0;
		/**
		 * While the subject's Kynmar has no known address: the sender its frames are taken from (the first that sent a
		 * frame of LatchedHardwareId; an IPv4 address's value), and that hardware id. Empty LatchedHardwareId: no sender yet.
		 */
		uint32 LatchedSender = 0;
		FString LatchedHardwareId;
		/** The sender the other senders in SendersNamed were named against; a new one names them afresh. */
		uint32 NamedAgainst = 0;
		/** The other senders whose datagrams were dropped with a warning, at most MaxSendersNamed. */
		TArray<uint32> SendersNamed;
	};

	/** Opens a socket for each UDP subject of this source and closes those whose subject went or changed. */
	void UpdateSockets();
	/** Reads the datagrams waiting on the subject's socket and hands the newest frame of the subject's Kynmar on. */
	void ReceiveFrames(FSubjectSocket& Subject);
	/**
	 * The one sender the subject takes frames from now: its Kynmar's known address, else the sender it keeps to; false
	 * while it has none. Ends a kept sender that the known address or a new hardware id replaced, saying so.
	 */
	static bool FindSender(FSubjectSocket& Subject, const FString& HardwareId, bool bDeviceKnown, const FIPv4Address& DeviceAddress, FIPv4Address& OutSender);
	/** Warns once about each sender other than Expected whose datagram was dropped, up to MaxSendersNamed senders. */
	static void ReportOtherSender(FSubjectSocket& Subject, const FIPv4Address& Sender, const FIPv4Address& Expected, bool bDeviceKnown);
	/** Warns about the subject's first datagram dropped for Reason, with Error saying why. */
	static void ReportDrop(FSubjectSocket& Subject, EDropReason Reason, const FInternetAddr& Sender, const FString& Error);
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
