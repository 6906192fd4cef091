/*
 * Checks what the Blackmagic and AJA device providers of the media I/O core module report for the
 * capture cards a description sets up: devices, modes, input, output and timecode configurations,
 * and defaults. The first test reads the providers with the card set the fixture starts with. The
 * second loads named descriptions in turn through FStandInCaptureCards and reads the providers
 * again after each load. PortsIn and OutputPortsIn reduce a configuration list to the port numbers
 * of one mode, so a whole port layout compares as one array.
 */
#include "CoreMinimal.h"
#include "AjaDeviceProvider.h"
#include "BlackmagicDeviceProvider.h"
#include "MediaTestHelpers.h"
#include "MediaTestProject.h"
#include "StandInCaptureCards.h"
#include <gtest/gtest.h>

namespace
{
	// Adds nothing to FMediaTestFixture; it only gives these tests their own suite name.
	class DeviceProviderTest : public FMediaTestFixture
	{
	};

	/** The ports of the configurations that fit a mode over a single link, as the plugin's device filters them. */
	TArray<int32> PortsIn(const TArray<FMediaIOConfiguration>& Configurations, const TCHAR* ModeName)
	{
		TArray<int32> Ports;
		for (const FMediaIOConfiguration& Configuration : Configurations)
		{
			// Both the mode name and the single-link transport must match, so a quad-link group in
			// the same mode is left out. Ports keep the provider's list order and duplicates
			// across cards stay; two four-port cards give {1, 2, 3, 4, 1, 2, 3, 4}.
			if (Configuration.MediaMode.GetModeName().ToString() == ModeName && Configuration.MediaConnection.TransportType == EMediaIOTransportType::SingleLink)
			{
				Ports.Add(Configuration.MediaConnection.PortIdentifier);
			}
		}
		return Ports;
	}

	// Works like PortsIn for outputs, but keeps only fill-only outputs on an external reference.
	// The provider lists each port once per output type and reference, so this filter makes each
	// port count once.
	TArray<int32> OutputPortsIn(const TArray<FMediaIOOutputConfiguration>& Configurations, const TCHAR* ModeName)
	{
		TArray<int32> Ports;
		for (const FMediaIOOutputConfiguration& Configuration : Configurations)
		{
			const FMediaIOConfiguration& Media = Configuration.MediaConfiguration;
			if (Media.MediaMode.GetModeName().ToString() == ModeName && Media.MediaConnection.TransportType == EMediaIOTransportType::SingleLink
				&& Configuration.OutputType == EMediaIOOutputType::FillOnly && Configuration.OutputReference == EMediaIOReferenceType::External)
			{
				Ports.Add(Media.MediaConnection.PortIdentifier);
			}
		}
		return Ports;
	}
}

