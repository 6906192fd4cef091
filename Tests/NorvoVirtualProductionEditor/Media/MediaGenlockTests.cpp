/*
 * Checks the bundle's genlock custom time step on AJA cards. One test checks which card connection
 * it is given, based on the reference-in flag and on which outputs the camera's elements take. The
 * other checks which engine time step is restored when the genlock gives its own back. The fixture
 * loads the "AjaCard" set in every test. It clears the engine's custom time step in TearDown, so
 * one test's time step never carries into the next. The first test also writes a one-card
 * description to a temporary folder and loads it by path, to reach a card with no spare output.
 */
#include "CoreMinimal.h"
#include "AjaCustomTimeStep.h"
#include "BlackmagicCustomTimeStep.h"
#include "Cameras/NorvoCameraAR.h"
#include "Cameras/NorvoCameraPreKeyerFill.h"
#include "Cameras/NorvoCameraPreKeyerKey.h"
#include "Cameras/NorvoCameraRecord.h"
#include "Engine/Engine.h"
#include "LogCapture.h"
#include "Media/MediaTestSupport.h"
#include "Media/NorvoMediaCustomTimeStep.h"
#include "Media/NorvoMediaDevice.h"
#include "Media/NorvoMediaIOBundle.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "TestTempDirectory.h"
#include <gtest/gtest.h>

namespace
{
	/** One AJA card with one input and one output connector: an output in use leaves none for the reference. */
	const TCHAR* const OneOutputAjaCard = TEXT(R"({ "Cards": [ { "Vendor": "AJA", "Name": "Small AJA Card",
		"Connectors": [ { "Port": 1, "Output": false }, { "Port": 2, "Input": false } ],
		"Modes": [ "1080p25" ], "Genlock": { "ReferenceSignal": true, "LockFrames": 2 } } ] })");

	class MediaGenlockTest : public FNorvoMediaTest
	{
	protected:
		// Every test here runs on AJA cards. The genlock assertions cast to the AJA time step
		// class.
		FString GetCaptureCards() const override { return TEXT("AjaCard"); }

		void TearDown() override
		{
			// The engine's time step is cleared before the base teardown, so no time step owned by
			// a test's elements stays installed.
			GEngine->SetCustomTimeStep(nullptr);
			FNorvoMediaTest::TearDown();
		}

		/** The card port a genlock configuration listens on. */
		static int32 PortOf(const FMediaIOConfiguration& Configuration) { return Configuration.MediaConnection.PortIdentifier; }
	};
}

TEST_F(MediaGenlockTest, TheGenlockFollowsTheInputOrAnOutputConnectionNoOutputUses)
{
	FTestTempDirectory Folder;
	// The card description is written as a file, and LoadCaptureCards then takes this path in
	// place of a set name.
	const FString SmallCard = FPaths::Combine(UTF8_TO_TCHAR(Folder.Path().c_str()), TEXT("SmallAjaCard.json"));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(OneOutputAjaCard), *SmallCard));
	ANorvoCameraAR* AR = SpawnCamera<ANorvoCameraAR>(TEXT("AR"));
	ANorvoCameraPreKeyerFill* Fill = SpawnCamera<ANorvoCameraPreKeyerFill>(TEXT("PreKeyerFill"));
	ANorvoCameraPreKeyerKey* Key = SpawnCamera<ANorvoCameraPreKeyerKey>(TEXT("PreKeyerKey"));
	ANorvoCameraRecord* Record = SpawnCamera<ANorvoCameraRecord>(TEXT("Record"));
	// This error is logged when reference-in is on and every output connector is taken.
	const TCHAR* const NoFreeOutput = TEXT("CustomTimeStep has reference in checked so search for an output not in use but could not find one");

	struct FCase
	{
		const char* What;
		FString Cards;
		AActor* Camera;
		AActor* KeyCamera;
		bool bReferenceIn;
		/** The port the genlock is given, or 0 when it is not given one and the engine runs without it. */
		int32 Port;
	};
	// The AJA card has inputs on ports 1 and 2, outputs on 3, 4 and 5; a single output sends on the last connection,
	// fill and key on the last two.
	const FCase Cases[] = {
		{"no reference in: the camera's input", TEXT("AjaCard"), AR, nullptr, false, 1},
		{"reference in, one output on port 5: the first free output", TEXT("AjaCard"), AR, nullptr, true, 3},
		{"reference in, fill and key on ports 4 and 5", TEXT("AjaCard"), Fill, Key, true, 3},
		{"reference in, a camera without outputs: the device's own output", TEXT("AjaCard"), Record, nullptr, true, 5},
		{"reference in, the only output in use", SmallCard, AR, nullptr, true, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		// Each row loads its own cards and makes a new device, so that row's connectors decide the
		// port.
		ASSERT_NO_FATAL_FAILURE(LoadCaptureCards(Case.Cards));
		const TSharedPtr<FNorvoMediaDevice> Device = MakeProjectDevice();
		ASSERT_TRUE(Device.IsValid());
		FNorvoMediaIOBundle Bundle;
		// The return value is ignored. The genlock is built either way and is the only thing
		// checked.
		Bundle.Initialize(Device, FNorvoCameraRef(Case.Camera), FNorvoCameraRef(Case.KeyCamera));
		UAjaCustomTimeStep* TimeStep = Cast<UAjaCustomTimeStep>(Bundle.GetCustomTimeStep().GetTimeStepAsset());
		ASSERT_NE(TimeStep, nullptr);
		// The configuration is wiped so that the port seen afterwards comes from
		// RestartCustomTimeStep alone, not from Initialize.
		TimeStep->bUseReferenceIn = Case.bReferenceIn;
		TimeStep->MediaConfiguration = FMediaIOConfiguration();

		FLogCapture Log;
		// Restarting chooses the connection from bUseReferenceIn and the bundle's outputs, then
		// installs the time step in the engine when a port is found.
		Bundle.RestartCustomTimeStep();
		// The next case's elements are made afresh for its card, as the video controller's recreation does.
		Bundle.Destroy();
		// The no-free-output error appears exactly once in the port-0 row and never in the others.
		EXPECT_EQ(Log.Count(NoFreeOutput, TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Error), Case.Port == 0 ? 1 : 0);
		if (Case.Port == 0)
		{
			// With no port, the engine ends with no custom time step, and the configuration stays
			// the invalid one set above.
			EXPECT_EQ(GEngine->GetCustomTimeStep(), nullptr) << "taken back, and nothing handed over";
			EXPECT_FALSE(TimeStep->MediaConfiguration.IsValid());
			continue;
		}
		// The engine still runs the genlock's asset after Bundle.Destroy, so destroying the bundle
		// does not take the time step back.
		EXPECT_EQ(GEngine->GetCustomTimeStep(), TimeStep);
		EXPECT_EQ(PortOf(TimeStep->MediaConfiguration), Case.Port);
		EXPECT_EQ(TimeStep->MediaConfiguration.MediaConnection.Device.DeviceName, FName(TEXT("Stand-in AJA Card")));
	}
}

