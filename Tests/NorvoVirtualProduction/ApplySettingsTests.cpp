/*
 * Tests ApplySettings of the virtual production module. The call pushes the mutable default
 * settings into the engine: fixed frame rate, timecode rate and current frame time, a custom depth
 * command, the recorder manager, server broadcast addresses, switcher and keyer addresses, and
 * renderer config. Each test edits Settings and engine globals, calls ApplySettings, then reads
 * back GEngine, FApp, the server's address list or the captured log. Refused values are logged and
 * the previous good value is kept. Listeners of OnTessalySettingsChanged run before anything is
 * applied and see only accepted settings.
 */
#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "EngineTestHelpers.h"
#include "INorvoVirtualProduction.h"
#include "LogCapture.h"
#include "Misc/App.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoTestProject.h"
#include "NorvoVirtualProductionModule.h"
#include "NorvoVirtualProductionServer.h"
#include "NorvoVirtualProductionSettings.h"
#include <gtest/gtest.h>

namespace
{
	class ApplySettings : public FNorvoEngineTest
	{
	protected:
		// ApplySettings reads the class default object, so edits made through this pointer feed
		// the next call directly.
		UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();

		INorvoVirtualProduction& Runtime() { return INorvoVirtualProduction::Get(); }
	};
}

TEST_F(ApplySettings, NormalModeLocksTheFrameRateAndTimecode)
{
	Settings->bArtistMode = false;
	// 50000/1000 is 50 fps written with a scale: FixedFrameRate becomes 50.0, while
	// DefaultTimecodeFrameRate keeps the exact ratio.
	Settings->FrameRate = FFrameRate(50000, 1000);
	GEngine->bUseFixedFrameRate = false;
	GEngine->bSmoothFrameRate = true;
	// Timecode 01:00:00:10 at 50 fps, to see it re-expressed at the newly applied rate.
	FApp::SetCurrentFrameTime(FQualifiedFrameTime(FTimecode(1, 0, 0, 10, false), FFrameRate(50, 1)));

	ASSERT_TRUE(Runtime().ApplySettings());

	EXPECT_TRUE(GEngine->bUseFixedFrameRate);
	EXPECT_FALSE(GEngine->bSmoothFrameRate);
	EXPECT_FLOAT_EQ(GEngine->FixedFrameRate, 50.0f);
	EXPECT_EQ(GEngine->DefaultTimecodeFrameRate, FFrameRate(50000, 1000));
	EXPECT_TRUE(GEngine->TimecodeProviderClassName.IsNull());
	const TOptional<FQualifiedFrameTime> FrameTime = FApp::GetCurrentFrameTime();
	ASSERT_TRUE(FrameTime.IsSet());
	EXPECT_EQ(FrameTime->Rate, FFrameRate(50000, 1000));
	// One hour at 50 fps is 3600 * 50 = 180000 frames, plus 10, giving frame 180010.
	EXPECT_EQ(FrameTime->Time.GetFrame().Value, 3600 * 50 + 10);
	// The custom depth command is issued here in normal mode and, in the next test, in artist mode
	// too.
	EXPECT_TRUE(GEngine->GetExecutedCommands().Contains(TEXT("r.CustomDepth 3")));
	EXPECT_NE(Runtime().ApiRecorderManager, nullptr);
}

TEST_F(ApplySettings, ArtistModeLeavesFrameRateAndTimecodeAlone)
{
	Settings->bArtistMode = true;
	Settings->FrameRate = FFrameRate(24, 1);
	GEngine->bUseFixedFrameRate = true;
	GEngine->FixedFrameRate = 25.0f;
	GEngine->DefaultTimecodeFrameRate = FFrameRate(25, 1);
	FApp::InvalidateCurrentFrameTime();

	ASSERT_TRUE(Runtime().ApplySettings());

	// Artist mode turns fixed frame rate off but keeps the earlier 25 for both rates instead of
	// the settings' 24.
	EXPECT_FALSE(GEngine->bUseFixedFrameRate);
	EXPECT_FLOAT_EQ(GEngine->FixedFrameRate, 25.0f);
	EXPECT_EQ(GEngine->DefaultTimecodeFrameRate, FFrameRate(25, 1));
	// The frame time invalidated above stays unset.
	EXPECT_FALSE(FApp::GetCurrentFrameTime().IsSet());
	// Everything after the frame rate still applies.
	EXPECT_TRUE(GEngine->GetExecutedCommands().Contains(TEXT("r.CustomDepth 3")));
	EXPECT_NE(Runtime().ApiRecorderManager, nullptr);
}