TEST_F(DeviceProviderTest, TheMakersProvidersDescribeTheDefaultCard)
{
	// ASSERT ends the test here rather than letting the provider lookups below run without the
	// module.
	ASSERT_TRUE(IMediaIOCoreModule::IsAvailable());
	IMediaIOCoreDeviceProvider* Blackmagic = MediaTest::Provider(FBlackmagicDeviceProvider::GetProviderName());
	IMediaIOCoreDeviceProvider* Aja = MediaTest::Provider(FAjaDeviceProvider::GetProviderName());
	ASSERT_NE(Blackmagic, nullptr);
	ASSERT_NE(Aja, nullptr);
	EXPECT_EQ(FBlackmagicDeviceProvider::GetProviderName(), FName(TEXT("Blackmagic")));
	EXPECT_EQ(FAjaDeviceProvider::GetProviderName(), FName(TEXT("AJA")));
	// Exactly these two providers are expected to be registered, no more.
	EXPECT_EQ(IMediaIOCoreModule::Get().GetDeviceProviders().Num(), 2);
	EXPECT_EQ(Aja->GetDevices().Num(), 0) << "the default description has no AJA card";

	const TArray<FMediaIODevice> Devices = Blackmagic->GetDevices();
	ASSERT_EQ(Devices.Num(), 1);
	EXPECT_EQ(Devices[0].DeviceName, FName(TEXT("Stand-in Quad SDI")));
	EXPECT_EQ(Devices[0].DeviceIdentifier, 1);
	const TArray<FMediaIOMode> Modes = Blackmagic->GetModes(Devices[0], false);
	EXPECT_TRUE(Modes.ContainsByPredicate([](const FMediaIOMode& Mode) { return Mode.GetModeName().ToString() == TEXT("1080p25"); }));
	EXPECT_EQ(Modes.Num(), 14);
	// A default-constructed device matches no card, so it gets no modes, while the default card
	// offers 14.
	EXPECT_EQ(Blackmagic->GetModes(FMediaIODevice(), false).Num(), 0);

	// Every connector in every mode, and the quad-link group only for the 2160-line mode.
	const TArray<FMediaIOConfiguration> Inputs = Blackmagic->GetConfigurations(true, false);
	// Four single-link ports times 14 modes, plus one quad-link group: 4 * 14 + 1 = 57.
	EXPECT_EQ(Inputs.Num(), 4 * 14 + 1);
	// GetConfigurations() with its default arguments is expected to list 114 configurations, twice
	// the input-only list.
	EXPECT_EQ(Blackmagic->GetConfigurations().Num(), 2 * Inputs.Num());
	EXPECT_EQ(PortsIn(Inputs, TEXT("1080p25")), TArray<int32>({1, 2, 3, 4}));
	for (const FMediaIOConfiguration& Configuration : Inputs)
	{
		EXPECT_TRUE(Configuration.IsValid());
		EXPECT_TRUE(Configuration.bIsInput);
		EXPECT_EQ(Configuration.MediaConnection.QuadTransportType, EMediaIOQuadLinkTransportType::TwoSampleInterleave) << "Blackmagic reports two-sample interleave";
		EXPECT_EQ(Configuration.MediaConnection.Protocol, FName(TEXT("blackmagicdesign")));
		if (Configuration.MediaConnection.TransportType == EMediaIOTransportType::QuadLink)
		{
			EXPECT_EQ(Configuration.MediaMode.Resolution.Y, 2160);
			EXPECT_EQ(Configuration.MediaConnection.PortIdentifier, 1);
		}
	}
	// The URL built from the connection names the protocol, device 1 and single-link port 2.
	EXPECT_EQ(MediaTest::Input(FBlackmagicDeviceProvider::GetProviderName(), 1, 2, TEXT("1080p25")).MediaConnection.ToUrl(), TEXT("blackmagicdesign://device1/single2"));

	// Outputs come in each output type and reference; the fill-only, externally referenced ones are one per port.
	const TArray<FMediaIOOutputConfiguration> Outputs = Blackmagic->GetOutputConfigurations();
	EXPECT_EQ(OutputPortsIn(Outputs, TEXT("1080p25")), TArray<int32>({1, 2, 3, 4}));
	int32 FillAndKey = 0;
	for (const FMediaIOOutputConfiguration& Configuration : Outputs)
	{
		EXPECT_TRUE(Configuration.IsValid());
		EXPECT_FALSE(Configuration.MediaConfiguration.bIsInput);
		if (Configuration.OutputType == EMediaIOOutputType::FillAndKey)
		{
			++FillAndKey;
			// The key leaves on the port after the fill, so port 4 can have no fill-and-key
			// output.
			EXPECT_EQ(Configuration.KeyPortIdentifier, Configuration.MediaConfiguration.MediaConnection.PortIdentifier + 1);
		}
		if (Configuration.OutputReference == EMediaIOReferenceType::Input)
		{
			// Outputs referenced to an input take their reference from port 1.
			EXPECT_EQ(Configuration.ReferencePortIdentifier, 1);
		}
	}
	// Ports 1 to 3, 14 modes and three references give 3 * 14 * 3 = 126 fill-and-key outputs.
	EXPECT_EQ(FillAndKey, 3 * 14 * 3) << "ports 1 to 3 can key on the next port, in every mode and reference";
	// The input configurations are expected to add 3 * 14 = 42 entries to the 57 above, 99 in all.
	EXPECT_EQ(Blackmagic->GetInputConfigurations().Num(), Inputs.Num() + 3 * 14);
	// Timecode configurations are expected to match the 114 of GetConfigurations().
	EXPECT_EQ(Blackmagic->GetTimecodeConfigurations().Num(), 2 * Inputs.Num());
	EXPECT_TRUE(Blackmagic->GetDefaultConfiguration().IsValid());
	EXPECT_EQ(Blackmagic->GetDefaultMode().GetModeName().ToString(), TEXT("1080p30"));
	// With no AJA card the default configuration is invalid, yet the next line expects it still to
	// carry the AJA protocol name.
	EXPECT_FALSE(Aja->GetDefaultConfiguration().IsValid()) << "no AJA card to point at";
	EXPECT_EQ(Aja->GetDefaultConfiguration().MediaConnection.Protocol, FName(TEXT("aja")));
}

