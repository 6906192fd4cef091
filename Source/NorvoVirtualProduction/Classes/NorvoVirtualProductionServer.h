#pragma once

#include "CoreMinimal.h"
#include "HAL/CriticalSection.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "UObject/WeakObjectPtr.h"

#include "NorvoVirtualProductionAPI/NorvoVirtualProductionServerDelegate.h"

/**
 * This engine's bridge to the maker's multi-engine server: starts the server once per process, answers its queries
 * and forwards this engine's broadcasts. The server calls the delegate operations on its own thread.
 */
class NORVOVIRTUALPRODUCTION_API FNorvoVirtualProductionServer : public norvo::NorvoVirtualProductionServerDelegate
{
public:
	/**
	 * The one bridge of the process. The first call while the runtime module runs schedules the server's start,
	 * unless multi-engine is disabled: it starts on the game thread once frames have run for a few seconds.
	 */
	static FNorvoVirtualProductionServer& Get();
	/** Whether Get has created the bridge already; never creates it. */
	static bool IsCreated();
	/**
	 * Called as the runtime module shuts down: cancels a pending start and stops the server it started. The server
	 * does not start again unless the module starts again.
	 */
	static void Shutdown();

	virtual ~FNorvoVirtualProductionServer();

	/** Replaces the addresses of the other engines (this engine's own address among them is never answered). */
	void SetIps(const TArray<FIPv4Address>& Ips);
	TArray<FIPv4Address> GetIps() const;

	void SetListener(UObject* InListener);
	void ClearListener();

	void StopServer();

	/** The engine's own address (-multihome=<address>); empty when it has none. */
	static FString GetOwnAddress();
	/** The object that hears the other engines' custom commands and triggers; null when none or gone. */
	UObject* GetListener() const { return Listener.Get(); }

	/**
	 * Copies the current frame's timecode and frame rate, as the server's timecode query reports them; called on the
	 * game thread at the end of every frame. The query runs on the server's thread and reads only this copy.
	 */
	void UpdateTimecode();

	static bool BroadcastPlay();
	static bool BroadcastStop();
	static bool BroadcastStartRecord();
	static bool BroadcastStopRecord();
	static bool BroadcastSelectCamera(int32 Index);
	static bool BroadcastSelectLevel(int32 Index);
	static bool BroadcastTriggerAnimation(char Key);
	static bool BroadcastTriggerCustom(uint8 Value);
	static bool BroadcastTriggerCustomEight(uint64 Value);
	static bool BroadcastTriggerCustomInt(int32 Value);

	// norvo::NorvoVirtualProductionServerDelegate, called on the server's thread
	virtual void play() override;
	virtual void stop() override;
	virtual void startRecord() override;
	virtual void stopRecord() override;
	virtual void selectCamera(int CameraIndex) override;
	virtual void selectLevel(int LevelIndex) override;
	virtual void triggerAnimation(char Key) override;
	virtual void triggerCustom(uint8_t Value) override;
	virtual void triggerCustomEight(uint64_t Value) override;
	virtual void triggerCustomInt(int Value) override;
	virtual norvo::Timecode getTimecode() override;
	virtual bool getIpAddresses(norvo::NorvoString& IpAddresses) override;

private:
	FNorvoVirtualProductionServer();
	/** Adds the core ticker that starts the server after the delay; the creation lock is held. */
	static void ScheduleStartLocked();
	/** Hands a play or stop command to the game thread, unless the same one already waits there. */
	static void QueuePlayInEditorCommand(bool bPlay);
	/** Starts the maker's server with this bridge as its delegate, on the game thread; false when it could not. */
	bool StartServer();

	TArray<FIPv4Address> BroadcastIps;
	mutable FCriticalSection IpsLock;

	/** The last frame's timecode, as the other engines count it (frames, not fields). */
	FTimecode LastTimecode;
	FFrameRate LastTimecodeFrameRate;
	mutable FCriticalSection TimecodeLock;
	TWeakObjectPtr<UObject> Listener;
};
