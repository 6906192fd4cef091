#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "Features/IModularFeatures.h"
#include "ILiveLinkClient.h"
#include "INorvoVirtualProduction.h"
#include "NorvoKynmar.h"
#include "NorvoLiveLinkSource.h"
#include "NorvoLiveLinkSourceSettings.h"
#include "NorvoLiveLinkSubjectSettings.h"
#include "NorvoTestProject.h"
#include "NorvoTestSupport.h"
#include "NorvoKynmarSimulator/KynmarSimulator.h"
#include <gtest/gtest.h>

TEST(KynmarLiveLink, FindsMovesAndConfiguresItsSubject)
{
	FNorvoTestProject Project(GNorvoQuietMultiEngine);
	FScopedTestEngine Engine(Project.MakeOptions());
	ASSERT_TRUE(Engine.IsRunning());
	ASSERT_TRUE(FModuleManager::Get().LoadModule("LiveLink") != nullptr);
	ILiveLinkClient& Client = IModularFeatures::Get().GetModularFeature<ILiveLinkClient>(ILiveLinkClient::ModularFeatureName);

	norvo::sim::KynmarSimulator Simulator;
	const std::string Address = NorvoTest::BindOnRandomLoopbackAddress([&Simulator](const std::string& Candidate) { return Simulator.start(Candidate); });
	ASSERT_FALSE(Address.empty());
	UNorvoKynmar* Kynmar = nullptr;
	FString Error;
	ASSERT_TRUE(INorvoVirtualProduction::Get().AddKynmar(Kynmar, UTF8_TO_TCHAR(Address.c_str()), Error)) << *Error;

	// Without a LiveLink source the device has no subject.
	EXPECT_TRUE(Kynmar->GetSubjectName().IsNone());

	TSharedPtr<FNorvoLiveLinkSource> Source = MakeShared<FNorvoLiveLinkSource>(UNorvoLiveLinkUDPSourceSettings::StaticClass());
	const FGuid SourceGuid = Client.AddSource(Source);
	ASSERT_TRUE(Source->AddSubject(TEXT("CamA"), UNorvoUDPSubjectSettings::StaticClass()));
	ASSERT_TRUE(Source->AddSubject(TEXT("CamB"), UNorvoUDPSubjectSettings::StaticClass()));
	Source->GetSubjectSettings(TEXT("CamA"))->HardwareId = TEXT("kyn-0001");
	EXPECT_EQ(Kynmar->GetSubjectName(), FName(TEXT("CamA"))) << "hardware ids compare ignoring case";

	int32 Announced = 0;
	Kynmar->OnSubjectNameChanged().AddLambda([&Announced](UNorvoKynmar*) { ++Announced; });
	EXPECT_TRUE(Kynmar->UpdateSubjectSettings(TEXT("CamB")));
	EXPECT_EQ(Source->GetSubjectSettings(TEXT("CamB"))->HardwareId, TEXT("KYN-0001"));
	EXPECT_FALSE(Kynmar->UpdateSubjectSettings(TEXT("CamB"))) << "the same subject again does nothing";
	EXPECT_EQ(Announced, 1);
	EXPECT_FALSE(Kynmar->UpdateSubjectSettings(TEXT("CamA"))) << "CamA already carried the id";
	EXPECT_EQ(Source->GetSubjectSettings(TEXT("CamB"))->HardwareId, TEXT("Unknown"));
	EXPECT_EQ(Announced, 2);

	Cast<UNorvoLiveLinkUDPSourceSettings>(Client.GetSourceSettings(SourceGuid))->IpAddress = TEXT("127.0.0.1");
	Cast<UNorvoUDPSubjectSettings>(Source->GetSubjectSettings(TEXT("CamB")))->Port = 6402;
	Kynmar->AutoConfigureNetwork(TEXT("CamB"));
	const norvo::sim::KynmarState State = Simulator.getState();
	EXPECT_EQ(State.networkAddress, "127.0.0.1");
	EXPECT_EQ(State.networkPort, 6402);

	// A device whose hardware id reads "Unknown" never gets a subject.
	Simulator.modifyState([](norvo::sim::KynmarState& Device) { Device.hardwareId = "Unknown"; });
	// The maker's library reads the device's state on a thread of its own.
	ASSERT_TRUE(NorvoTest::WaitUntil([Kynmar]() { return Kynmar->GetHardwareId() == TEXT("Unknown"); }, 10000));
	Source->GetSubjectSettings(TEXT("CamA"))->HardwareId = TEXT("Unknown");
	EXPECT_TRUE(Kynmar->GetSubjectName().IsNone());
}
