#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "INorvoVirtualProduction.h"
#include "INorvoVirtualProductionEditor.h"
#include "LogCapture.h"
#include "NorvoAsyncActionsTestListener.h"
#include "AsyncActions/NorvoAsyncAddKynmar.h"
#include "AsyncActions/NorvoAsyncConnectCamera.h"
#include "AsyncActions/NorvoAsyncDiscoverKynmar.h"
#include "CameraSettings/NorvoCameraSettings.h"
#include "NorvoKynmar.h"
#include "NorvoTestProject.h"
#include "NorvoTestSupport.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "NorvoKynmarSimulator/KynmarSimulator.h"
#include "NorvoVirtualProductionAPI/CameraManager.h"
#include "NorvoVirtualProductionAPI/NorvoKynmarManager.h"
#include <atomic>
#include <memory>
#include <gtest/gtest.h>
#include <thread>

using norvo::NorvoHardware::NorvoKynmarManager;
using norvo::Video::CameraManager;

namespace
{
	/** Frames the editor runs while a peer has not answered yet: the action must not hold the game thread. */
	constexpr int32 FramesWhileWaiting = 5;

	class AsyncActions : public FNorvoEngineTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(FNorvoEngineTest::SetUp());
			Listener = NewObject<UNorvoAsyncActionsTestListener>(GetTransientPackage());
			Keep(Listener);
			Heard = Listener->Heard;
			// The caller, as an editor utility widget in the editor's world would be.
			Caller = Engine.GetEditorWorld()->SpawnActor<AActor>();
			ASSERT_NE(Caller, nullptr);
		}

		void TearDown() override
		{
			for (const TWeakObjectPtr<UObject>& Object : Kept)
			{
				if (Object.IsValid())
				{
					Object->RemoveFromRoot();
				}
			}
		}

		/** Held as the node's graph holds its action and the Blueprint its listener. */
		void Keep(UObject* Object)
		{
			Object->AddToRoot();
			Kept.Add(Object);
		}

		template <typename ActionType>
		ActionType* Start(ActionType* Action)
		{
			Keep(Action);
			Listener->Listen(Action);
			Action->Activate();
			return Action;
		}

		bool WaitForEvents(int32 Count)
		{
			return Engine.WaitUntil([this, Count]() { return Heard->Num() >= Count; }, 10.0);
		}

		/** A camera body's network end on a fresh loopback address. */
		std::string ListenAsCamera(NorvoTest::FLinePeer& Camera)
		{
			const std::string Address = NorvoTest::BindOnRandomLoopbackAddress([&Camera](const std::string& Candidate) { return Camera.Listen(Candidate, CameraManager::CameraPort); });
			EXPECT_FALSE(Address.empty()) << "no loopback address could be bound";
			return Address;
		}

		TUniquePtr<norvo::sim::KynmarSimulator> StartDevice(std::string& OutAddress, const std::string& HardwareId)
		{
			TUniquePtr<norvo::sim::KynmarSimulator> Device = MakeUnique<norvo::sim::KynmarSimulator>(HardwareId);
			OutAddress = NorvoTest::BindOnRandomLoopbackAddress([&Device](const std::string& Candidate) { return Device->start(Candidate); });
			EXPECT_FALSE(OutAddress.empty()) << "no loopback address could be bound";
			return Device;
		}

		/** The addresses the library's discovery asks (its own configuration), until the test ends. */
		void SetDiscoveryAddresses(const std::vector<std::string>& Addresses)
		{
			std::string List;
			for (const std::string& Address : Addresses)
			{
				List += (List.empty() ? "" : ",") + Address;
			}
			if (!DiscoveryAddresses)
			{
				DiscoveryAddresses = MakeUnique<NorvoTest::FScopedEnvironment>("NORVO_KYNMAR_DISCOVERY_ADDRESSES", List);
			}
			DiscoveryAddresses->Set(List);
		}

		/** Waits until the library runs no discovery: it then takes one of no address, which ends at once. */
		bool WaitUntilNoDiscoveryRuns()
		{
			SetDiscoveryAddresses({});
			auto bEnded = std::make_shared<std::atomic<bool>>(false);
			auto OnEnd = [bEnded](bool bSuccess, const char*) { *bEnded = *bEnded || bSuccess; };
			return NorvoTest::WaitUntil([&OnEnd]() { return NorvoKynmarManager::instance()->discover(OnEnd); }, 5000)
				&& NorvoTest::WaitUntil([bEnded]() { return bEnded->load(); }, 5000);
		}

		INorvoVirtualProduction& Runtime() { return INorvoVirtualProduction::Get(); }

		UNorvoAsyncActionsTestListener* Listener = nullptr;
		TSharedPtr<TArray<FString>> Heard;
		AActor* Caller = nullptr;
		TArray<TWeakObjectPtr<UObject>> Kept;
		FLogCapture Log;
		TUniquePtr<NorvoTest::FScopedEnvironment> DiscoveryAddresses;
	};

	FString Text(const std::string& Value)
	{
		return UTF8_TO_TCHAR(Value.c_str());
	}
}

