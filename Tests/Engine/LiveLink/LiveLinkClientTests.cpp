#include "CoreMinimal.h"
#include "Features/IModularFeatures.h"
#include "ILiveLinkClient.h"
#include "ILiveLinkSource.h"
#include "LiveLinkClient.h"
#include "LiveLinkPresetTypes.h"
#include "LiveLinkSourceSettings.h"
#include "LiveLinkSubjectSettings.h"
#include "Modules/ModuleManager.h"
#include "Roles/LiveLinkTransformRole.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace
{
	/** A source as a device plug-in writes one: it remembers what the client gave it and whether it was shut down. */
	class FTestSource : public ILiveLinkSource
	{
	public:
		void ReceiveClient(ILiveLinkClient* InClient, FGuid InSourceGuid) override
		{
			Client = InClient;
			Guid = InSourceGuid;
		}
		void InitializeSettings(ULiveLinkSourceSettings* Settings) override { InitializedSettings = Settings; }
		bool IsSourceStillValid() const override { return !bShutDown; }
		bool RequestSourceShutdown() override
		{
			bShutDown = true;
			return true;
		}
		FText GetSourceType() const override { return FText::FromString(TEXT("Test")); }
		FText GetSourceMachineName() const override { return FText::FromString(TEXT("stage-pc")); }
		FText GetSourceStatus() const override { return FText::FromString(TEXT("Receiving")); }

		ILiveLinkClient* Client = nullptr;
		FGuid Guid;
		ULiveLinkSourceSettings* InitializedSettings = nullptr;
		bool bShutDown = false;
	};

	FLiveLinkFrameDataStruct MakeTransformFrame(const FVector& Location)
	{
		FLiveLinkFrameDataStruct Frame(FLiveLinkTransformFrameData::StaticStruct());
		Frame.Cast<FLiveLinkTransformFrameData>()->Transform = FTransform(Location);
		return Frame;
	}

	class LiveLinkClientTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("LiveLink")), nullptr);
			ASSERT_TRUE(IModularFeatures::Get().IsModularFeatureAvailable(ILiveLinkClient::ModularFeatureName));
			Client = &IModularFeatures::Get().GetModularFeature<ILiveLinkClient>(ILiveLinkClient::ModularFeatureName);
			Source = MakeShared<FTestSource>();
			SourceGuid = Client->AddSource(Source);
		}

		void TearDown() override
		{
			FModuleManager::Get().UnloadModule(TEXT("LiveLink"));
		}

		FLiveLinkSubjectKey AddTransformSubject(FName Name, bool bEnabled = true, ULiveLinkSubjectSettings* Settings = nullptr, FGuid InSource = FGuid())
		{
			FLiveLinkSubjectPreset Preset;
			Preset.Key = FLiveLinkSubjectKey(InSource.IsValid() ? InSource : SourceGuid, Name);
			Preset.Role = ULiveLinkTransformRole::StaticClass();
			Preset.Settings = Settings;
			Preset.bEnabled = bEnabled;
			EXPECT_TRUE(Client->CreateSubject(Preset));
			Client->PushSubjectStaticData_AnyThread(Preset.Key, ULiveLinkTransformRole::StaticClass(), FLiveLinkStaticDataStruct(FLiveLinkTransformStaticData::StaticStruct()));
			return Preset.Key;
		}

		ILiveLinkClient* Client = nullptr;
		TSharedPtr<FTestSource> Source;
		FGuid SourceGuid;
	};
}