TEST_F(MediaGenlockTest, TheEngineGetsBackTheTimeStepItHadUnlessAnotherTookItsPlace)
{
	const TSharedPtr<FNorvoMediaDevice> Device = MakeProjectDevice();
	ASSERT_TRUE(Device.IsValid());
	FNorvoMediaCustomTimeStep Genlock;
	// The genlock is initialized on its own, without a bundle, so only its hand-over logic is
	// involved.
	ASSERT_TRUE(Genlock.Initialize(Device, FNorvoCameraRef(SpawnCamera<ANorvoCameraAR>(TEXT("AR")))));
	UEngineCustomTimeStep* const Own = Genlock.GetTimeStepAsset();
	// The device's Default input gives the other time steps a working connection. The broken one
	// gets an empty configuration instead.
	const FMediaIOConfiguration Input = Device->GetInputConfiguration(ENorvoMediaIOSignal::Default);
	auto MakeOther = [](const TCHAR* Name, const FMediaIOConfiguration& Configuration)
	{
		UAjaCustomTimeStep* Other = NewObject<UAjaCustomTimeStep>(GetTransientPackage(), Name);
		Other->MediaConfiguration = Configuration;
		return Other;
	};
	UEngineCustomTimeStep* const Studio = MakeOther(TEXT("StudioTimeStep"), Input);
	UEngineCustomTimeStep* const Stranger = MakeOther(TEXT("StrangerTimeStep"), Input);
	// One whose card connection does not exist: it cannot start again.
	UEngineCustomTimeStep* const Broken = MakeOther(TEXT("BrokenTimeStep"), FMediaIOConfiguration());

	struct FStep
	{
		const char* What;
		/** What the engine runs on before the genlock takes over (nothing to hand over when the genlock is not applied). */
		UEngineCustomTimeStep* Before;
		bool bHandOver;
		/** Installed by someone else while the genlock runs. */
		UEngineCustomTimeStep* Intruder;
		UEngineCustomTimeStep* After;
		const TCHAR* Warning;
	};
	const FStep Steps[] = {
		{"before any hand-over the give-back clears the engine's time step", Studio, false, nullptr, nullptr, nullptr},
		{"after a hand-over: the one before", Studio, true, nullptr, Studio, nullptr},
		{"after a hand-over from none: none", nullptr, true, nullptr, nullptr, nullptr},
		{"another took over meanwhile: it stays", Studio, true, Stranger, Stranger, TEXT("Could not set the previous Custom Time Step 'StudioTimeStep'.")},
		{"another took over a genlock that had none before", nullptr, true, Stranger, Stranger, TEXT("Could not set the previous Custom Time Step.")},
		{"the one before cannot start again", Broken, true, nullptr, Broken, TEXT("The Custom Time Step 'BrokenTimeStep' could not be initialized.")},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.What);
		// Each step sets its own starting time step, because the previous step's give-back may
		// leave any of the others installed.
		GEngine->SetCustomTimeStep(Step.Before);
		if (Step.bHandOver)
		{
			// ApplyConfiguration installs the genlock's own time step and takes over whatever the
			// engine ran before.
			ASSERT_TRUE(Genlock.ApplyConfiguration(Input));
			ASSERT_EQ(GEngine->GetCustomTimeStep(), Own);
		}
		if (Step.Intruder)
		{
			// The intruder replaces the genlock's time step behind its back, as another user of
			// the engine would.
			GEngine->SetCustomTimeStep(Step.Intruder);
		}
		FLogCapture Log;
		// Per the table: before any hand-over, the engine ends with none. After one, the earlier
		// time step comes back unless another took the genlock's place, which then stays with a
		// warning. An earlier one that fails to initialize is still set, with a warning.
		Genlock.ResetCustomTimeStep();
		EXPECT_EQ(GEngine->GetCustomTimeStep(), Step.After);
		// Exactly one warning is expected in warning steps and none in the others, so a duplicate
		// warning also fails.
		EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Warning, TEXT("LogNorvoVirtualProductionEditor")), Step.Warning ? 1 : 0) << TCHAR_TO_UTF8(*Log.Dump());
		if (Step.Warning)
		{
			EXPECT_TRUE(Log.Contains(Step.Warning, TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Warning));
		}
	}
}