TEST_F(AsyncActions, ConnectedCamerasEachGetSettingsAndTheEditorKeepsTheLatest)
{
	NorvoTest::FLinePeer FirstCamera;
	NorvoTest::FLinePeer SecondCamera;
	const std::string FirstAddress = ListenAsCamera(FirstCamera);
	const std::string SecondAddress = ListenAsCamera(SecondCamera);
	ASSERT_FALSE(FirstAddress.empty() || SecondAddress.empty());

	UNorvoAsyncConnectCamera* FirstAction = Start(UNorvoAsyncConnectCamera::AsyncConnectCamera(Caller, ENorvoCameraSettingsType::ZCST_Arri, Text(FirstAddress), TEXT("s3cret word"), false));
	const FProperty* PasswordProperty = UNorvoAsyncConnectCamera::StaticClass()->FindPropertyByName(TEXT("Password"));
	ASSERT_NE(PasswordProperty, nullptr);
	EXPECT_TRUE(PasswordProperty->ContainerPtrToValuePtr<FString>(FirstAction)->IsEmpty()) << "the action keeps no copy once the library has it";
	ASSERT_TRUE(FirstCamera.Accept(3000));
	EXPECT_EQ(FirstCamera.ReadLine(2000), "HELLO 0 0 s3cret word");
	Engine.StepFrames(FramesWhileWaiting);
	EXPECT_TRUE(Heard->IsEmpty()) << "nothing before the camera answers";
	ASSERT_TRUE(FirstCamera.SendLine("OK ALEXA Mini LF\t7.1"));
	ASSERT_TRUE(WaitForEvents(1));

	Start(UNorvoAsyncConnectCamera::AsyncConnectCamera(Caller, ENorvoCameraSettingsType::ZCST_Sony, Text(SecondAddress), TEXT("x"), true));
	ASSERT_TRUE(SecondCamera.Accept(3000));
	EXPECT_EQ(SecondCamera.ReadLine(2000), "HELLO 1 1 x");
	ASSERT_TRUE(SecondCamera.SendLine("OK VENICE 2\t3.0"));
	ASSERT_TRUE(WaitForEvents(2));

	EXPECT_EQ(*Heard, TArray<FString>({TEXT("Connected true settings"), TEXT("Connected true settings")}));
	ASSERT_EQ(Listener->CameraSettings.Num(), 2);
	UNorvoCameraSettings* First = Listener->CameraSettings[0];
	UNorvoCameraSettings* Second = Listener->CameraSettings[1];
	ASSERT_TRUE(First && Second && First != Second);
	EXPECT_EQ(First->GetIPAddress(), Text(FirstAddress));
	const FProperty* ModelProperty = UNorvoCameraSettings::StaticClass()->FindPropertyByName(TEXT("Model"));
	const FProperty* VersionProperty = UNorvoCameraSettings::StaticClass()->FindPropertyByName(TEXT("Version"));
	ASSERT_TRUE(ModelProperty && VersionProperty);
	EXPECT_EQ(*ModelProperty->ContainerPtrToValuePtr<FString>(Second), TEXT("VENICE 2"));
	EXPECT_EQ(*VersionProperty->ContainerPtrToValuePtr<FString>(Second), TEXT("3.0"));
	EXPECT_EQ(INorvoVirtualProductionEditor::Get().GetCameraSettings(), Second);
	EXPECT_FALSE(Log.Contains(TEXT("s3cret"))) << "the password is never logged";

	// Once handed on, only its receivers hold a settings object: let the first go and its camera is disconnected.
	Listener->CameraSettings.RemoveAt(0);
	const TWeakObjectPtr<UNorvoCameraSettings> WeakFirst(First);
	CollectGarbage(RF_NoFlags);
	EXPECT_FALSE(WeakFirst.IsValid());
	EXPECT_EQ(FirstCamera.ReadLine(2000), "<closed>");
	EXPECT_EQ(INorvoVirtualProductionEditor::Get().GetCameraSettings(), Second);
	Second->Disconnect();
}