TEST_F(LiveLinkClientTest, SourcesGetIdentityAndSettingsAndLeaveWithTheirSubjects)
{
	EXPECT_TRUE(SourceGuid.IsValid());
	EXPECT_EQ(Source->Client, Client);
	EXPECT_EQ(Source->Guid, SourceGuid);
	ASSERT_EQ(Client->GetSources(), TArray<FGuid>{SourceGuid});
	ULiveLinkSourceSettings* Settings = Client->GetSourceSettings(SourceGuid);
	ASSERT_NE(Settings, nullptr);
	EXPECT_EQ(Settings, Source->InitializedSettings);
	EXPECT_EQ(Client->GetSourceMachineName(SourceGuid).ToString(), TEXT("stage-pc"));
	EXPECT_EQ(Client->GetSourceSettings(FGuid::NewGuid()), nullptr);
	// Adding the same source twice would give it two identities.
	EXPECT_FALSE(Client->AddSource(Source).IsValid());

	int32 SourcesChanged = 0;
	Client->OnLiveLinkSourcesChanged().AddLambda([&SourcesChanged]() { ++SourcesChanged; });
	const FLiveLinkSubjectKey Key = AddTransformSubject(TEXT("Camera"));
	Client->RemoveSource(SourceGuid);
	EXPECT_TRUE(Source->bShutDown);
	EXPECT_EQ(SourcesChanged, 1);
	EXPECT_TRUE(Client->GetSources().IsEmpty());
	EXPECT_TRUE(Client->GetSubjects(true, true).IsEmpty());
	EXPECT_EQ(Client->GetSubjectSettings(Key), nullptr);
}

TEST_F(LiveLinkClientTest, SubjectsKeepTheirSettingsRoleAndEnabledState)
{
	ULiveLinkSubjectSettings* OwnSettings = NewObject<ULiveLinkSubjectSettings>(GetTransientPackage());
	const FLiveLinkSubjectKey Camera = AddTransformSubject(TEXT("Camera"), true, OwnSettings);
	const FLiveLinkSubjectKey Spare = AddTransformSubject(TEXT("Spare"), false);

	// A subject that a source only pushes data for gets the client's own settings object.
	const FLiveLinkSubjectKey Pushed(SourceGuid, TEXT("Pushed"));
	Client->PushSubjectStaticData_AnyThread(Pushed, ULiveLinkBasicRole::StaticClass(), FLiveLinkStaticDataStruct(FLiveLinkBaseStaticData::StaticStruct()));

	EXPECT_EQ(Client->GetSubjects(true, false), (TArray<FLiveLinkSubjectKey>{Camera, Spare, Pushed}));
	EXPECT_EQ(Client->GetSubjects(false, false), (TArray<FLiveLinkSubjectKey>{Camera, Pushed}));
	EXPECT_EQ(Client->GetSubjectSettings(Camera), OwnSettings);
	EXPECT_EQ(OwnSettings->Role.Get(), ULiveLinkTransformRole::StaticClass());
	const ULiveLinkSubjectSettings* PushedSettings = Cast<ULiveLinkSubjectSettings>(Client->GetSubjectSettings(Pushed));
	ASSERT_NE(PushedSettings, nullptr);
	EXPECT_EQ(PushedSettings->Role.Get(), ULiveLinkBasicRole::StaticClass());
	EXPECT_EQ(Client->GetSubjectRole(Pushed).Get(), ULiveLinkBasicRole::StaticClass());
	EXPECT_EQ(Client->GetSubjectRole(FLiveLinkSubjectName(TEXT("Camera"))).Get(), ULiveLinkTransformRole::StaticClass());
	EXPECT_EQ(Client->GetSubjectRole(FLiveLinkSubjectName(TEXT("Nobody"))).Get(), nullptr);
	EXPECT_EQ(Client->GetSubjectsSupportingRole(ULiveLinkTransformRole::StaticClass(), true, false), (TArray<FLiveLinkSubjectKey>{Camera, Spare}));

	// A key that is taken, a source that is not in the client and a subject without role are refused.
	FLiveLinkSubjectPreset Duplicate;
	Duplicate.Key = Camera;
	Duplicate.Role = ULiveLinkTransformRole::StaticClass();
	EXPECT_FALSE(Client->CreateSubject(Duplicate));
	Duplicate.Key = FLiveLinkSubjectKey(FGuid::NewGuid(), TEXT("Orphan"));
	EXPECT_FALSE(Client->CreateSubject(Duplicate));
	Duplicate.Key = FLiveLinkSubjectKey(SourceGuid, TEXT("NoRole"));
	Duplicate.Role = nullptr;
	EXPECT_FALSE(Client->CreateSubject(Duplicate));
	EXPECT_EQ(Client->GetSubjects(true, true).Num(), 3);

	// The settings live as long as their subject or source, and no longer.
	const TWeakObjectPtr<ULiveLinkSubjectSettings> WeakOwnSettings(OwnSettings);
	const TWeakObjectPtr<UObject> WeakPushedSettings(Client->GetSubjectSettings(Pushed));
	const TWeakObjectPtr<ULiveLinkSourceSettings> WeakSourceSettings(Client->GetSourceSettings(SourceGuid));
	CollectGarbage(RF_NoFlags);
	EXPECT_TRUE(WeakOwnSettings.IsValid());
	EXPECT_TRUE(WeakPushedSettings.IsValid());
	EXPECT_TRUE(WeakSourceSettings.IsValid());
	Client->RemoveSubject_AnyThread(Camera);
	Client->RemoveSource(SourceGuid);
	CollectGarbage(RF_NoFlags);
	EXPECT_FALSE(WeakOwnSettings.IsValid());
	EXPECT_FALSE(WeakPushedSettings.IsValid());
	EXPECT_FALSE(WeakSourceSettings.IsValid());
}

