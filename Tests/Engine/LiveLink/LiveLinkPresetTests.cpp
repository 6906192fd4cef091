#include "CoreMinimal.h"
#include "Features/IModularFeatures.h"
#include "ILiveLinkClient.h"
#include "ILiveLinkSource.h"
#include "LiveLinkPreset.h"
#include "LiveLinkPresetTypes.h"
#include "LiveLinkSourceSettings.h"
#include "Modules/ModuleManager.h"
#include "Roles/LiveLinkTransformRole.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

namespace
{
	class FDeviceSource : public ILiveLinkSource
	{
	public:
		void ReceiveClient(ILiveLinkClient* InClient, FGuid InSourceGuid) override {}
		bool IsSourceStillValid() const override { return true; }
		bool RequestSourceShutdown() override { return true; }
		FText GetSourceType() const override { return FText::FromString(TEXT("Tracker")); }
		FText GetSourceMachineName() const override { return FText::GetEmpty(); }
		FText GetSourceStatus() const override { return FText::GetEmpty(); }
	};
}

TEST(LiveLinkPreset, AppliedPresetReplacesTheClientsSourcesAndSubjects)
{
	ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("LiveLink")), nullptr);
	ILiveLinkClient& Client = IModularFeatures::Get().GetModularFeature<ILiveLinkClient>(ILiveLinkClient::ModularFeatureName);

	const FGuid Saved = Client.AddSource(MakeShared<FDeviceSource>());
	Client.GetSourceSettings(Saved)->ConnectionString = TEXT("10.0.0.5:14000");
	FLiveLinkSubjectPreset Subject;
	Subject.Key = FLiveLinkSubjectKey(Saved, TEXT("Camera"));
	Subject.Role = ULiveLinkTransformRole::StaticClass();
	Subject.bEnabled = true;
	ASSERT_TRUE(Client.CreateSubject(Subject));

	ULiveLinkPreset* Preset = NewObject<ULiveLinkPreset>(CreatePackage(TEXT("/Game/Presets/Stage")), TEXT("Stage"), RF_Public | RF_Standalone);
	Preset->BuildFromClient();
	ASSERT_EQ(Preset->GetSourcePresets().Num(), 1);
	EXPECT_EQ(Preset->GetSourcePresets()[0].Settings->GetOuter(), Preset) << "the preset keeps copies of the settings";

	Client.RemoveAllSources();
	const FGuid Other = Client.AddSource(MakeShared<FDeviceSource>());
	EXPECT_TRUE(Preset->ApplyToClient());

	EXPECT_EQ(Client.GetSources(), TArray<FGuid>({Saved}));
	EXPECT_FALSE(Client.IsSourceStillValid(Other));
	EXPECT_EQ(Client.GetSourceType(Saved).ToString(), TEXT("Tracker"));
	EXPECT_EQ(Client.GetSourceSettings(Saved)->ConnectionString, TEXT("10.0.0.5:14000"));
	EXPECT_EQ(Client.GetSubjects(true, false), TArray<FLiveLinkSubjectKey>({Subject.Key}));
	EXPECT_TRUE(Client.IsSubjectEnabled(Subject.Key, false));
	EXPECT_EQ(ULiveLinkPreset::GetAppliedPresets(), TArray<FString>({TEXT("/Game/Presets/Stage.Stage")}));

	// A source keeps its identity: the same preset source cannot be created twice.
	EXPECT_FALSE(Client.CreateSource(Preset->GetSourcePresets()[0]));
	FModuleManager::Get().UnloadModule(TEXT("LiveLink"));
}