TEST_F(AsyncActions, AFailedConnectionIsLoggedAndReportedWithTheLibrarysReason)
{
	NorvoTest::FLinePeer RefusingCamera;
	const std::string RefusingAddress = ListenAsCamera(RefusingCamera);
	std::string AbsentAddress;
	do
	{
		AbsentAddress = NorvoTest::MakeRandomLoopbackAddress();
	} while (AbsentAddress == RefusingAddress);

	Start(UNorvoAsyncConnectCamera::AsyncConnectCamera(Caller, ENorvoCameraSettingsType::ZCST_Arri, Text(RefusingAddress), TEXT("wrong"), false));
	ASSERT_TRUE(RefusingCamera.Accept(3000));
	EXPECT_EQ(RefusingCamera.ReadLine(2000), "HELLO 0 0 wrong");
	ASSERT_TRUE(RefusingCamera.SendLine("ERR bad password"));
	ASSERT_TRUE(WaitForEvents(1));
	Start(UNorvoAsyncConnectCamera::AsyncConnectCamera(Caller, ENorvoCameraSettingsType::ZCST_Sony, Text(AbsentAddress), FString(), false));
	ASSERT_TRUE(WaitForEvents(2));

	const FString RefusedReason = FString::Printf(TEXT("Could not connect to the camera at %s: bad password"), *Text(RefusingAddress));
	const FString AbsentReason = FString::Printf(TEXT("Could not connect to the camera at %s: connection refused"), *Text(AbsentAddress));
	EXPECT_EQ(*Heard, TArray<FString>({TEXT("Connected false null ") + RefusedReason, TEXT("Connected false null ") + AbsentReason}));
	EXPECT_TRUE(Log.Contains(TEXT("Could not connect to camera ") + RefusedReason, TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Error));
	EXPECT_TRUE(Log.Contains(TEXT("Could not connect to camera ") + AbsentReason, TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Error));
	EXPECT_EQ(INorvoVirtualProductionEditor::Get().GetCameraSettings(), nullptr);
}

TEST_F(AsyncActions, ACallerGoneBeforeTheCameraAnswersGetsNoEventAndTheCameraIsLetGo)
{
	NorvoTest::FLinePeer Camera;
	const std::string Address = ListenAsCamera(Camera);
	UNorvoAsyncConnectCamera* Action = Start(UNorvoAsyncConnectCamera::AsyncConnectCamera(Caller, ENorvoCameraSettingsType::ZCST_Arri, Text(Address), FString(), false));
	ASSERT_TRUE(Camera.Accept(3000));
	EXPECT_EQ(Camera.ReadLine(2000), "HELLO 0 0 ");
	ASSERT_TRUE(Engine.GetEditorWorld()->DestroyActor(Caller));

	// Answered after the caller went: nobody could hold the settings, so the camera is disconnected again.
	ASSERT_TRUE(Camera.SendLine("OK ALEXA 35\t1.0"));
	std::atomic<bool> bClosed{false};
	std::thread Reader([&Camera, &bClosed]() { bClosed = Camera.ReadLine(5000) == "<closed>"; });
	const bool bLetGo = Engine.WaitUntil([&bClosed]() { return bClosed.load(); }, 10.0);
	Reader.join();
	EXPECT_TRUE(bLetGo);
	EXPECT_TRUE(Heard->IsEmpty());
	EXPECT_EQ(INorvoVirtualProductionEditor::Get().GetCameraSettings(), nullptr);
	EXPECT_FALSE(Action->HasAnyFlags(RF_StrongRefOnFrame)) << "the action readied itself for destruction";

	// The address is free for the next connection.
	UObject* NewCaller = Engine.GetEditorWorld()->SpawnActor<AActor>();
	Camera.CloseConnection();
	Start(UNorvoAsyncConnectCamera::AsyncConnectCamera(NewCaller, ENorvoCameraSettingsType::ZCST_Arri, Text(Address), FString(), false));
	ASSERT_TRUE(Camera.Accept(3000));
	ASSERT_TRUE(Camera.SendLine("OK ALEXA 35\t1.0"));
	ASSERT_TRUE(WaitForEvents(1));
	EXPECT_EQ(*Heard, TArray<FString>({TEXT("Connected true settings")}));
	Listener->CameraSettings[0]->Disconnect();
}

