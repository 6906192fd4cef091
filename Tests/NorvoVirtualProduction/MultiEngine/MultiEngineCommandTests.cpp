#include "CoreMinimal.h"
#include "Animations/NorvoAnimationManager.h"
#include "Engine/LevelStreaming.h"
#include "Engine/World.h"
#include "EngineTestHelpers.h"
#include "Levels/NorvoLevelSubsystem.h"
#include "NorvoVirtualProductionSettings.h"
#include "LogCapture.h"
#include "Animations/NorvoTestSequences.h"
#include "NorvoTestListeners.h"
#include "NorvoTestProject.h"
#include "NorvoTestSupport.h"
#include "NorvoVirtualProductionServer.h"
#include "UObject/StrongObjectPtr.h"
#include "NorvoTrackingAPI/NorvoString.h"
#include <gtest/gtest.h>
#include <string>

using NorvoTestListeners::GHeardEvents;

namespace
{
	const int ServerPort = 10001;

	/**
	 * A follower engine in the test process, on a loopback address of its own, with its multi-engine server running;
	 * the master is a UDP peer on another address, the one engine the follower's settings name.
	 */
	class MultiEngineFollower : public ::testing::Test
	{
	protected:
		FLogCapture Log;
		NorvoTest::FUdpPeer Master;
		std::string MasterAddress = NorvoTest::MakeRandomLoopbackAddress();
		std::string OwnAddress = NorvoTest::MakeRandomLoopbackAddress();
		FNorvoTestProject Project{"[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\nMode=ZVP_StudioProgram\n+OtherMultiEngineIps=" + MasterAddress + "\n"};
		TUniquePtr<FScopedTestEngine> Engine;
		TStrongObjectPtr<UObject> Listener;

		void SetUp() override
		{
			GHeardEvents.Reset();
			ASSERT_TRUE(Master.Bind(MasterAddress, ServerPort));
			FEngineTestOptions Options = Project.MakeOptions();
			Options.ExtraCommandLine = FString::Printf(TEXT("-multihome=%s"), UTF8_TO_TCHAR(OwnAddress.c_str()));
			Engine = MakeUnique<FScopedTestEngine>(Options);
			ASSERT_TRUE(Engine->IsRunning());
			ASSERT_TRUE(Engine->StepFramesUntil([this]() { return Log.Contains(TEXT("Started Norvo Virtual Production server")); }, 20, 0.5f)) << TCHAR_TO_UTF8(*Log.Dump());
			Listener.Reset(NewObject<UObject>(GetTransientPackage(), NorvoTestListeners::MakeMultiEngineListenerClass()));
			FNorvoVirtualProductionServer::Get().SetListener(Listener.Get());
		}

		void TearDown() override
		{
			Listener.Reset();
			Engine.Reset();
		}

		/**
		 * Asks the follower for its timecode until it answers. The server takes datagrams in order and posts each
		 * command to the game thread before it answers: once it answered, the commands sent before wait there.
		 */
		bool Settle()
		{
			for (int Attempt = 0; Attempt < 10; ++Attempt)
			{
				if (Master.SendTo(OwnAddress, ServerPort, "NVPS1 timecode?") && Master.Receive(1000).rfind("NVPS1 timecode ", 0) == 0)
				{
					return true;
				}
			}
			return false;
		}
	};

	struct FCommandCase
	{
		const char* Datagram;
		/** What the listener hears; empty when it hears nothing. */
		const TCHAR* Heard;
		/** A line the command writes; empty when none. */
		const TCHAR* LogLine;
	};
}