TEST_F(ApplySettings, DropFrameWithTimecodeSyncWarnsAndStillApplies)
{
	struct FCase
	{
		FFrameRate Rate;
		bool bTimecodeSync;
		bool bWarns;
	};
	// Only 30000/1001 with timecode sync warns; the same rate without sync, or 30/1 with it, stays
	// quiet, and every case still sets the timecode rate.
	const FCase Cases[] = {
		{FFrameRate(30000, 1001), true, true},
		{FFrameRate(30000, 1001), false, false},
		{FFrameRate(30, 1), true, false},
	};
	for (const FCase& Case : Cases)
	{
		// A fresh capture in each pass, so each case's warnings are judged alone.
		FLogCapture Log;
		Settings->bArtistMode = false;
		Settings->FrameRate = Case.Rate;
		Settings->bHasTimecodeSync = Case.bTimecodeSync;
		ASSERT_TRUE(Runtime().ApplySettings());
		EXPECT_EQ(Log.Contains(TEXT("Drop-frame rates are not yet supported for Timecode Synchronization"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Warning), Case.bWarns);
		EXPECT_EQ(GEngine->DefaultTimecodeFrameRate, Case.Rate);
	}
}

TEST_F(ApplySettings, BroadcastAddressesAreParsedWithoutRepeats)
{
	Settings->OtherMultiEngineIps = {TEXT("10.0.0.2"), TEXT("not an address"), TEXT("10.0.0.2")};
	Settings->PreviewEngineIpAddress = TEXT("10.0.0.3");
	ASSERT_TRUE(Runtime().ApplySettings());

	const TArray<FIPv4Address> Ips = FNorvoVirtualProductionServer::Get().GetIps();
	ASSERT_EQ(Ips.Num(), 2);
	EXPECT_EQ(Ips[0].ToString(), TEXT("10.0.0.2"));
	EXPECT_EQ(Ips[1].ToString(), TEXT("10.0.0.3"));
}

TEST_F(ApplySettings, AddressesOutOfRangeAreRefusedByNameNeverWrappedIntoAnotherMachines)
{
	// 383.0.0.1 once became the trusted 127.0.0.1, and 300.0.0.1 became 44.0.0.1.
	Settings->OtherMultiEngineIps = {TEXT("10.0.0.2"), TEXT("383.0.0.1"), TEXT(""), TEXT("10.0.0.2")};
	Settings->PreviewEngineIpAddress = TEXT("300.0.0.1");
	FLogCapture Log;
	ASSERT_TRUE(Runtime().ApplySettings());

	const TArray<FIPv4Address> Ips = FNorvoVirtualProductionServer::Get().GetIps();
	ASSERT_EQ(Ips.Num(), 1);
	EXPECT_EQ(Ips[0].ToString(), TEXT("10.0.0.2"));
	const TCHAR* Warnings[] = {
		TEXT("OtherMultiEngineIps[1] '383.0.0.1' is not an IPv4 address (four numbers from 0 to 255): ignored"),
		TEXT("OtherMultiEngineIps[2] '' is not an IPv4 address (four numbers from 0 to 255): ignored"),
		TEXT("PreviewEngineIpAddress '300.0.0.1' is not an IPv4 address (four numbers from 0 to 255): ignored"),
	};
	for (const TCHAR* Warning : Warnings)
	{
		EXPECT_TRUE(Log.Contains(Warning, TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Warning)) << TCHAR_TO_UTF8(Warning) << "\n" << TCHAR_TO_UTF8(*Log.Dump());
	}
	EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Warning, TEXT("LogNorvoVirtualProduction")), 3) << TCHAR_TO_UTF8(*Log.Dump());

	// An empty preview address is no entry at all.
	FLogCapture Quiet;
	Settings->OtherMultiEngineIps.Reset();
	Settings->PreviewEngineIpAddress.Reset();
	ASSERT_TRUE(Runtime().ApplySettings());
	EXPECT_EQ(Quiet.CountAtVerbosity(ELogVerbosity::Warning, TEXT("LogNorvoVirtualProduction")), 0) << TCHAR_TO_UTF8(*Quiet.Dump());
	EXPECT_EQ(FNorvoVirtualProductionServer::Get().GetIps().Num(), 0);
}

