#include "CoreMinimal.h"
#include "Engine/Blueprint.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "HeadlessTestSupport.h"
#include "NorvoHeadlessCommunicationSubsystem.h"
#include "NorvoHeadlessFunctionLibrary.h"
#include "NorvoHeadlessInterface.h"
#include "NorvoHeadlessSettings.h"
#include "UObject/GarbageCollection.h"
#include "UObject/GeneratedCppIncludes.h"
#include "UObject/Package.h"

// Remote triggers reach the one subscribed Blueprint; on the master they are forwarded to every follower once.

namespace
{
	/** What the receivers heard: the receiver's name and the event. */
	TArray<FString> GHeard;

	template <int32 Event>
	void RecordTrigger(UObject* Context, void* Parms)
	{
		GHeard.Add(FString::Printf(TEXT("%s:%d"), *Context->GetName(), Event));
	}

	/** A Blueprint class that implements the headless interface and, of its events, only 7 and 20. */
	UClass* MakeReceiverClass(const TCHAR* Name)
	{
		UBlueprint* Blueprint = NewObject<UBlueprint>(GetTransientPackage(), Name);
		Blueprint->ParentClass = UObject::StaticClass();
		UBlueprintGeneratedClass* Class = UBlueprintGeneratedClass::CreateFromBlueprint(Blueprint, UObject::StaticClass());
		FImplementedInterface Interface;
		Interface.Class = UNorvoHeadlessInterface::StaticClass();
		Interface.bImplementedByK2 = true;
		Class->AddInterface(Interface);
		const EFunctionFlags Flags = (EFunctionFlags)(FUNC_Event | FUNC_BlueprintEvent);
		AddNativeFunction(Class, FNativeFunctionParams{TEXT("OnReceivedTriggerBluePrint_7"), Flags, &RecordTrigger<7>, 0, 1});
		AddNativeFunction(Class, FNativeFunctionParams{TEXT("OnReceivedTriggerBluePrint_20"), Flags, &RecordTrigger<20>, 0, 1});
		return Class;
	}

	std::string TriggerBody(int Value)
	{
		return "{\"objectPath\": \"/Script/NorvoHeadless.Default__NorvoHeadlessFunctionLibrary\", \n"
			   "                                            \"functionName\": \"TriggerBluePrint\",\n"
			   "                                            \"parameters\": {\n"
			   "\t\t                                        \"Value\": "
			+ std::to_string(Value) + ", \"bFromOtherEngine\": true\n\t                                        }}";
	}


	class FTriggerTest : public ::testing::Test
	{
	protected:
		void SetUp() override { GHeard.Reset(); }
		void TearDown() override { GHeard.Reset(); }
	};
}