// Each command of the master is posted to the game thread: nothing happens until the follower's game thread runs it.
TEST_F(MultiEngineFollower, EachCommandOfTheMasterTakesEffectOnTheGameThread)
{
	const FCommandCase Cases[] = {
		{"NVPS1 triggerCustom 7", TEXT("Custom 7"), TEXT("")},
		// The bytes 1 to 8, least significant first.
		{"NVPS1 triggerCustomEight 578437695752307201", TEXT("Eight 1 2 3 4 5 6 7 8"), TEXT("")},
		{"NVPS1 triggerCustomInt -42", TEXT("Int -42"), TEXT("")},
		// No take can start here (no Take Recorder): the follower says the start failed, not that it records already,
		// and the listener hears the command all the same.
		{"NVPS1 startRecord", TEXT("StartRecord"), TEXT("Received event to start record but the take could not start")},
		{"NVPS1 stopRecord", TEXT("StopRecord"), TEXT("Received event to stop record but already stopped")},
		// The one character of a trigger stands for its key: a digit for the digit key, a letter for the letter key.
		{"NVPS1 triggerAnimation 49", TEXT("AnimationKey One"), TEXT("")},
		{"NVPS1 triggerAnimation 97", TEXT("AnimationKey A"), TEXT("")},
		{"NVPS1 selectCamera 2", TEXT(""), TEXT("Cutting to camera 3")},
	};
	for (const FCommandCase& Case : Cases)
	{
		GHeardEvents.Reset();
		ASSERT_TRUE(Master.SendTo(OwnAddress, ServerPort, Case.Datagram));
		ASSERT_TRUE(Settle()) << Case.Datagram;
		EXPECT_EQ(GHeardEvents.Num(), 0) << Case.Datagram << ": nothing runs on the server's thread";
		Engine->PumpGameThread();
		const TArray<FString> Expected = FString(Case.Heard).IsEmpty() ? TArray<FString>() : TArray<FString>({Case.Heard});
		EXPECT_EQ(GHeardEvents, Expected) << Case.Datagram;
		if (!FString(Case.LogLine).IsEmpty())
		{
			EXPECT_EQ(Log.Count(Case.LogLine, TEXT("LogNorvoVirtualProduction")), 1) << Case.Datagram;
		}
	}
	EXPECT_EQ(Log.Count(TEXT("already recording"), TEXT("LogNorvoVirtualProduction")), 0) << "no take ever ran";
}

TEST_F(MultiEngineFollower, ListenersThatAreGoneOrForeignHearNothing)
{
	FNorvoVirtualProductionServer::Get().SetListener(NewObject<UObject>());
	ASSERT_TRUE(Master.SendTo(OwnAddress, ServerPort, "NVPS1 triggerCustom 1"));
	ASSERT_TRUE(Settle());
	Engine->PumpGameThread();

	UObject* Transient = NewObject<UObject>(GetTransientPackage(), NorvoTestListeners::MakeMultiEngineListenerClass());
	FNorvoVirtualProductionServer::Get().SetListener(Transient);
	Transient->MarkPendingKill();
	CollectGarbage(RF_NoFlags);
	ASSERT_TRUE(Master.SendTo(OwnAddress, ServerPort, "NVPS1 triggerCustom 2"));
	ASSERT_TRUE(Settle());
	Engine->PumpGameThread();
	EXPECT_EQ(GHeardEvents.Num(), 0);
}

// An engine outside the stage is not obeyed; the maker's library counts its datagrams in one line a minute, not one each.
// Only a question for the timecode is answered, to this machine's devices.
TEST_F(MultiEngineFollower, DatagramsFromAnAddressThatIsNoEngineOfTheStageChangeNothing)
{
	NorvoTest::FStandardErrorCapture Errors;
	NorvoTest::FUdpPeer Stranger;
	const std::string StrangerAddress = NorvoTest::MakeRandomLoopbackAddress();
	ASSERT_TRUE(Stranger.Bind(StrangerAddress, 0));
	for (int Index = 0; Index < 5; ++Index)
	{
		ASSERT_TRUE(Stranger.SendTo(OwnAddress, ServerPort, "NVPS1 triggerCustom 9"));
		ASSERT_TRUE(Stranger.SendTo(OwnAddress, ServerPort, "NVPS1 play"));
	}
	// Its question for the timecode, which changes nothing, is answered: devices of this machine jam to it.
	ASSERT_TRUE(Stranger.SendTo(OwnAddress, ServerPort, "NVPS1 timecode?"));
	ASSERT_TRUE(Settle());
	Engine->PumpGameThread();
	Engine->StepFrames(2);
	EXPECT_EQ(GHeardEvents.Num(), 0);
	EXPECT_EQ(Stranger.Receive(3000).rfind("NVPS1 timecode ", 0), 0u);
	EXPECT_EQ(Errors.Count("Dropped 1 datagram(s) from " + StrangerAddress + ", which is not one of the configured engines"), 1u) << Errors.Text();
	EXPECT_EQ(Errors.Count("Dropped"), 1u) << Errors.Text();
	EXPECT_FALSE(Log.Contains(TEXT("Play in editor started")));
}