TEST_F(AsyncActions, DiscoveryListsOnlyTheDevicesNotAddedByAddress)
{
	// First nothing answers: the discovery succeeds with an empty list. (The library keeps every device made by
	// address in its list, so this comes before any is.)
	std::string Nobody;
	StartDevice(Nobody, "KYN-GONE")->stop();
	ASSERT_NO_FATAL_FAILURE(SetDiscoveryAddresses({Nobody}));
	Start(UNorvoAsyncDiscoverKynmar::AsyncDiscoverKynmars(Caller));
	ASSERT_TRUE(WaitForEvents(1));
	EXPECT_EQ(*Heard, TArray<FString>({TEXT("Discovered true")}));
	EXPECT_EQ(Runtime().GetKynmarCount(), 0);

	std::string AddedAddress, FoundAddress, OtherAddress;
	TUniquePtr<norvo::sim::KynmarSimulator> Added = StartDevice(AddedAddress, "KYN-ADDED");
	TUniquePtr<norvo::sim::KynmarSimulator> Found = StartDevice(FoundAddress, "KYN-FOUND");
	TUniquePtr<norvo::sim::KynmarSimulator> Other = StartDevice(OtherAddress, "KYN-OTHER");
	UNorvoKynmar* ByHand = nullptr;
	FString Error;
	ASSERT_TRUE(Runtime().AddKynmar(ByHand, Text(AddedAddress), Error)) << *Error;
	ASSERT_NO_FATAL_FAILURE(SetDiscoveryAddresses({AddedAddress, FoundAddress, OtherAddress}));

	Heard->Reset();
	Start(UNorvoAsyncDiscoverKynmar::AsyncDiscoverKynmars(Caller));
	ASSERT_TRUE(WaitForEvents(1));
	EXPECT_EQ(*Heard, TArray<FString>({TEXT("Discovered true")}));
	EXPECT_TRUE(Runtime().IsKynmarDiscovered(Text(FoundAddress)));
	EXPECT_TRUE(Runtime().IsKynmarDiscovered(Text(OtherAddress)));
	EXPECT_FALSE(Runtime().IsKynmarDiscovered(Text(AddedAddress)));
	TArray<UNorvoKynmar*> All = Runtime().GetAllKynmars();
	ASSERT_EQ(All.Num(), 3);
	for (UNorvoKynmar* Kynmar : All)
	{
		EXPECT_EQ(Kynmar->GetWasDiscovered(), Kynmar != ByHand) << *Kynmar->GetIpAddress();
	}
}

TEST_F(AsyncActions, AFailedDiscoveryEmptiesTheDiscoveredList)
{
	std::string KnownAddress, HungAddress;
	TUniquePtr<norvo::sim::KynmarSimulator> Known = StartDevice(KnownAddress, "KYN-KNOWN");
	TUniquePtr<norvo::sim::KynmarSimulator> Hung = StartDevice(HungAddress, "KYN-HUNG");
	ASSERT_NO_FATAL_FAILURE(SetDiscoveryAddresses({KnownAddress}));
	Start(UNorvoAsyncDiscoverKynmar::AsyncDiscoverKynmars(Caller));
	ASSERT_TRUE(WaitForEvents(1));
	ASSERT_TRUE(Runtime().IsKynmarDiscovered(Text(KnownAddress)));

	// A discovery the library refuses (another one is still asking a device that does not answer) fails.
	Hung->setAnswering(false);
	ASSERT_NO_FATAL_FAILURE(SetDiscoveryAddresses({HungAddress}));
	ASSERT_TRUE(NorvoKynmarManager::instance()->discover([](bool, const char*) {}));
	ASSERT_TRUE(Hung->waitForRequests(1, 3000));
	Heard->Reset();
	Start(UNorvoAsyncDiscoverKynmar::AsyncDiscoverKynmars(Caller));
	ASSERT_TRUE(WaitForEvents(1));
	ASSERT_EQ(Heard->Num(), 1);
	EXPECT_TRUE((*Heard)[0].StartsWith(TEXT("Discovered false "))) << *(*Heard)[0];
	EXPECT_FALSE(Runtime().IsKynmarDiscovered(Text(KnownAddress)));
	EXPECT_EQ(Runtime().GetKynmarCount(), 0);

	NorvoKynmarManager::instance()->stopDiscovery = true;
	EXPECT_TRUE(WaitUntilNoDiscoveryRuns());
}

