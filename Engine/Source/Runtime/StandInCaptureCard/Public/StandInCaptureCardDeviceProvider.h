#pragma once

#include "CoreMinimal.h"
#include "IMediaIOCoreDeviceProvider.h"
#include "StandInCaptureCardDescription.h"

/**
 * A card maker's device provider over the simulated cards of that maker: every card is a device, every connector a
 * single-link connection (and, on quad-link cards, ports 1-4 and 5-8 a quad-link connection for 2160-line modes),
 * and each connection in each mode a configuration. Output configurations come in every output type and reference.
 */
class STANDINCAPTURECARD_API FStandInCaptureCardDeviceProvider : public IMediaIOCoreDeviceProvider
{
public:
	FStandInCaptureCardDeviceProvider(EStandInCaptureCardVendor InVendor, FName InProviderName, FName InProtocol);

	FName GetFName() override { return ProviderName; }
	TArray<FMediaIOConnection> GetConnections() const override;
	TArray<FMediaIOConfiguration> GetConfigurations() const override;
	TArray<FMediaIOConfiguration> GetConfigurations(bool bAllowInput, bool bAllowOutput) const override;
	TArray<FMediaIODevice> GetDevices() const override;
	TArray<FMediaIOMode> GetModes(const FMediaIODevice& InDevice, bool bInOutput) const override;
	TArray<FMediaIOInputConfiguration> GetInputConfigurations() const override;
	TArray<FMediaIOOutputConfiguration> GetOutputConfigurations() const override;
	TArray<FMediaIOVideoTimecodeConfiguration> GetTimecodeConfigurations() const override;
	FMediaIOConfiguration GetDefaultConfiguration() const override;
	FMediaIOMode GetDefaultMode() const override;
	FMediaIOInputConfiguration GetDefaultInputConfiguration() const override;
	FMediaIOOutputConfiguration GetDefaultOutputConfiguration() const override;
	FMediaIOVideoTimecodeConfiguration GetDefaultTimecodeConfiguration() const override;

	/** The connection of a card's port as this maker's provider describes it. */
	FMediaIOConnection MakeConnection(const FStandInCaptureCard& Card, int32 Port, EMediaIOTransportType Transport) const;

protected:
	EStandInCaptureCardVendor Vendor;
	FName ProviderName;
	FName Protocol;

private:
	/** The card's connections of one direction, and for each the modes it carries. */
	void CollectConfigurations(const FStandInCaptureCard& Card, bool bInput, TArray<FMediaIOConfiguration>& OutConfigurations) const;
};
