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
		UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();

		INorvoVirtualProduction& Runtime() { return INorvoVirtualProduction::Get(); }
	};
}

TEST_F(ApplySettings, NormalModeLocksTheFrameRateAndTimecode)
{
	Settings->bArtistMode = false;
	Settings->FrameRate = FFrameRate(50000, 1000);
	GEngine->bUseFixedFrameRate = false;
	GEngine->bSmoothFrameRate = true;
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
	EXPECT_EQ(FrameTime->Time.GetFrame().Value, 3600 * 50 + 10);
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

	EXPECT_FALSE(GEngine->bUseFixedFrameRate);
	EXPECT_FLOAT_EQ(GEngine->FixedFrameRate, 25.0f);
	EXPECT_EQ(GEngine->DefaultTimecodeFrameRate, FFrameRate(25, 1));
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
	const FCase Cases[] = {
		{FFrameRate(30000, 1001), true, true},
		{FFrameRate(30000, 1001), false, false},
		{FFrameRate(30, 1), true, false},
	};
	for (const FCase& Case : Cases)
	{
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

TEST_F(ApplySettings, SwitcherAndKeyerAreHandedOverFromTheSecondCallOn)
{
	Settings->bHasSwitcher = true;
	Settings->bHasKeyer = true;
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

	ASSERT_TRUE(Module.ApplySettings());
	EXPECT_EQ(Cameras->GetSwitcherAddress().ToString(), TEXT("10.1.0.2"));
	EXPECT_EQ(Cameras->GetKeyerAddress().ToString(), TEXT("10.2.0.2"));
}

TEST(ApplySettingsSaving, RendererSettingsAreSavedToTheUsersEngineConfig)
{
	// Without the renderer section in the project's defaults, every value the plugin sets is a change to save.
	FNorvoTestProject Project(GNorvoQuietMultiEngine);
	const FString SourceDefaultEngine = FString(UTF8_TO_TCHAR(Project.SourceDir().c_str())) / TEXT("Config/DefaultEngine.ini");
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *SourceDefaultEngine));
	const int32 SectionStart = Text.Find(TEXT("[/Script/Engine.RendererSettings]"));
	ASSERT_NE(SectionStart, INDEX_NONE);
	const int32 SectionEnd = Text.Find(TEXT("\n["), ESearchCase::CaseSensitive, ESearchDir::FromStart, SectionStart);
	Text = Text.Left(SectionStart) + (SectionEnd == INDEX_NONE ? FString() : Text.Mid(SectionEnd + 1));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *SourceDefaultEngine));

	FScopedTestEngine Engine(Project.MakeOptions());
	ASSERT_TRUE(Engine.IsRunning());
	const FString DefaultEngine = FPaths::ProjectConfigDir() / TEXT("DefaultEngine.ini");
	FString DefaultEngineBefore;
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
	EXPECT_EQ(DefaultEngineAfter, DefaultEngineBefore);
}

TEST_F(ApplySettings, SettingsListenersRunBeforeAnythingIsApplied)
{
	Settings->bArtistMode = false;
	Settings->FrameRate = FFrameRate(24, 1);
	GEngine->FixedFrameRate = 25.0f;
	float RateSeenByListener = 0.0f;
	Runtime().OnTessalySettingsChanged().AddLambda([&RateSeenByListener]() { RateSeenByListener = GEngine->FixedFrameRate; });
	ASSERT_TRUE(Runtime().ApplySettings());
	EXPECT_FLOAT_EQ(RateSeenByListener, 25.0f);
	EXPECT_FLOAT_EQ(GEngine->FixedFrameRate, 24.0f);
}
