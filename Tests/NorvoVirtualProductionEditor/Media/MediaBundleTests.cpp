/*
 * Checks how the media IO bundle and its single elements (inputs, outputs and the custom time
 * step) create, find and lay out their media assets for a given camera. The fixture builds a
 * capture device in SetUp and releases it in TearDown, so every element in a test body is
 * initialized against a valid device. Each test spawns cameras, initializes a bundle or a
 * standalone element with the device and camera references, and then checks asset paths, asset
 * settings and validity. Other tests check which signals the bundle lays out, and how UpdateCamera
 * keeps or rebuilds its elements. Two helpers flatten the bundle's input and output lists into
 * signal arrays, so a whole layout is compared in one assertion.
 */
#include "CoreMinimal.h"
#include "AjaMediaSource.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "AssetToolsModule.h"
#include "BlackmagicMediaOutput.h"
#include "BlackmagicMediaSource.h"
#include "Cameras/NorvoCameraAR.h"
#include "Cameras/NorvoCameraPostKeyer.h"
#include "Cameras/NorvoCameraPreKeyerFill.h"
#include "Cameras/NorvoCameraPreKeyerKey.h"
#include "HAL/FileManager.h"
#include "LogCapture.h"
#include "Media/NorvoMediaDevice.h"
#include "Media/NorvoMediaIOBundle.h"
#include "MediaPlayer.h"
#include "Media/MediaTestSupport.h"
#include "MediaTexture.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "UObject/GarbageCollection.h"
#include <gtest/gtest.h>

namespace
{
	class MediaBundleTest : public FNorvoMediaTest
	{
	protected:
		void SetUp() override
		{
			// The base set-up runs before the device is made. A fatal ASSERT in SetUp makes gtest
			// skip the test body, so no test runs with a null device.
			FNorvoMediaTest::SetUp();
			Device = MakeProjectDevice();
			ASSERT_TRUE(Device.IsValid());
		}

		void TearDown() override
		{
			// The device is released while the base fixture's environment still exists, because
			// the base TearDown runs only after this.
			Device.Reset();
			FNorvoMediaTest::TearDown();
		}

		TSharedPtr<FNorvoMediaDevice> Device;
	};

	// Signals are added in index order, so a comparison with these arrays also checks order:
	// {Fill, Key} does not equal {Key, Fill}.
	TArray<ENorvoMediaIOSignal> InputSignals(const FNorvoMediaIOBundle& Bundle)
	{
		TArray<ENorvoMediaIOSignal> Signals;
		for (int32 Index = 0; Index < Bundle.GetNumInputs(); ++Index)
		{
			Signals.Add(Bundle.GetInput(Index)->GetSignal());
		}
		return Signals;
	}

	TArray<ENorvoMediaIOSignal> OutputSignals(const FNorvoMediaIOBundle& Bundle)
	{
		TArray<ENorvoMediaIOSignal> Signals;
		for (int32 Index = 0; Index < Bundle.GetNumOutputs(); ++Index)
		{
			Signals.Add(Bundle.GetOutput(Index)->GetSignal());
		}
		return Signals;
	}
}