TEST_F(FTriggerTest, TheSubscribedReceiverHearsTheEventsItImplements)
{
	FHeadlessEngine Engine;
	ASSERT_TRUE(Engine.IsRunning());
	UClass* ReceiverClass = MakeReceiverClass(TEXT("BP_HeadlessReceiver"));
	UObject* First = NewObject<UObject>(GetTransientPackage(), ReceiverClass, TEXT("First"));
	UObject* Second = NewObject<UObject>(GetTransientPackage(), ReceiverClass, TEXT("Second"));
	UObject* Plain = NewObject<UNorvoHeadlessSettings>(GetTransientPackage(), TEXT("Plain"));

	struct FCase
	{
		UObject* Receiver;
		int32 Value;
		bool bAnswer;
		const TCHAR* Heard;
	};
	const FCase Cases[] = {
		{First, 7, true, TEXT("First:7")},
		{First, 20, true, TEXT("First:20")},
		// Implemented by the receiver's interface but not by its Blueprint: nothing runs, nothing fails.
		{First, 3, true, nullptr},
		{First, 21, false, nullptr},
		{First, -1, false, nullptr},
		// Only the receiver subscribed last hears.
		{Second, 7, true, TEXT("Second:7")},
		{Plain, 7, false, nullptr},
		{nullptr, 7, false, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		GHeard.Reset();
		UNorvoHeadlessFunctionLibrary::SubscribeHeadlessBluePrint(First);
		UNorvoHeadlessFunctionLibrary::SubscribeHeadlessBluePrint(Case.Receiver);
		EXPECT_EQ(UNorvoHeadlessFunctionLibrary::TriggerBluePrint(Case.Value), Case.bAnswer) << Case.Value;
		EXPECT_EQ(GHeard, Case.Heard ? TArray<FString>({Case.Heard}) : TArray<FString>()) << Case.Value;
	}

	// The subscription does not keep its receiver: once collected, triggers reach nobody.
	UNorvoHeadlessFunctionLibrary::SubscribeHeadlessBluePrint(Second);
	First = Second = Plain = nullptr;
	CollectGarbage(RF_NoFlags);
	GHeard.Reset();
	EXPECT_FALSE(UNorvoHeadlessFunctionLibrary::TriggerBluePrint(7));
	EXPECT_TRUE(GHeard.IsEmpty());
}

TEST_F(FTriggerTest, TheMasterForwardsEachTriggerOnceToEveryFollowerButItself)
{
	const std::string Own = MakeLoopbackAddress();
	const std::string FirstAddress = MakeLoopbackAddress();
	const std::string SecondAddress = MakeLoopbackAddress();
	FScriptableFollower First(FirstAddress, FScriptableFollower::EMode::Boolean);
	FScriptableFollower Second(SecondAddress, FScriptableFollower::EMode::Boolean);
	// Where a forward to itself would land: the engine's own address on the Remote Control port.
	FScriptableFollower Itself(Own, FScriptableFollower::EMode::Boolean);
	FHeadlessEngineOptions Options;
	Options.Address = Own;
	Options.bMultiEngineMaster = true;
	Options.OtherEngines = {FirstAddress, Own, SecondAddress};
	FHeadlessEngine Engine(Options);
	ASSERT_TRUE(Engine.IsRunning());

	// No receiver here; the trigger is forwarded anyway, values outside 0 to 20 too.
	EXPECT_EQ(Engine.CallLibrary("TriggerBluePrint", R"({"Value": 21})").ReturnValue(), "true");
	// A trigger another engine forwarded is not forwarded again.
	EXPECT_EQ(Engine.CallLibrary("TriggerBluePrint", R"({"Value": 9, "bFromOtherEngine": true})").ReturnValue(), "false");
	EXPECT_EQ(Engine.CallLibrary("TriggerBluePrint", R"({"Value": -1})").ReturnValue(), "true");

	ASSERT_TRUE(Engine.RunFramesUntil([&]() { return First.CallCount() == 2 && Second.CallCount() == 2; }));
	for (FScriptableFollower* Follower : {&First, &Second})
	{
		std::vector<std::string> Bodies = Follower->Bodies();
		std::sort(Bodies.begin(), Bodies.end());
		EXPECT_EQ(Bodies, (std::vector<std::string>{TriggerBody(-1), TriggerBody(21)})) << Follower->Address();
	}
	EXPECT_EQ(Itself.CallCount(), 0);

	// A trigger call is answered with a boolean: no status is taken from it.
	EXPECT_EQ(Engine.Subsystem()->GetFollowersStatusesMap().Num(), 0);
}

TEST_F(FTriggerTest, AFollowerThatIsNotTheMasterForwardsNothing)
{
	FHeadlessEngineOptions Options;
	Options.OtherEngines = {MakeLoopbackAddress()};
	FHeadlessEngine Engine(Options);
	ASSERT_TRUE(Engine.IsRunning());
	UObject* Receiver = NewObject<UObject>(GetTransientPackage(), MakeReceiverClass(TEXT("BP_FollowerReceiver")), TEXT("Receiver"));
	UNorvoHeadlessFunctionLibrary::SubscribeHeadlessBluePrint(Receiver);
	EXPECT_EQ(Engine.Subsystem()->BroadcastTriggerHeadlessBp(5), 1) << "the follower list is there";
	GHeard.Reset();
	EXPECT_TRUE(UNorvoHeadlessFunctionLibrary::TriggerBluePrint(7));
	EXPECT_EQ(GHeard, TArray<FString>({TEXT("Receiver:7")}));
	UNorvoHeadlessFunctionLibrary::UnSubscribeHeadlessBluePrint();
	EXPECT_FALSE(UNorvoHeadlessFunctionLibrary::TriggerBluePrint(7)) << "heard by nobody here, and not forwarded";
}