TEST_F(LiveLinkClientTest, EvaluateCopiesTheLatestFrameOfADerivedStructure)
{
	const FLiveLinkSubjectKey Key = AddTransformSubject(TEXT("Camera"));
	FLiveLinkSubjectFrameData Result;
	EXPECT_FALSE(Client->EvaluateFrame_AnyThread(FName(TEXT("Camera")), ULiveLinkTransformRole::StaticClass(), Result)) << "no frame yet";

	Client->PushSubjectFrameData_AnyThread(Key, MakeTransformFrame(FVector(1.0f, 2.0f, 3.0f)));
	Client->PushSubjectFrameData_AnyThread(Key, MakeTransformFrame(FVector(4.0f, 5.0f, 6.0f)));
	// A frame of the base structure is not a transform frame: the latest stays as it was.
	Client->PushSubjectFrameData_AnyThread(Key, FLiveLinkFrameDataStruct(FLiveLinkBaseFrameData::StaticStruct()));

	ASSERT_TRUE(Client->EvaluateFrame_AnyThread(FName(TEXT("Camera")), ULiveLinkTransformRole::StaticClass(), Result));
	ASSERT_EQ(Result.FrameData.GetStruct(), FLiveLinkTransformFrameData::StaticStruct());
	FLiveLinkTransformFrameData* Frame = Result.FrameData.Cast<FLiveLinkTransformFrameData>();
	ASSERT_NE(Frame, nullptr);
	EXPECT_EQ(Frame->Transform.GetLocation(), FVector(4.0f, 5.0f, 6.0f));
	EXPECT_NE(Result.FrameData.Cast<FLiveLinkBaseFrameData>(), nullptr);
	EXPECT_NE(Result.StaticData.Cast<FLiveLinkTransformStaticData>(), nullptr);

	// The caller's copy is its own.
	Frame->Transform = FTransform(FVector(9.0f, 9.0f, 9.0f));
	FLiveLinkSubjectFrameData Again;
	ASSERT_TRUE(Client->EvaluateFrame_AnyThread(FName(TEXT("Camera")), ULiveLinkBasicRole::StaticClass(), Again)) << "a transform subject is also a basic one";
	EXPECT_EQ(Again.FrameData.Cast<FLiveLinkTransformFrameData>()->Transform.GetLocation(), FVector(4.0f, 5.0f, 6.0f));

	// Asking a basic subject for a transform, or a role-less question, gives nothing and empties the result.
	const FLiveLinkSubjectKey Basic(SourceGuid, TEXT("Basic"));
	Client->PushSubjectStaticData_AnyThread(Basic, ULiveLinkBasicRole::StaticClass(), FLiveLinkStaticDataStruct(FLiveLinkBaseStaticData::StaticStruct()));
	Client->PushSubjectFrameData_AnyThread(Basic, FLiveLinkFrameDataStruct(FLiveLinkBaseFrameData::StaticStruct()));
	EXPECT_FALSE(Client->EvaluateFrame_AnyThread(FName(TEXT("Basic")), ULiveLinkTransformRole::StaticClass(), Again));
	EXPECT_FALSE(Again.FrameData.IsValid());
	EXPECT_FALSE(Client->EvaluateFrame_AnyThread(FName(TEXT("Camera")), nullptr, Again));
	EXPECT_TRUE(Client->EvaluateFrame_AnyThread(FName(TEXT("Basic")), ULiveLinkBasicRole::StaticClass(), Again));
}

