#pragma once

#include "CoreMinimal.h"
#include "Media/NorvoMediaIOBase.h"
#include "MediaIOCoreDefinitions.h"
#include "NorvoVideoTypes.h"

/** What an input and an output share: the signal they carry and their running event. */
class NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoMediaIOPort : public FNorvoMediaIOBase
{
public:
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnRunningChanged, ENorvoMediaIOSignal /*Signal*/, bool /*bRunning*/);

	/** As a Default signal without timecode sync. */
	bool Initialize(TWeakPtr<FNorvoMediaDevice> InDevice, FNorvoCameraRef Camera) override;
	virtual bool Initialize(TWeakPtr<FNorvoMediaDevice> InDevice, FNorvoCameraRef Camera, ENorvoMediaIOSignal InSignal, bool bInTimecodeSync);
	virtual bool Start() = 0;
	virtual void Stop() = 0;
	/** The card's device name, and for AJA its port: "Card (2)". */
	virtual FString GetDescription() const = 0;
	/** The video mode's name ("1080p25"); "Invalid config" without an asset. */
	virtual FString GetFormatString() const = 0;
	virtual FMediaIOConfiguration GetConfiguration() const = 0;
	virtual void UpdateCamera(FNorvoCameraRef Camera) = 0;

	ENorvoMediaIOSignal GetSignal() const { return Signal; }
	/** Raised when an input starts or stops playing, or an output starts or stops capturing. */
	FOnRunningChanged& OnRunningChanged() { return RunningChanged; }

	/** "Fill", "Key", or empty for Default: the start of the element's asset names. */
	FString GetSignalName() const;
	/** "/Fill", "/Key", or empty for Default: the element's folder below "Input" or "Output". */
	FString GetSignalPath() const;

protected:
	/** The port's description of a configuration: "Invalid config" without one. */
	FString DescribeConfiguration(const FMediaIOConfiguration& Configuration) const;
	/** Shows the user a short-lived editor notification. */
	static void Notify(const FString& Text);

	ENorvoMediaIOSignal Signal = ENorvoMediaIOSignal::Default;
	bool bTimecodeSync = false;
	FOnRunningChanged RunningChanged;
};