TEST_F(AsyncActions, EngineExitAbandonsARunningDiscoveryWithoutAnEvent)
{
	std::string HungAddress, LaterAddress;
	TUniquePtr<norvo::sim::KynmarSimulator> Hung = StartDevice(HungAddress, "KYN-HUNG");
	TUniquePtr<norvo::sim::KynmarSimulator> Later = StartDevice(LaterAddress, "KYN-LATER");
	Hung->setAnswering(false);
	ASSERT_NO_FATAL_FAILURE(SetDiscoveryAddresses({HungAddress, LaterAddress}));

	Start(UNorvoAsyncDiscoverKynmar::AsyncDiscoverKynmars(Caller));
	ASSERT_TRUE(Hung->waitForRequests(1, 3000));
	Engine.StepFrames(FramesWhileWaiting);
	// The editor holds the action, not only its caller: it lives on when the Blueprint lets it go.
	for (const TWeakObjectPtr<UObject>& Object : Kept)
	{
		Object->RemoveFromRoot();
	}
	Listener->AddToRoot();
	CollectGarbage(RF_NoFlags);
	ASSERT_EQ(Kept.FilterByPredicate([](const TWeakObjectPtr<UObject>& Object) { return Object.IsValid(); }).Num(), 2);
	EXPECT_FALSE(NorvoKynmarManager::instance()->discover([](bool, const char*) {})) << "the discovery still runs";

	Engine.Shutdown();
	EXPECT_TRUE(NorvoKynmarManager::instance()->stopDiscovery);
	EXPECT_TRUE(WaitUntilNoDiscoveryRuns());
	EXPECT_TRUE(Heard->IsEmpty());
	Kept.Reset();
}

TEST_F(AsyncActions, AddingByAddressRunsOffTheGameThreadAndReportsTheOutcome)
{
	std::string Address, HungAddress;
	TUniquePtr<norvo::sim::KynmarSimulator> Device = StartDevice(Address, "KYN-0042");
	TUniquePtr<norvo::sim::KynmarSimulator> Hung = StartDevice(HungAddress, "KYN-HUNG");
	Hung->setAnswering(false);

	// A device that does not answer keeps the worker waiting, never the editor.
	Start(UNorvoAsyncAddKynmar::AsyncAddKynmar(Caller, Text(HungAddress)));
	ASSERT_TRUE(Hung->waitForRequests(1, 3000));
	Engine.StepFrames(FramesWhileWaiting);
	EXPECT_TRUE(Heard->IsEmpty());
	ASSERT_TRUE(WaitForEvents(1));
	ASSERT_EQ(Heard->Num(), 1);
	EXPECT_TRUE((*Heard)[0].StartsWith(FString::Printf(TEXT("Added null false %s: "), *Text(HungAddress)))) << *(*Heard)[0];

	Start(UNorvoAsyncAddKynmar::AsyncAddKynmar(Caller, Text(Address)));
	ASSERT_TRUE(WaitForEvents(2));
	EXPECT_EQ((*Heard)[1], FString::Printf(TEXT("Added %s true"), *Text(Address)));
	ASSERT_EQ(Listener->Kynmars.Num(), 2);
	ASSERT_NE(Listener->Kynmars[1], nullptr);
	EXPECT_EQ(Listener->Kynmars[1]->GetHardwareId(), TEXT("KYN-0042"));
	EXPECT_TRUE(Runtime().IsKynmarAdded(Text(Address)));

	// The runtime's refusal comes back with its own wording.
	Start(UNorvoAsyncAddKynmar::AsyncAddKynmar(Caller, Text(Address)));
	ASSERT_TRUE(WaitForEvents(3));
	EXPECT_EQ((*Heard)[2], FString::Printf(TEXT("Added null false Kynmar with ip %s has already been added"), *Text(Address)));
}