// A timecode synchronizer sees the span of the scene times a subject buffers: its last ten frames, a jump back (a
// device whose timecode was jammed) included; cleared frames and unknown subjects offer none.
TEST_F(LiveLinkClientTest, TimeSyncDataSpansTheBufferedFramesSceneTimes)
{
	FLiveLinkClient& LiveLinkClient = static_cast<FLiveLinkClient&>(*Client);
	const FLiveLinkSubjectKey Key = AddTransformSubject(TEXT("Camera"));
	EXPECT_FALSE(LiveLinkClient.GetTimeSyncData(FName(TEXT("Camera"))).bIsValid) << "no frame yet";
	const FFrameRate Rate(25, 1);
	const auto Push = [&](int32 Frame)
	{
		FLiveLinkFrameDataStruct Data = MakeTransformFrame(FVector::ZeroVector);
		Data.GetBaseData()->MetaData.SceneTime = FQualifiedFrameTime(FFrameTime(FFrameNumber(Frame)), Rate);
		Client->PushSubjectFrameData_AnyThread(Key, MoveTemp(Data));
	};
	for (int32 Frame : {100, 101, 500, 501, 502, 503, 504, 505, 506, 507, 508, 509})
	{
		Push(Frame);
	}
	FLiveLinkSubjectTimeSyncData Data = LiveLinkClient.GetTimeSyncData(FName(TEXT("Camera")));
	ASSERT_TRUE(Data.bIsValid);
	EXPECT_EQ(Data.SampleFrameRate, Rate);
	EXPECT_EQ(Data.OldestSampleTime.GetFrame().Value, 500) << "100 and 101 left the buffer";
	EXPECT_EQ(Data.NewestSampleTime.GetFrame().Value, 509);

	Push(200);
	Data = LiveLinkClient.GetTimeSyncData(FName(TEXT("Camera")));
	EXPECT_EQ(Data.OldestSampleTime.GetFrame().Value, 200);
	EXPECT_EQ(Data.NewestSampleTime.GetFrame().Value, 509);

	Client->ClearSubjectsFrames_AnyThread(Key);
	EXPECT_FALSE(LiveLinkClient.GetTimeSyncData(FName(TEXT("Camera"))).bIsValid);
	EXPECT_FALSE(LiveLinkClient.GetTimeSyncData(FName(TEXT("Nobody"))).bIsValid);
}

TEST_F(LiveLinkClientTest, OneEnabledSubjectPerNameAnswersForTheName)
{
	TSharedPtr<FTestSource> Second = MakeShared<FTestSource>();
	const FGuid SecondGuid = Client->AddSource(Second);
	const FLiveLinkSubjectKey First = AddTransformSubject(TEXT("Camera"));
	const FLiveLinkSubjectKey Other = AddTransformSubject(TEXT("Camera"), false, nullptr, SecondGuid);
	Client->PushSubjectFrameData_AnyThread(First, MakeTransformFrame(FVector(1.0f, 0.0f, 0.0f)));
	Client->PushSubjectFrameData_AnyThread(Other, MakeTransformFrame(FVector(2.0f, 0.0f, 0.0f)));

	FLiveLinkSubjectFrameData Result;
	ASSERT_TRUE(Client->EvaluateFrame_AnyThread(FName(TEXT("Camera")), ULiveLinkTransformRole::StaticClass(), Result));
	EXPECT_EQ(Result.FrameData.Cast<FLiveLinkTransformFrameData>()->Transform.GetLocation().X, 1.0f);

	Client->SetSubjectEnabled(Other, true);
	EXPECT_FALSE(Client->IsSubjectEnabled(First, false));
	ASSERT_TRUE(Client->EvaluateFrame_AnyThread(FName(TEXT("Camera")), ULiveLinkTransformRole::StaticClass(), Result));
	EXPECT_EQ(Result.FrameData.Cast<FLiveLinkTransformFrameData>()->Transform.GetLocation().X, 2.0f);
	EXPECT_EQ(Client->GetSubjects(false, false), TArray<FLiveLinkSubjectKey>{Other});
}

