/*
 * Checks the Norvo tracking status enum and the Live Link frame defaults, then takes a Norvo Live
 * Link source through an engine Live Link client from registration to removal. The steps of the
 * second test must run in this order. The source can add subjects only after the client has taken
 * it with AddSource, and frames go only to subjects already added. Once the client removes the
 * source, IsSourceStillValid and PushFrame both answer false. Subject settings read back from the
 * client follow the frames pushed, as their TrackingStatus text shows.
 */
#include "CoreMinimal.h"
#include "Features/IModularFeatures.h"
#include "ILiveLinkClient.h"
#include "LiveLinkNorvoTypes.h"
#include "Modules/ModuleManager.h"
#include "NorvoLiveLinkRole.h"
#include "NorvoLiveLinkSource.h"
#include "NorvoLiveLinkSourceSettings.h"
#include "NorvoLiveLinkSubjectSettings.h"
#include "NorvoTrackingTypes.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include <gtest/gtest.h>

TEST(NorvoTrackingStatus, EnumIsFoundByNameWithNoDataAtSixteen)
{
	// Looked up by reflected name in any package, then compared with StaticEnum, so both routes
	// must reach one object.
	const UEnum* StatusEnum = FindObject<UEnum>(ANY_PACKAGE, TEXT("ENorvoTrackingStatus"), true);
	ASSERT_NE(StatusEnum, nullptr);
	EXPECT_EQ(StatusEnum, StaticEnum<ENorvoTrackingStatus>());
	// GetNameStringByIndex goes by position in the name list and GetNameStringByValue by numeric
	// value, so each is pinned separately.
	EXPECT_EQ(StatusEnum->GetNameStringByIndex(16), TEXT("NoData"));
	EXPECT_EQ(StatusEnum->GetNameStringByValue(2), TEXT("OpticalGood"));
	EXPECT_EQ(sizeof(ENorvoTrackingStatus), 1u);
	// A default frame starts at NoData with an FxDistorted of 1920; the evaluated frame later
	// still carries 1920 because the test never sets it.
	EXPECT_EQ(FLiveLinkNorvoFrameData().TrackingStatus, ENorvoTrackingStatus::NoData);
	EXPECT_EQ(FLiveLinkNorvoFrameData().FxDistorted, 1920.0f);
}

TEST(NorvoLiveLinkSource, FillsTheClientWithKynmarSubjectsAndFrames)
{
	// The client is a modular feature of the LiveLink module, so the module must be loaded before
	// GetModularFeature; it is unloaded at the end.
	ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("LiveLink")), nullptr);
	ILiveLinkClient& Client = IModularFeatures::Get().GetModularFeature<ILiveLinkClient>(ILiveLinkClient::ModularFeatureName);
	TSharedPtr<FNorvoLiveLinkSource> Source = MakeShared<FNorvoLiveLinkSource>(UNorvoLiveLinkUDPSourceSettings::StaticClass());
	EXPECT_FALSE(Source->AddSubject(TEXT("Early"))) << "a source outside a client has nowhere to add subjects";
	// AddSource gives the source its guid, and every subject key below is built from it.
	const FGuid SourceGuid = Client.AddSource(Source);
	EXPECT_EQ(Source->GetSourceGuid(), SourceGuid);
	EXPECT_NE(Cast<UNorvoLiveLinkUDPSourceSettings>(Client.GetSourceSettings(SourceGuid)), nullptr);

	// Kynmar1 gets the UDP subject settings class and Kynmar2 the default class, which the casts
	// below tell apart.
	ASSERT_TRUE(Source->AddSubject(TEXT("Kynmar1"), UNorvoUDPSubjectSettings::StaticClass()));
	ASSERT_TRUE(Source->AddSubject(TEXT("Kynmar2")));
	const FLiveLinkSubjectKey Key(SourceGuid, TEXT("Kynmar1"));
	// The first argument includes disabled subjects and the second leaves out virtual ones; the
	// expected array also fixes the order, Kynmar1 before Kynmar2.
	EXPECT_EQ(Client.GetSubjects(true, false), (TArray<FLiveLinkSubjectKey>{Key, FLiveLinkSubjectKey(SourceGuid, TEXT("Kynmar2"))}));
	const UNorvoLiveLinkSubjectSettings* Settings = Cast<UNorvoLiveLinkSubjectSettings>(Client.GetSubjectSettings(Key));
	ASSERT_NE(Settings, nullptr);
	EXPECT_NE(Cast<UNorvoUDPSubjectSettings>(Client.GetSubjectSettings(Key)), nullptr);
	EXPECT_EQ(Cast<UNorvoUDPSubjectSettings>(Client.GetSubjectSettings(FLiveLinkSubjectKey(SourceGuid, TEXT("Kynmar2")))), nullptr);
	EXPECT_EQ(Settings->HardwareId, TEXT("Unknown"));
	EXPECT_EQ(Settings->TrackingStatus, TEXT("NoData"));
	EXPECT_EQ(Client.GetSubjectRole(Key).Get(), UNorvoLiveLinkRole::StaticClass());

	FLiveLinkNorvoFrameData Frame;
	Frame.Transform = FTransform(FVector(10.0f, 20.0f, 30.0f));
	Frame.TrackingStatus = ENorvoTrackingStatus::OpticalGood;
	Frame.bHasLensData = true;
	Frame.FxVirtualCam = 1800.0f;
	// A push also writes the enum name into the subject settings' TrackingStatus text; a push to
	// an unknown subject is refused and changes nothing.
	ASSERT_TRUE(Source->PushFrame(TEXT("Kynmar1"), Frame));
	EXPECT_FALSE(Source->PushFrame(TEXT("Nobody"), Frame));
	EXPECT_EQ(Settings->TrackingStatus, TEXT("OpticalGood"));

	FLiveLinkSubjectFrameData Evaluated;
	ASSERT_TRUE(Client.EvaluateFrame_AnyThread(FName(TEXT("Kynmar1")), Client.GetSubjectRole(Key), Evaluated));
	const FLiveLinkNorvoFrameData* Received = Evaluated.FrameData.Cast<FLiveLinkNorvoFrameData>();
	ASSERT_NE(Received, nullptr);
	EXPECT_EQ(Received->TrackingStatus, ENorvoTrackingStatus::OpticalGood);
	EXPECT_TRUE(Received->bHasLensData);
	EXPECT_EQ(Received->FxVirtualCam, 1800.0f);
	EXPECT_EQ(Received->FxDistorted, 1920.0f);
	EXPECT_EQ(Received->Transform.GetLocation(), FVector(10.0f, 20.0f, 30.0f));
	// This cast succeeds, so the Norvo frame struct also counts as transform frame data.
	EXPECT_NE(Evaluated.FrameData.Cast<FLiveLinkTransformFrameData>(), nullptr);
	EXPECT_FALSE(Client.EvaluateFrame_AnyThread(FName(TEXT("Kynmar2")), UNorvoLiveLinkRole::StaticClass(), Evaluated)) << "no frame yet";

	// After removal the source refuses frames even for a subject it still had.
	Client.RemoveSource(SourceGuid);
	EXPECT_FALSE(Source->IsSourceStillValid());
	EXPECT_FALSE(Source->PushFrame(TEXT("Kynmar1"), Frame));
	FModuleManager::Get().UnloadModule(TEXT("LiveLink"));
}
