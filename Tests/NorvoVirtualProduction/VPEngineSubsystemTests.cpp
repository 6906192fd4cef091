#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "INorvoVirtualProduction.h"
#include "NorvoTestProject.h"
#include "NorvoVPEngineSubsystem.h"
#include "NorvoVirtualProductionSettings.h"
#include <gtest/gtest.h>

namespace
{
	class VPEngineSubsystem : public FNorvoEngineTest
	{
	protected:
		UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();
		UNorvoVPEngineSubsystem* Subsystem = nullptr;
		TArray<FString> Events;

		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(FNorvoEngineTest::SetUp());
			Subsystem = UNorvoVPEngineSubsystem::Get();
			ASSERT_NE(Subsystem, nullptr);
			Subsystem->OnVPModeChanged().AddLambda([this](ENorvoVirtualProductionMode) { Events.Add(TEXT("Mode")); });
			Subsystem->OnbPreKeyerOutputKeyChanged().AddLambda([this](bool) { Events.Add(TEXT("PreKeyerKey")); });
			Subsystem->OnVPFormatChanged().AddLambda([this](FFrameRate, FIntPoint, ENorvoMediaIOStandardType) { Events.Add(TEXT("Format")); });
			Subsystem->OnVPHasSyncChanged().AddLambda([this](bool, bool) { Events.Add(TEXT("Sync")); });
			Subsystem->OnModeStringChanged().AddLambda([this](const FString& ModeString) { Events.Add(TEXT("ModeString ") + ModeString); });
			Subsystem->OnRenderManagerSettingsChanged().AddLambda([this]() { Events.Add(TEXT("RenderManager")); });
		}

		TArray<FString> ApplyAndCollect(TFunctionRef<void(UNorvoVirtualProductionSettings&)> Change)
		{
			Events.Reset();
			Change(*Settings);
			EXPECT_TRUE(INorvoVirtualProduction::Get().ApplySettings());
			return Events;
		}
	};
}

TEST_F(VPEngineSubsystem, CachesTheSettingsAndNamesTheMode)
{
	EXPECT_EQ(Subsystem->GetVPMode(), ENorvoVirtualProductionMode::ZVP_AR);
	EXPECT_EQ(Subsystem->GetVPFrameRate(), FFrameRate(25000, 1000));
	EXPECT_EQ(Subsystem->GetVPFrameSize(), FIntPoint(1920, 1080));
	EXPECT_EQ(Subsystem->GetModeString(), TEXT("AR @ 1080p25"));
	const FMediaIOMode MediaMode = Subsystem->GetMediaMode();
	EXPECT_EQ(MediaMode.FrameRate, FFrameRate(25000, 1000));
	EXPECT_EQ(MediaMode.Resolution, FIntPoint(1920, 1080));
	EXPECT_EQ(MediaMode.Standard, EMediaIOStandardType::Progressive);
}

TEST_F(VPEngineSubsystem, AnnouncesEachChangedGroupOnceInOrder)
{
	using FEvents = TArray<FString>;
	EXPECT_EQ(ApplyAndCollect([](UNorvoVirtualProductionSettings&) {}), FEvents{});
	EXPECT_EQ(ApplyAndCollect([](UNorvoVirtualProductionSettings& S) { S.FrameSize = FIntPoint(3840, 2160); }), FEvents{});
	EXPECT_EQ(ApplyAndCollect([](UNorvoVirtualProductionSettings& S) { S.bHasGenlockSync = false; }), FEvents{TEXT("Sync")});
	EXPECT_EQ(ApplyAndCollect([](UNorvoVirtualProductionSettings& S) {
		S.Mode = ENorvoVirtualProductionMode::ZVP_VFX;
		S.FrameRate = FFrameRate(50, 1);
	}),
		(FEvents{TEXT("Mode"), TEXT("Format"), TEXT("ModeString VFX @ 2160p50")}));
	// Interlaced video is named by its fields per second.
	EXPECT_EQ(ApplyAndCollect([](UNorvoVirtualProductionSettings& S) { S.IoStandard = EMediaIOStandardType::Interlaced; }),
		(FEvents{TEXT("Format"), TEXT("ModeString VFX @ 2160i100")}));
	EXPECT_EQ(ApplyAndCollect([](UNorvoVirtualProductionSettings& S) { S.bPreKeyerOutputKey = false; }),
		(FEvents{TEXT("PreKeyerKey"), TEXT("ModeString VFX @ 2160i100")}));
	EXPECT_EQ(ApplyAndCollect([](UNorvoVirtualProductionSettings& S) { S.ManagerAddress = TEXT("https://render.example"); }), FEvents{TEXT("RenderManager")});
	EXPECT_EQ(ApplyAndCollect([](UNorvoVirtualProductionSettings& S) { S.ManagerAddress = TEXT("HTTPS://RENDER.EXAMPLE"); }), FEvents{});
	EXPECT_EQ(ApplyAndCollect([](UNorvoVirtualProductionSettings& S) { S.AuthenticationToken = TEXT("another-token"); }), FEvents{TEXT("RenderManager")});
}

TEST_F(VPEngineSubsystem, StudioModesLoseTheWordStudioOnlyWhereItStands)
{
	Settings->Mode = ENorvoVirtualProductionMode::ZVP_StudioProgram;
	Settings->FrameRate = FFrameRate(25000, 1000);
	Settings->FrameSize = FIntPoint(1920, 1080);
	Settings->IoStandard = EMediaIOStandardType::Progressive;
	ASSERT_TRUE(INorvoVirtualProduction::Get().ApplySettings());
	EXPECT_EQ(Subsystem->GetModeString(), TEXT("Dravik Only - Program @ 1080p25"));
}
