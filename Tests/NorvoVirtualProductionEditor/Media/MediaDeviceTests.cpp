/*
 * Checks how the capture device picks a card vendor, checks the card against the project's video
 * mode, maps each signal to an input or output configuration, and re-checks the card when the mode
 * changes. Each case loads a named set of capture cards, initializes a fresh device with a
 * 1920x1080 mode, and reads its validity, provider name, log lines and configuration lists.
 */
#include "CoreMinimal.h"
#include "LogCapture.h"
#include "Media/NorvoMediaDevice.h"
#include "Media/MediaTestSupport.h"
#include "StandInCaptureCards.h"
#include <gtest/gtest.h>

namespace
{
	// By default the mode is 25000/1000 fps, progressive, at 1920x1080. Callers vary only the
	// frame rate and the scan standard.
	FMediaIOMode ProjectMode(FFrameRate Rate = FFrameRate(25000, 1000), EMediaIOStandardType Standard = EMediaIOStandardType::Progressive)
	{
		FMediaIOMode Mode;
		Mode.FrameRate = Rate;
		Mode.Resolution = FIntPoint(1920, 1080);
		Mode.Standard = Standard;
		return Mode;
	}

	class MediaDeviceTest : public FNorvoMediaTest
	{
	};
}

TEST_F(MediaDeviceTest, TheDeviceTakesBlackmagicFirstAndChecksTheProjectsFormat)
{
	struct FCase
	{
		const TCHAR* Cards;
		bool bValid;
		const TCHAR* Provider;
		const TCHAR* ExpectedLog;
		const TCHAR* UnexpectedLog;
	};
	// Each row gives a card set, the expected validity and provider, one log line that must
	// appear, and optionally one line that must not appear.
	const FCase Cases[] = {
		{TEXT("Default"), true, TEXT("Blackmagic"), TEXT("Found Blackmagic video device(s)"), TEXT("Video card does not support")},
		{TEXT("BothVendors"), true, TEXT("Blackmagic"), TEXT("Found Blackmagic video device(s)"), TEXT("Found AJA video device(s)")},
		{TEXT("AjaCard"), true, TEXT("AJA"), TEXT("Found AJA video device(s)"), TEXT("Video card does not support")},
		{TEXT("WrongFormat"), false, TEXT("Blackmagic"), TEXT("Video card does not support the current Media Mode"), nullptr},
		{TEXT("TwoAjaCards"), false, TEXT("AJA"), TEXT("Currently only a single AJA card is supported by the plugin"), nullptr},
		{TEXT("NoCard"), false, TEXT("None"), TEXT("No video devices found"), nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Cards));
		// Cards are loaded before the log capture and the device are created, so the captured
		// lines come from the device's initialization.
		LoadCaptureCards(Case.Cards);
		FLogCapture Log;
		FNorvoMediaDevice Device;
		// The value returned by Initialize must agree with IsValid afterwards, for valid and
		// invalid rows alike.
		EXPECT_EQ(Device.Initialize(ProjectMode()), Case.bValid);
		EXPECT_EQ(Device.IsValid(), Case.bValid);
		// A provider is reported even when the device is invalid. With no card it is "None", and
		// with a wrong format it is still the vendor found.
		EXPECT_EQ(Device.GetProviderName().ToString(), Case.Provider);
		EXPECT_TRUE(Log.Contains(Case.ExpectedLog)) << TCHAR_TO_UTF8(*Log.Dump());
		// A null entry means the row checks no absent line.
		if (Case.UnexpectedLog)
		{
			EXPECT_FALSE(Log.Contains(Case.UnexpectedLog));
		}
		if (!Case.bValid)
		{
			// An unusable card offers nothing to configure assets with.
			EXPECT_FALSE(Device.GetInputConfiguration(ENorvoMediaIOSignal::Fill).IsValid());
			EXPECT_FALSE(Device.GetOutputConfiguration(ENorvoMediaIOSignal::Default).IsValid());
		}
	}
}