TEST_F(MultiEngineFollower, MalformedAndTruncatedDatagramsChangeNothing)
{
	const std::string Garbage[] = {"", "NVPS1", "NVPS1 ", "NVPS1 triggerCustom", "NVPS1 triggerCustom -1", "NVPS1 triggerCustomEight 1 2",
		"NVPS1 triggerAnimationKey ../../Maps", "NVPS1 triggerAnimationKey " + std::string(100, 'A'), "NVPS1 triggerCustomInt 99999999999",
		std::string("NVPS1 triggerCustom 7\0\0\0", 24), std::string("\xff\xfe\x00\x01 NVPS1 play", 16), "NVPS2 triggerCustom 7",
		"NVPS1 triggerCustom " + std::string(1000, '7')};
	for (const std::string& Datagram : Garbage)
	{
		ASSERT_TRUE(Master.SendTo(OwnAddress, ServerPort, Datagram.data(), Datagram.size()));
	}
	ASSERT_TRUE(Settle());
	Engine->PumpGameThread();
	EXPECT_EQ(GHeardEvents.Num(), 0);
	// The server still serves.
	ASSERT_TRUE(Master.SendTo(OwnAddress, ServerPort, "NVPS1 triggerCustom 3"));
	ASSERT_TRUE(Settle());
	Engine->PumpGameThread();
	EXPECT_EQ(GHeardEvents, TArray<FString>({TEXT("Custom 3")}));
}

// One address list may name the whole stage: the engine leaves itself out, so it never commands itself.
TEST_F(MultiEngineFollower, TheAddressQueryNamesTheOtherEnginesOnly)
{
	FIPv4Address Own;
	FIPv4Address Other;
	ASSERT_TRUE(FIPv4Address::Parse(UTF8_TO_TCHAR(OwnAddress.c_str()), Own));
	ASSERT_TRUE(FIPv4Address::Parse(UTF8_TO_TCHAR(MasterAddress.c_str()), Other));
	FNorvoVirtualProductionServer& Bridge = FNorvoVirtualProductionServer::Get();

	Bridge.SetIps({Own, Other});
	norvo::NorvoString Text(256);
	ASSERT_TRUE(Bridge.getIpAddresses(Text));
	EXPECT_EQ(std::string(Text.c_str()), MasterAddress);

	Bridge.SetIps({Own});
	Text = "unchanged";
	EXPECT_FALSE(Bridge.getIpAddresses(Text));
	EXPECT_EQ(std::string(Text.c_str()), "unchanged");
	Bridge.SetIps({Other});
}

// An animation key goes to the other engines as the one character of the server's trigger, and each reads it back as
// the same key. The master's datagram is taken off the wire and delivered back to this engine from the master's
// address, as the follower's server takes it; a trigger received is played and not sent on.
TEST_F(MultiEngineFollower, AnAnimationKeyCrossesTheWireAsOneCharacterAndReadsBackAsTheSameKey)
{
	struct FKeyCase
	{
		const TCHAR* Key;
		const char* Datagram;
		const TCHAR* ReadBack;
	};
	const FKeyCase Cases[] = {
		{TEXT("A"), "NVPS1 triggerAnimation 65", TEXT("A")},
		// Key names ignore case, as the engine's do.
		{TEXT("z"), "NVPS1 triggerAnimation 90", TEXT("Z")},
		{TEXT("One"), "NVPS1 triggerAnimation 49", TEXT("One")},
		{TEXT("Zero"), "NVPS1 triggerAnimation 48", TEXT("Zero")},
		{TEXT("nine"), "NVPS1 triggerAnimation 57", TEXT("Nine")},
	};
	NorvoTestSequences::MakeSequence(TEXT("Wave"));
	for (const FKeyCase& Case : Cases)
	{
		GHeardEvents.Reset();
		UNorvoAnimationManager::Get()->AddAnimation(Case.Key, NorvoTestSequences::PathOf(TEXT("Wave")));
		UNorvoAnimationManager::Get()->TriggerAnimation(Engine->GetEditorWorld(), Case.Key);
		const std::string Sent = Master.Receive(3000);
		EXPECT_EQ(Sent, Case.Datagram) << TCHAR_TO_UTF8(Case.Key);

		ASSERT_TRUE(Master.SendTo(OwnAddress, ServerPort, Sent));
		ASSERT_TRUE(Settle());
		Engine->PumpGameThread();
		EXPECT_EQ(GHeardEvents, TArray<FString>({FString(TEXT("AnimationKey ")) + Case.ReadBack})) << TCHAR_TO_UTF8(Case.Key);
		// A broadcast is sent before it returns: had the received trigger gone on, it would be here already.
		EXPECT_EQ(Master.Receive(0), "<timed out>") << TCHAR_TO_UTF8(Case.Key);
	}
}