TEST_F(LiveLinkClientTest, FramesPushedFromOtherThreadsAreEvaluatedWhole)
{
	const FLiveLinkSubjectKey Key = AddTransformSubject(TEXT("Camera"));
	Client->PushSubjectFrameData_AnyThread(Key, MakeTransformFrame(FVector(0.0f)));
	std::atomic<bool> bStop{false};
	std::atomic<int32> Pushed{0};
	std::thread Producer([&]()
	{
		for (int32 Index = 1; !bStop; Index = Index % 1000 + 1)
		{
			// Every frame has equal X, Y and Z, so a torn copy would show.
			Client->PushSubjectFrameData_AnyThread(Key, MakeTransformFrame(FVector((float)Index)));
			++Pushed;
		}
	});
	int32 Torn = 0;
	int32 Round = 0;
	// Bounded: enough rounds to overlap the producer, and at least until it has pushed a good number of frames.
	for (; Round < 200000 && (Round < 20000 || Pushed < 1000); ++Round)
	{
		FLiveLinkSubjectFrameData Result;
		if (!Client->EvaluateFrame_AnyThread(FName(TEXT("Camera")), ULiveLinkTransformRole::StaticClass(), Result))
		{
			++Torn;
			continue;
		}
		const FVector Location = Result.FrameData.Cast<FLiveLinkTransformFrameData>()->Transform.GetLocation();
		Torn += (Location.X != Location.Y || Location.Y != Location.Z) ? 1 : 0;
	}
	bStop = true;
	Producer.join();
	EXPECT_EQ(Torn, 0);
	EXPECT_GE(Pushed.load(), 1000);
}

TEST(LiveLinkModule, RegistersTheClientWhileLoaded)
{
	EXPECT_FALSE(IModularFeatures::Get().IsModularFeatureAvailable(ILiveLinkClient::ModularFeatureName));
	ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("LiveLink")), nullptr);
	EXPECT_EQ(IModularFeatures::Get().GetModularFeatureImplementationCount(ILiveLinkClient::ModularFeatureName), 1);
	FModuleManager::Get().UnloadModule(TEXT("LiveLink"));
	EXPECT_FALSE(IModularFeatures::Get().IsModularFeatureAvailable(ILiveLinkClient::ModularFeatureName));
}

// A device's thread adds subjects while the game thread collects garbage: the client never takes the object lock under
// its own (the collector takes them the other way round), and every new subject keeps settings the collector left.
TEST_F(LiveLinkClientTest, SubjectsAddedFromAnotherThreadDuringCollectionsKeepTheirSettings)
{
	constexpr int32 NumSubjects = 200;
	std::atomic<int32> Added{0};
	std::thread Device([&]()
	{
		for (int32 Index = 0; Index < NumSubjects; ++Index)
		{
			const FLiveLinkSubjectKey Key(SourceGuid, FName(*FString::Printf(TEXT("Tracker%d"), Index)));
			Client->PushSubjectStaticData_AnyThread(Key, ULiveLinkTransformRole::StaticClass(), FLiveLinkStaticDataStruct(FLiveLinkTransformStaticData::StaticStruct()));
			++Added;
		}
	});
	// One collection per subject the device adds, so that collections overlap its pushes without starving it of the
	// collector's lock; bounded, since the device needs no help from this thread.
	for (int32 Seen = 0; Seen < NumSubjects;)
	{
		CollectGarbage(RF_NoFlags);
		while (Added == Seen)
		{
			std::this_thread::yield();
		}
		Seen = Added;
	}
	Device.join();
	CollectGarbage(RF_NoFlags);

	EXPECT_EQ(Client->GetSubjects(true, true).Num(), NumSubjects);
	for (const FLiveLinkSubjectKey& Key : Client->GetSubjects(true, true))
	{
		const ULiveLinkSubjectSettings* Settings = Cast<ULiveLinkSubjectSettings>(Client->GetSubjectSettings(Key));
		ASSERT_NE(Settings, nullptr) << TCHAR_TO_UTF8(*Key.SubjectName.ToString());
		EXPECT_EQ(Settings->Role.Get(), ULiveLinkTransformRole::StaticClass());
	}
}