TEST_F(ApplySettings, AFrameRateTheEngineCannotRunIsRefusedAndTheLastGoodOneKept)
{
	Settings->bArtistMode = false;
	Settings->FrameRate = FFrameRate(50, 1);
	// Sets 50 fps as the last good rate, which every refused case below must keep.
	ASSERT_TRUE(Runtime().ApplySettings());
	ASSERT_FLOAT_EQ(GEngine->FixedFrameRate, 50.0f);

	struct FCase
	{
		FFrameRate Rate;
		const TCHAR* Error;
	};
	// A zero denominator spun the host; a tiny rate made a frame last for days.
	const FCase Cases[] = {
		{FFrameRate(25, 0), TEXT("Frame rate 25/0 is not one the engine can run (1 to 1000 frames a second): keeping 50 fps")},
		{FFrameRate(0, 0), TEXT("Frame rate 0/0 is not one the engine can run")},
		{FFrameRate(1, 1000000), TEXT("Frame rate 1/1000000 is not one the engine can run")},
		{FFrameRate(-25, 1), TEXT("Frame rate -25/1 is not one the engine can run")},
		{FFrameRate(25, -1), TEXT("Frame rate 25/-1 is not one the engine can run")},
		{FFrameRate(1000001, 1), TEXT("Frame rate 1000001/1 is not one the engine can run")},
	};
	// Each rate is outside 1 to 1000 frames a second or has a zero or negative part: 1/1000000 is
	// a millionth of a frame a second, and 1000001/1 is past 1000.
	for (const FCase& Case : Cases)
	{
		FLogCapture Log;
		FFrameRate SeenByListener;
		// The listener records Settings->FrameRate at the moment it runs, which shows the refused
		// value is already reset by then.
		const FDelegateHandle Listener = Runtime().OnTessalySettingsChanged().AddLambda([this, &SeenByListener]() { SeenByListener = Settings->FrameRate; });
		Settings->FrameRate = Case.Rate;
		// A refused rate is only logged; ApplySettings still returns true.
		EXPECT_TRUE(Runtime().ApplySettings());
		Runtime().OnTessalySettingsChanged().Remove(Listener);

		EXPECT_TRUE(Log.Contains(Case.Error, TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error)) << TCHAR_TO_UTF8(*Log.Dump());
		// The settings object itself is put back to 50/1, not just the engine.
		EXPECT_EQ(Settings->FrameRate, FFrameRate(50, 1)) << TCHAR_TO_UTF8(Case.Error);
		EXPECT_EQ(SeenByListener, FFrameRate(50, 1)) << "listeners never see the refused rate";
		EXPECT_FLOAT_EQ(GEngine->FixedFrameRate, 50.0f);
		EXPECT_EQ(GEngine->DefaultTimecodeFrameRate, FFrameRate(50, 1));
	}

	// The ends of the range run.
	for (const FFrameRate& Rate : {FFrameRate(1, 1), FFrameRate(1000, 1)})
	{
		Settings->FrameRate = Rate;
		ASSERT_TRUE(Runtime().ApplySettings());
		EXPECT_EQ(Settings->FrameRate, Rate);
		// AsDecimal gives exactly 1 and 1000 for the two ends, and both are accepted.
		EXPECT_FLOAT_EQ(GEngine->FixedFrameRate, (float)Rate.AsDecimal());
	}
}