// A key that has no one-character form is refused by name, never cut to a first letter that would play another
// animation on the other engines. A single digit is none either: the digit stands for its digit key ("7" for "Seven").
TEST_F(MultiEngineFollower, AKeyWithoutAOneCharacterFormIsRefusedWithAWarningNamingIt)
{
	NorvoTestSequences::MakeSequence(TEXT("Wave"));
	for (const TCHAR* Key : {TEXT("NumPadOne"), TEXT("Gamepad_FaceButton_Bottom"), TEXT("7")})
	{
		UNorvoAnimationManager::Get()->AddAnimation(Key, NorvoTestSequences::PathOf(TEXT("Wave")));
		UNorvoAnimationManager::Get()->TriggerAnimation(Engine->GetEditorWorld(), Key);
		const FString Warning = FString::Printf(TEXT("Animation key %s has no one-character form: its trigger is not sent to the other engines"), Key);
		EXPECT_EQ(Log.Count(Warning, TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Warning), 1) << TCHAR_TO_UTF8(*Log.Dump());
	}
	// Nothing went out: the next datagram is the next broadcast.
	ASSERT_TRUE(FNorvoVirtualProductionServer::BroadcastStop());
	EXPECT_EQ(Master.Receive(3000), "NVPS1 stop");
}

// The master's level index is applied to the follower's own sub-level list; only a master tells the others of a switch.
TEST_F(MultiEngineFollower, ALevelSelectStreamsThatSubLevelAndOnlyTheMasterPassesSwitchesOn)
{
	UWorld* EditorWorld = Engine->GetEditorWorld();
	for (const TCHAR* PackageName : {TEXT("/Game/Maps/Sub/A"), TEXT("/Game/Maps/Sub/B")})
	{
		ULevelStreaming* LevelStreaming = NewObject<ULevelStreaming>(EditorWorld, ULevelStreamingDynamic::StaticClass());
		LevelStreaming->SetWorldAssetByPackageName(FName(PackageName));
		EditorWorld->AddStreamingLevel(LevelStreaming);
	}
	ASSERT_TRUE(Engine->StartPlayInEditor());
	ASSERT_TRUE(Master.SendTo(OwnAddress, ServerPort, "NVPS1 selectLevel 1"));
	ASSERT_TRUE(Master.SendTo(OwnAddress, ServerPort, "NVPS1 selectLevel 7"));
	ASSERT_TRUE(Settle());
	ASSERT_TRUE(Engine->StepFramesUntil([]() { return UNorvoLevelSubsystem::Get()->GetActiveStreamingLevelIdx() == 1; }, 20));
	Engine->StepFrames(3);
	EXPECT_EQ(Master.Receive(0), "<timed out>") << "a follower does not pass the switch on";

	GetMutableDefault<UNorvoVirtualProductionSettings>()->bMultiEngineMaster = true;
	ASSERT_TRUE(UNorvoLevelSubsystem::Get()->SelectLevel(0));
	ASSERT_TRUE(Engine->StepFramesUntil([]() { return UNorvoLevelSubsystem::Get()->GetActiveStreamingLevelIdx() == 0 && !UNorvoLevelSubsystem::Get()->IsSwitching(); }, 20));
	GetMutableDefault<UNorvoVirtualProductionSettings>()->bMultiEngineMaster = false;
	EXPECT_EQ(Master.Receive(3000), "NVPS1 selectLevel 0");
}