TEST_F(DeviceProviderTest, EachDescriptionGivesItsDevicesAndConfigurations)
{
	// One description, with the device count each vendor should report, the provider to inspect,
	// and the expected 1080p25 single-link input ports and fill-only external output ports, in
	// list order.
	struct FCase
	{
		const TCHAR* Description;
		int32 AjaDevices;
		int32 BlackmagicDevices;
		FName Provider;
		TArray<int32> InputPorts1080p25;
		TArray<int32> OutputPorts1080p25;
	};
	const FName AjaName = FAjaDeviceProvider::GetProviderName();
	const FName BlackmagicName = FBlackmagicDeviceProvider::GetProviderName();
	// WrongFormat has a Blackmagic card but no 1080p25 ports. AjaCard's outputs on ports 3 to 5
	// differ from its inputs on 1 and 2, and OneOutput has one input port and one output port.
	const FCase Cases[] = {
		{TEXT("NoCard"), 0, 0, BlackmagicName, {}, {}},
		{TEXT("WrongFormat"), 0, 1, BlackmagicName, {}, {}},
		{TEXT("AjaCard"), 1, 0, AjaName, {1, 2}, {3, 4, 5}},
		{TEXT("OneOutput"), 0, 1, BlackmagicName, {1}, {2}},
		{TEXT("TwoBlackmagicCards"), 0, 2, BlackmagicName, {1, 2, 3, 4, 1, 2, 3, 4}, {1, 2, 3, 4, 1, 2, 3, 4}},
		{TEXT("TwoAjaCards"), 2, 0, AjaName, {1, 2, 3, 4, 1, 2, 3, 4}, {1, 2, 3, 4, 1, 2, 3, 4}},
		{TEXT("BothVendors"), 1, 1, AjaName, {1, 2, 3, 4}, {1, 2, 3, 4}},
	};
	for (const FCase& Case : Cases)
	{
		FString Error;
		// Each load replaces the previous cards: after TwoBlackmagicCards, the TwoAjaCards case
		// expects no Blackmagic device. A failed load stops the test and prints the error text.
		ASSERT_TRUE(FStandInCaptureCards::Get().LoadDescription(Case.Description, Error)) << TCHAR_TO_UTF8(*Error);
		EXPECT_EQ(MediaTest::Provider(AjaName)->GetDevices().Num(), Case.AjaDevices) << TCHAR_TO_UTF8(Case.Description);
		EXPECT_EQ(MediaTest::Provider(BlackmagicName)->GetDevices().Num(), Case.BlackmagicDevices) << TCHAR_TO_UTF8(Case.Description);
		IMediaIOCoreDeviceProvider* Provider = MediaTest::Provider(Case.Provider);
		EXPECT_EQ(PortsIn(Provider->GetConfigurations(true, false), TEXT("1080p25")), Case.InputPorts1080p25) << TCHAR_TO_UTF8(Case.Description);
		EXPECT_EQ(OutputPortsIn(Provider->GetOutputConfigurations(), TEXT("1080p25")), Case.OutputPorts1080p25) << TCHAR_TO_UTF8(Case.Description);
		for (const FMediaIOConfiguration& Configuration : Provider->GetConfigurations())
		{
			// The expected quad transport depends on the vendor and is checked on every
			// configuration the provider lists, not only on the 1080p25 ones.
			const EMediaIOQuadLinkTransportType Expected = Case.Provider == AjaName ? EMediaIOQuadLinkTransportType::SquareDivision : EMediaIOQuadLinkTransportType::TwoSampleInterleave;
			EXPECT_EQ(Configuration.MediaConnection.QuadTransportType, Expected);
		}
	}
	// Two cards of one maker are told apart by their identifiers and names.
	FString Error;
	// The loop ended on BothVendors, so the two-card description is loaded again.
	ASSERT_TRUE(FStandInCaptureCards::Get().LoadDescription(TEXT("TwoBlackmagicCards"), Error));
	const TArray<FMediaIODevice> Devices = MediaTest::Provider(BlackmagicName)->GetDevices();
	ASSERT_EQ(Devices.Num(), 2);
	EXPECT_EQ(Devices[1].DeviceIdentifier, 2);
	EXPECT_EQ(Devices[1].DeviceName, FName(TEXT("Stand-in Quad SDI B")));
	// The second card is expected to offer two modes when GetModes is asked with true.
	EXPECT_EQ(MediaTest::Provider(BlackmagicName)->GetModes(Devices[1], true).Num(), 2);
	// A description that cannot be read leaves the cards as they were.
	EXPECT_FALSE(FStandInCaptureCards::Get().LoadDescription(TEXT("NoSuchDescription"), Error));
	// The error names the description's file, with the .json extension added.
	EXPECT_TRUE(Error.Contains(TEXT("NoSuchDescription.json': there is no such file"))) << TCHAR_TO_UTF8(*Error);
	// The two devices from TwoBlackmagicCards are still listed after the failed load.
	EXPECT_EQ(MediaTest::Provider(BlackmagicName)->GetDevices().Num(), 2);
}