TEST_F(MediaDeviceTest, ConfigurationsFitTheModeAndEachSignalTakesItsEntry)
{
	FNorvoMediaDevice Device;
	ASSERT_TRUE(Device.Initialize(ProjectMode()));
	const TArray<FMediaIOConfiguration>& Inputs = Device.GetInputConfigurations();
	const TArray<FMediaIOOutputConfiguration>& Outputs = Device.GetOutputConfigurations();
	// At least two entries are needed so that index 1 and Num() - 2 below are in range.
	ASSERT_GE(Inputs.Num(), 2);
	ASSERT_GE(Outputs.Num(), 2);
	for (const FMediaIOConfiguration& Input : Inputs)
	{
		// Every input offered must match the mode the device was initialized with, and every input
		// is single-link.
		EXPECT_TRUE(Device.MatchesMode(Input.MediaMode));
		EXPECT_EQ(Input.MediaConnection.TransportType, EMediaIOTransportType::SingleLink);
	}
	for (const FMediaIOOutputConfiguration& Output : Outputs)
	{
		EXPECT_EQ(Output.OutputType, EMediaIOOutputType::FillOnly);
		EXPECT_EQ(Output.OutputReference, EMediaIOReferenceType::External);
	}
	// Inputs: Key the second, Fill and Default the first. Outputs: Fill the second-to-last, Key and Default the last.
	EXPECT_EQ(Device.GetInputConfiguration(ENorvoMediaIOSignal::Fill), Inputs[0]);
	EXPECT_EQ(Device.GetInputConfiguration(ENorvoMediaIOSignal::Default), Inputs[0]);
	EXPECT_EQ(Device.GetInputConfiguration(ENorvoMediaIOSignal::Key), Inputs[1]);
	// Fill takes the second-to-last output. With exactly two outputs, that is index 0 and Key
	// takes index 1.
	EXPECT_EQ(Device.GetOutputConfiguration(ENorvoMediaIOSignal::Fill), Outputs[Outputs.Num() - 2]);
	EXPECT_EQ(Device.GetOutputConfiguration(ENorvoMediaIOSignal::Key), Outputs.Last());
	EXPECT_EQ(Device.GetOutputConfiguration(ENorvoMediaIOSignal::Default), Outputs.Last());

	// The settings' 25000/1000 is the card's 25/1; 24 is not 23.98, nor interlaced progressive.
	EXPECT_TRUE(Device.MatchesMode(ProjectMode(FFrameRate(25, 1))));
	EXPECT_FALSE(Device.MatchesMode(ProjectMode(FFrameRate(24000, 1001))));
	EXPECT_FALSE(Device.MatchesMode(ProjectMode(FFrameRate(25, 1), EMediaIOStandardType::Interlaced)));

	// This card set has a single output entry and fewer than two inputs, so lookups that need a
	// second entry come back invalid.
	LoadCaptureCards(TEXT("OneOutput"));
	FNorvoMediaDevice OneOutput;
	ASSERT_TRUE(OneOutput.Initialize(ProjectMode()));
	ASSERT_EQ(OneOutput.GetOutputConfigurations().Num(), 1);
	EXPECT_TRUE(OneOutput.GetOutputConfiguration(ENorvoMediaIOSignal::Default).IsValid());
	EXPECT_TRUE(OneOutput.GetOutputConfiguration(ENorvoMediaIOSignal::Key).IsValid());
	EXPECT_FALSE(OneOutput.GetOutputConfiguration(ENorvoMediaIOSignal::Fill).IsValid()) << "no second-to-last entry";
	EXPECT_FALSE(OneOutput.GetInputConfiguration(ENorvoMediaIOSignal::Key).IsValid()) << "one input only";
}

TEST_F(MediaDeviceTest, AFormatChangeRechecksTheCardBothWays)
{
	FNorvoMediaDevice Device;
	ASSERT_TRUE(Device.Initialize(ProjectMode()));
	// This copies the list by value, so it keeps the contents from before the mode change.
	const TArray<FMediaIOConfiguration> Before = Device.GetInputConfigurations();

	// A format the card does not offer: the device is no longer ready, and its lists stay as they were.
	EXPECT_FALSE(Device.ChangeMode(ProjectMode(FFrameRate(48, 1))));
	EXPECT_FALSE(Device.IsValid());
	EXPECT_EQ(Device.GetInputConfigurations(), Before);

	// Back to one it offers: ready again, with that format's configurations.
	EXPECT_TRUE(Device.ChangeMode(ProjectMode(FFrameRate(50, 1))));
	EXPECT_TRUE(Device.IsValid());
	ASSERT_GT(Device.GetInputConfigurations().Num(), 0);
	// After a successful change, the lookups return configurations for the new rate: here 50/1,
	// not the original 25.
	EXPECT_EQ(Device.GetInputConfiguration(ENorvoMediaIOSignal::Fill).MediaMode.FrameRate, FFrameRate(50, 1));
}