TEST_F(MediaBundleTest, EachElementKeepsItsAssetsInItsFolderAndMakesThemOnce)
{
	ANorvoCameraPostKeyer* Camera = SpawnCamera<ANorvoCameraPostKeyer>(TEXT("PostKeyer"));
	ANorvoCameraPreKeyerKey* KeyCamera = SpawnCamera<ANorvoCameraPreKeyerKey>(TEXT("PreKeyerKey"));
	FNorvoMediaIOBundle Bundle;
	// A post-keyer camera with a key camera gives the bundle a Fill input and a Key input, which
	// the case table looks up below.
	ASSERT_TRUE(Bundle.Initialize(Device, FNorvoCameraRef(Camera), FNorvoCameraRef(KeyCamera)));

	struct FCase
	{
		const FNorvoMediaIOBase* Element;
		const TCHAR* Folder;
	};
	// This bundle lays out only a Default output, so the Key and Default outputs are built
	// standalone to reach their folders. The Key output takes the key camera.
	FNorvoMediaOutput Key;
	Key.Initialize(Device, FNorvoCameraRef(KeyCamera), ENorvoMediaIOSignal::Key, true);
	FNorvoMediaOutput DefaultOutput;
	DefaultOutput.Initialize(Device, FNorvoCameraRef(Camera), ENorvoMediaIOSignal::Default, true);
	// The custom time step is listed with the inputs and outputs, so it must keep the same folder
	// rule.
	const FCase Cases[] = {
		{Bundle.FindInput(ENorvoMediaIOSignal::Fill), TEXT("/Game/Norvo/Media/Input/Fill/")},
		{Bundle.FindInput(ENorvoMediaIOSignal::Key), TEXT("/Game/Norvo/Media/Input/Key/")},
		{&DefaultOutput, TEXT("/Game/Norvo/Media/Output/")},
		{&Key, TEXT("/Game/Norvo/Media/Output/Key/")},
		{&Bundle.GetCustomTimeStep(), TEXT("/Game/Norvo/Media/TimeStep/")},
	};
	for (const FCase& Case : Cases)
	{
		ASSERT_NE(Case.Element, nullptr);
		EXPECT_EQ(Case.Element->GetAssetFolder(), Case.Folder);
		// The folder is streamed as the failure message, so a failing row can be told apart from
		// the others.
		EXPECT_TRUE(Case.Element->IsValid()) << TCHAR_TO_UTF8(Case.Folder);
	}
	const FNorvoMediaInput* Fill = Bundle.FindInput(ENorvoMediaIOSignal::Fill);
	// Object paths take the form folder + asset name + "." + asset name. The Fill player is
	// therefore "Player.Player" under the Fill input folder.
	EXPECT_EQ(Fill->GetPlayer()->GetPathName(), TEXT("/Game/Norvo/Media/Input/Fill/Player.Player"));
	EXPECT_EQ(Fill->GetTexture()->GetPathName(), TEXT("/Game/Norvo/Media/Input/Fill/Texture.Texture"));
	EXPECT_EQ(Fill->GetSource()->GetPathName(), TEXT("/Game/Norvo/Media/Input/Fill/FillSource.FillSource"));
	EXPECT_EQ(Bundle.FindInput(ENorvoMediaIOSignal::Key)->GetSource()->GetPathName(), TEXT("/Game/Norvo/Media/Input/Key/KeySource.KeySource"));
	EXPECT_EQ(Key.GetMediaOutput()->GetPathName(), TEXT("/Game/Norvo/Media/Output/Key/KeyOutput.KeyOutput"));
	EXPECT_EQ(DefaultOutput.GetMediaOutput()->GetPathName(), TEXT("/Game/Norvo/Media/Output/Output.Output"));
	// The source's .uasset file exists on disk right after Initialize, so an element saves each
	// asset it creates without waiting for a later save.
	EXPECT_TRUE(IFileManager::Get().FileExists(*FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Norvo/Media/Input/Fill/FillSource.uasset")))) << "saved at once";

	// Made for this camera: the Fill input is sRGB and a frame late (1 frame at 25 fps), the Key input is neither.
	const UBlackmagicMediaSource* FillSource = Cast<UBlackmagicMediaSource>(Fill->GetSource());
	ASSERT_NE(FillSource, nullptr);
	EXPECT_TRUE(FillSource->bIsSRGBInput);
	EXPECT_EQ(FillSource->FrameDelay, 1);
	// Expressed as time, the frame delay is 1/25 s = 0.04 s.
	EXPECT_DOUBLE_EQ(FillSource->TimeDelay, 0.04);
	EXPECT_EQ(FillSource->TimecodeFormat, EMediaIOTimecodeFormat::VITC);
	EXPECT_TRUE(FillSource->bUseTimeSynchronization);
	// Each source carries the device's configuration for its own signal: Fill gets the Fill entry
	// and Key gets the Key entry.
	EXPECT_EQ(FillSource->MediaConfiguration, Device->GetInputConfiguration(ENorvoMediaIOSignal::Fill));
	EXPECT_EQ(Cast<UBlackmagicMediaSource>(Bundle.FindInput(ENorvoMediaIOSignal::Key)->GetSource())->MediaConfiguration, Device->GetInputConfiguration(ENorvoMediaIOSignal::Key));
	// The texture is bound to the same player the input exposes, so both show one stream.
	EXPECT_EQ(Fill->GetTexture()->GetMediaPlayer(), Fill->GetPlayer());
	// With PIE handling off, the player is not stopped when a play-in-editor session starts or
	// ends.
	EXPECT_FALSE(Fill->GetPlayer()->AffectedByPIEHandling);

	// A second element finds what the first made and changes nothing in it.
	Cast<UBlackmagicMediaSource>(Fill->GetSource())->FrameDelay = 7;
	// The earlier FrameDelay edit acts as a marker: if the second Initialize remade or
	// reconfigured the source, the delay would return to 1. The log is captured only from here, so
	// any "Created asset" line would come from the second element.
	FLogCapture Log;
	FNorvoMediaInput Again;
	ASSERT_TRUE(Again.Initialize(Device, FNorvoCameraRef(Camera), ENorvoMediaIOSignal::Fill, true));
	// The pointers being equal shows the existing source was found and loaded, not created again.
	EXPECT_EQ(Again.GetSource(), Fill->GetSource());
	EXPECT_EQ(Cast<UBlackmagicMediaSource>(Again.GetSource())->FrameDelay, 7);
	EXPECT_FALSE(Log.Contains(TEXT("Created asset")));
}

TEST_F(MediaBundleTest, AnAssetOfAnotherClassLeavesTheElementWithoutItAndNothingIsMadeInItsPlace)
{
	IAssetTools& AssetTools = FModuleManager::LoadModuleChecked<FAssetToolsModule>(TEXT("AssetTools")).Get();
	// A source of another vendor's class is created at the exact path the Fill input uses, before
	// the input exists.
	ASSERT_NE(AssetTools.CreateAsset(TEXT("FillSource"), TEXT("/Game/Norvo/Media/Input/Fill"), UAjaMediaSource::StaticClass(), nullptr), nullptr);
	ANorvoCameraAR* Camera = SpawnCamera<ANorvoCameraAR>(TEXT("AR"));
	FNorvoMediaInput Input;
	Input.Initialize(Device, FNorvoCameraRef(Camera), ENorvoMediaIOSignal::Fill, false);
	// Finding an asset of the wrong class leaves the element invalid, and that asset is not
	// adopted as the source.
	EXPECT_FALSE(Input.IsValid());
	EXPECT_EQ(Input.GetSource(), nullptr);
	EXPECT_NE(Input.GetPlayer(), nullptr) << "the other assets are still made";
	// With no source, the format string and the description both fall back to the same "Invalid
	// config" text.
	EXPECT_EQ(Input.GetFormatString(), TEXT("Invalid config"));
	EXPECT_EQ(Input.GetDescription(), TEXT("Invalid config"));
	FLogCapture Log;
	EXPECT_FALSE(Input.Start());
	// Start returns false before any player is asked to open media, which the missing open-failure
	// log line confirms.
	EXPECT_FALSE(Log.Contains(TEXT("The media failed to open"))) << "an input without its assets is not started at all";
	// The foreign asset is still loaded at its path, so the element neither replaced nor deleted
	// it.
	EXPECT_TRUE(Cast<UAjaMediaSource>(StaticFindObject(UObject::StaticClass(), nullptr, TEXT("/Game/Norvo/Media/Input/Fill/FillSource.FillSource"))) != nullptr);
}

TEST_F(MediaBundleTest, TheCameraDecidesTheLayoutAndACameraWithOtherCountsRebuildsIt)
{
	ANorvoCameraAR* AR = SpawnCamera<ANorvoCameraAR>(TEXT("AR"));
	ANorvoCameraPostKeyer* PostKeyer = SpawnCamera<ANorvoCameraPostKeyer>(TEXT("PostKeyer"));
	ANorvoCameraPreKeyerFill* PreKeyerFill = SpawnCamera<ANorvoCameraPreKeyerFill>(TEXT("PreKeyerFill"));
	ANorvoCameraPreKeyerKey* PreKeyerKey = SpawnCamera<ANorvoCameraPreKeyerKey>(TEXT("PreKeyerKey"));
	FNorvoMediaIOBundle Bundle;
	// An AR camera with no key camera gets one Default input and one Default output.
	ASSERT_TRUE(Bundle.Initialize(Device, FNorvoCameraRef(AR), nullptr));
	EXPECT_EQ(InputSignals(Bundle), TArray<ENorvoMediaIOSignal>({ENorvoMediaIOSignal::Default}));
	EXPECT_EQ(OutputSignals(Bundle), TArray<ENorvoMediaIOSignal>({ENorvoMediaIOSignal::Default}));
	// A Fill lookup returns the Default input when there is no Fill element.
	EXPECT_EQ(Bundle.FindInput(ENorvoMediaIOSignal::Fill), Bundle.FindInput(ENorvoMediaIOSignal::Default)) << "Fill and Default stand for each other";
	EXPECT_EQ(Bundle.FindInput(ENorvoMediaIOSignal::Key), nullptr);
	// The address is kept so a later check can show the element was reused, not rebuilt.
	const FNorvoMediaInput* FirstInput = Bundle.GetInput(0);

	// Same counts: the elements stay and only take the new camera.
	ANorvoCameraAR* OtherAR = SpawnCamera<ANorvoCameraAR>(TEXT("OtherAR"));
	// UpdateCamera returns false when the input and output counts are unchanged. It then only
	// passes the new camera to the existing elements.
	EXPECT_FALSE(Bundle.UpdateCamera(FNorvoCameraRef(OtherAR), nullptr));
	EXPECT_EQ(Bundle.GetInput(0), FirstInput);
	EXPECT_EQ(Bundle.FindOutput(ENorvoMediaIOSignal::Default)->GetCamera().GetObject(), OtherAR);

	// Two inputs wanted: Fill and Key inputs replace the Default one.
	FLogCapture Log;
	// A return of true means the layout was rebuilt. The post-keyer wants two inputs, and the
	// single output stays Default.
	EXPECT_TRUE(Bundle.UpdateCamera(FNorvoCameraRef(PostKeyer), nullptr));
	EXPECT_EQ(InputSignals(Bundle), TArray<ENorvoMediaIOSignal>({ENorvoMediaIOSignal::Fill, ENorvoMediaIOSignal::Key}));
	EXPECT_EQ(OutputSignals(Bundle), TArray<ENorvoMediaIOSignal>({ENorvoMediaIOSignal::Default}));
	EXPECT_TRUE(Bundle.IsValid());
	// Opening can take frames, so a player still preparing counts as started.
	EXPECT_TRUE(Bundle.FindInput(ENorvoMediaIOSignal::Fill)->IsPlaying() || Bundle.FindInput(ENorvoMediaIOSignal::Fill)->GetPlayer()->IsPreparing()) << "the new elements start at once";

	// A pre-keyer camera without its key camera: one output of the two, so not valid ...
	EXPECT_TRUE(Bundle.UpdateCamera(FNorvoCameraRef(PreKeyerFill), nullptr));
	// A pre-keyer fill camera wants no inputs. With no key camera, only its Fill output is built,
	// so the bundle reports itself invalid.
	EXPECT_EQ(Bundle.GetNumInputs(), 0);
	EXPECT_EQ(OutputSignals(Bundle), TArray<ENorvoMediaIOSignal>({ENorvoMediaIOSignal::Fill}));
	EXPECT_FALSE(Bundle.IsValid());
	// ... until the key camera arrives: the Key output is built for it.
	EXPECT_TRUE(Bundle.UpdateCamera(FNorvoCameraRef(PreKeyerFill), FNorvoCameraRef(PreKeyerKey)));
	// Calling again with the same fill camera but now a key camera rebuilds the bundle, because
	// the output count goes from 1 to 2.
	EXPECT_EQ(OutputSignals(Bundle), TArray<ENorvoMediaIOSignal>({ENorvoMediaIOSignal::Fill, ENorvoMediaIOSignal::Key}));
	EXPECT_EQ(Bundle.FindOutput(ENorvoMediaIOSignal::Key)->GetCamera().GetObject(), PreKeyerKey);
	EXPECT_TRUE(Bundle.IsValid());

	// The elements stay where they are for the collector whatever the arrays do.
	const FNorvoMediaOutput* FillOutput = Bundle.FindOutput(ENorvoMediaIOSignal::Fill);
	// RF_NoFlags keeps no object by flag, so the media output survives only if something still
	// references it.
	CollectGarbage(RF_NoFlags);
	EXPECT_EQ(Bundle.FindOutput(ENorvoMediaIOSignal::Fill), FillOutput);
	EXPECT_TRUE(IsValid(FillOutput->GetMediaOutput()));
}

TEST_F(MediaBundleTest, AnInvalidCameraOrNoDeviceBuildsNothing)
{
	FNorvoMediaIOBundle Bundle;
	FLogCapture Log;
	// A null camera is rejected with a logged error.
	EXPECT_FALSE(Bundle.Initialize(Device, nullptr, nullptr));
	EXPECT_TRUE(Log.Contains(TEXT("Tried to initialise norvo IO bundle with invalid camera")));
	// A null device is also rejected, even with a valid camera. Neither call leaves any element
	// behind.
	EXPECT_FALSE(Bundle.Initialize(nullptr, FNorvoCameraRef(SpawnCamera<ANorvoCameraAR>(TEXT("AR"))), nullptr));
	EXPECT_EQ(Bundle.GetNumInputs(), 0);
	EXPECT_EQ(Bundle.GetNumOutputs(), 0);
	// On an empty bundle these calls must simply return. No assertion follows them.
	Bundle.RestartAll();
	Bundle.StopOutputs();
}
