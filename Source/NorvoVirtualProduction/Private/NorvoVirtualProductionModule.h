#pragma once

#include "CoreMinimal.h"
#include "INorvoVirtualProduction.h"
#include "UObject/GCObject.h"

class ISettingsSection;

/**
 * The runtime module: loads and connects the maker's library, registers the project settings, creates the manager,
 * applies the settings to the engine and keeps the registry of tracking devices.
 *
 * The registry is the one runtime structure reached from a worker thread (the add-device action), so both lists sit
 * behind their own lock, and list changes are announced on the game thread.
 */
class NORVOVIRTUALPRODUCTION_API FNorvoVirtualProduction : public INorvoVirtualProduction, public FGCObject
{
public:
	FNorvoVirtualProduction();
	virtual ~FNorvoVirtualProduction();

	// IModuleInterface
	virtual void StartupModule() override;
	virtual void ShutdownModule() override;

	// INorvoVirtualProduction
	virtual bool ApplySettings() override;
	virtual FString GetApiVersion() const override;
	virtual bool IsApiConnected() const override;
	virtual bool ReconnectSwitcherIfDisconnected() override;
	virtual void OnLevelTearDown() override;
	virtual void OnLevelLoad() override;
	virtual FOnNorvoKynmarsChanged& OnKynmarsChanged() override;
	virtual FOnNorvoTessalySettingsChanged& OnTessalySettingsChanged() override;
	virtual bool AddKynmar(UNorvoKynmar*& OutKynmar, FString Ip, FString& OutError) override;
	virtual bool RemoveKynmar(UNorvoKynmar* Kynmar) override;
	virtual void SetDiscoveredKynmars(TArray<UNorvoKynmar*> Kynmars) override;
	virtual bool IsKynmarDiscovered(FString Ip) override;
	virtual bool IsKynmarAdded(FString Ip) override;
	virtual TArray<UNorvoKynmar*> GetAllKynmars() override;
	virtual UNorvoKynmar* GetKynmarBySubjectName(FString SubjectName) override;
	virtual int32 GetKynmarCount() override;

	// FGCObject: listed devices stay alive for as long as they are listed.
	virtual void AddReferencedObjects(FReferenceCollector& Collector) override;
	virtual FString GetReferencerName() const override;

	/** File name of the maker's library on this platform. */
	static FString GetApiLibraryFilename();
	/** The plugin's folder of the maker's libraries. */
	static FString GetApiLibraryFolder();

private:
	bool LoadApiLibrary();
	bool ConnectToApi();
	void RegisterSettings();
	bool HandleSettingsModified();
	/** At the end of each frame: hands the frame's timecode to the multi-engine server, which answers on its own thread. */
	static void CopyTimecodeForServer();

	/** True when a non-null device of List has that address (ignoring case). Call with the registry lock held. */
	static bool ListHasAddress(const TArray<UNorvoKynmar*>& List, const FString& Ip);
	/** True, with the refusal text in OutError, when either list has the address. Call with the registry lock held. */
	bool IsAddressListed(const FString& Ip, FString& OutError) const;
	/** Broadcasts the list change on the game thread, now or from a posted task. */
	void BroadcastKynmarsChanged();

	FString ApiVersion;
	bool bApiConnected = false;
	bool bFirstApply = true;
	/** The settings' frame rate as last applied; a rate the engine cannot run gives way to it. */
	TOptional<FFrameRate> LastGoodFrameRate;
	void* LibHandle = nullptr;
	TArray<UNorvoKynmar*> DiscoveredKynmars;
	TArray<UNorvoKynmar*> AddedKynmars;
	FOnNorvoKynmarsChanged KynmarsChangedDelegate;
	FOnNorvoTessalySettingsChanged SettingsChangedDelegate;
	mutable FCriticalSection KynmarsLock;
	/** Lets a posted broadcast find out that the module object is gone. */
	TSharedRef<bool, ESPMode::ThreadSafe> AliveToken = MakeShared<bool, ESPMode::ThreadSafe>(true);
	FDelegateHandle EndFrameHandle;
};