TEST_F(ApplySettings, SwitcherAndKeyerAreHandedOverFromTheSecondCallOn)
{
	Settings->bHasSwitcher = true;
	Settings->bHasKeyer = true;
	// The camera manager starts with addresses set on it directly, before any settings are
	// applied.
	UNorvoMultiCameraManager* Cameras = UNorvoMultiCameraManager::Get();
	Cameras->SetSwitcherIpAddress(TEXT("10.1.0.1"));
	Cameras->SetKeyerIpAddress(TEXT("10.2.0.1"));
	ASSERT_EQ(Cameras->GetSwitcherAddress().ToString(), TEXT("10.1.0.1"));

	// The engine's first frames may have applied the settings already: a module object of its own starts afresh.
	FNorvoVirtualProduction Module;
	Settings->SwitcherIpAddress = TEXT("10.1.0.2");
	Settings->KeyerIpAddress = TEXT("10.2.0.2");
	ASSERT_TRUE(Module.ApplySettings());
	EXPECT_EQ(Cameras->GetSwitcherAddress().ToString(), TEXT("10.1.0.1")) << "the first application hands nothing over";
	EXPECT_EQ(Cameras->GetKeyerAddress().ToString(), TEXT("10.2.0.1"));

	// From the second call on, the settings' addresses replace the manager's.
	ASSERT_TRUE(Module.ApplySettings());
	EXPECT_EQ(Cameras->GetSwitcherAddress().ToString(), TEXT("10.1.0.2"));
	EXPECT_EQ(Cameras->GetKeyerAddress().ToString(), TEXT("10.2.0.2"));

	// Out of range: refused with a warning naming the device, never wrapped into another address.
	FLogCapture Log;
	Settings->SwitcherIpAddress = TEXT("266.1.0.3");
	Settings->KeyerIpAddress = TEXT("10.2.0.259");
	ASSERT_TRUE(Module.ApplySettings());
	EXPECT_EQ(Cameras->GetSwitcherAddress().ToString(), TEXT("10.1.0.2"));
	EXPECT_EQ(Cameras->GetKeyerAddress().ToString(), TEXT("10.2.0.2"));
	EXPECT_TRUE(Log.Contains(TEXT("Invalid Switcher address: 266.1.0.3"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Warning)) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_TRUE(Log.Contains(TEXT("Invalid Keyer address: 10.2.0.259"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Warning)) << TCHAR_TO_UTF8(*Log.Dump());
}

TEST(ApplySettingsSaving, RendererSettingsAreSavedToTheUsersEngineConfig)
{
	// Without the renderer section in the project's defaults, every value the plugin sets is a change to save.
	FNorvoTestProject Project(GNorvoQuietMultiEngine);
	// The RendererSettings section is cut from the test project's source DefaultEngine.ini before
	// the engine starts, so the engine reads the trimmed file.
	const FString SourceDefaultEngine = FString(UTF8_TO_TCHAR(Project.SourceDir().c_str())) / TEXT("Config/DefaultEngine.ini");
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *SourceDefaultEngine));
	const int32 SectionStart = Text.Find(TEXT("[/Script/Engine.RendererSettings]"));
	ASSERT_NE(SectionStart, INDEX_NONE);
	// The section ends at the next line that begins with '['. Mid(SectionEnd + 1) drops the
	// newline before that header, so the header stays at a line start. With no later section,
	// everything from the header on is removed.
	const int32 SectionEnd = Text.Find(TEXT("\n["), ESearchCase::CaseSensitive, ESearchDir::FromStart, SectionStart);
	Text = Text.Left(SectionStart) + (SectionEnd == INDEX_NONE ? FString() : Text.Mid(SectionEnd + 1));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *SourceDefaultEngine));

	FScopedTestEngine Engine(Project.MakeOptions());
	ASSERT_TRUE(Engine.IsRunning());
	const FString DefaultEngine = FPaths::ProjectConfigDir() / TEXT("DefaultEngine.ini");
	FString DefaultEngineBefore;
	// The project's DefaultEngine.ini is read before applying so it can be compared byte for byte
	// afterwards.
	ASSERT_TRUE(FFileHelper::LoadFileToString(DefaultEngineBefore, *DefaultEngine));
	ASSERT_TRUE(INorvoVirtualProduction::Get().ApplySettings());

	// Saved through the engine's config cache: the user's Saved/Config/Linux/Engine.ini, not the shared project file.
	EXPECT_EQ(GEngineIni, FPaths::ProjectSavedDir() + TEXT("Config/Linux/Engine.ini"));
	FString EngineIni;
	ASSERT_TRUE(FFileHelper::LoadFileToString(EngineIni, *GEngineIni));
	EXPECT_TRUE(EngineIni.Contains(TEXT("[/Script/Engine.RendererSettings]"))) << *EngineIni;
	EXPECT_TRUE(EngineIni.Contains(TEXT("CustomDepthStencil=EnabledWithStencil"))) << *EngineIni;
	EXPECT_TRUE(EngineIni.Contains(TEXT("bCustomDepthTaaJitter=True"))) << *EngineIni;
	EXPECT_TRUE(EngineIni.Contains(TEXT("bEnableAlphaChannelInPostProcessing=AllowThroughTonemapper"))) << *EngineIni;
	FString DefaultEngineAfter;
	ASSERT_TRUE(FFileHelper::LoadFileToString(DefaultEngineAfter, *DefaultEngine));
	// The shared project file is left exactly as it was.
	EXPECT_EQ(DefaultEngineAfter, DefaultEngineBefore);
}

TEST_F(ApplySettings, SettingsListenersRunBeforeAnythingIsApplied)
{
	Settings->bArtistMode = false;
	Settings->FrameRate = FFrameRate(24, 1);
	GEngine->FixedFrameRate = 25.0f;
	float RateSeenByListener = 0.0f;
	// The listener reads the engine's fixed rate, which is still 25 when it runs and 24
	// afterwards, so listeners run before the frame rate is applied.
	Runtime().OnTessalySettingsChanged().AddLambda([&RateSeenByListener]() { RateSeenByListener = GEngine->FixedFrameRate; });
	ASSERT_TRUE(Runtime().ApplySettings());
	EXPECT_FLOAT_EQ(RateSeenByListener, 25.0f);
	EXPECT_FLOAT_EQ(GEngine->FixedFrameRate, 24.0f);
}
