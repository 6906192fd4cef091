#include "CoreMinimal.h"
#include "HostProcess.h"
#include "TestFolderTree.h"
#include "TestHttpConnection.h"
#include "TestTcpListener.h"
#include "TestUdpReceiver.h"
#include <atomic>
#include <chrono>
#include <csignal>
#include <map>
#include <httplib.h>
#include <thread>

// The host as a user starts it, given options and settings it cannot use and called by remote controllers as no one
// should: each is said in the log or answered with an error, and the host runs on and stops when told.

using namespace EditorHostProcess;

namespace
{
	const char* const QuitSoon = "-ExecCmds=StandIn.AfterFrames 3 quit";

	std::string CallBody(const std::string& ObjectPath, const std::string& Function, const std::string& Parameters)
	{
		return R"({"objectPath":")" + ObjectPath + R"(","functionName":")" + Function + R"(","parameters":)" + Parameters + "}";
	}

	/** Waits until the host serves Remote Control on its own address. */
	bool WaitForRemoteControl(const FHostProcess& Host)
	{
		const std::string Listening = "Web Remote Control server listening on " + Host.GetAddress() + ":30010.";
		return FHostProcess::WaitFor([&Host, &Listening]() { return Contains(Host.Output(), Listening); }, 60.0);
	}
}

TEST(EditorHostOptions, HelpListsEveryOptionAndOptionsThatDoNotReadAreWarnedAbout)
{
	for (const char* Help : {"--help", "-help"})
	{
		FHostProcess Host({Help});
		ASSERT_EQ(Host.WaitForExit(), 0) << Host.Output();
		const std::string Usage = Host.Output();
		for (const char* Option : {"-game", "-Frames=<N>", "-ExecCmds=", "-multihome=<address>", "-RCWebControlEnable", "-RCWebControlDisable", "-CaptureCards=<name or path>",
				 "-StandInTimeOfDay=<hh:mm[:ss]>", "-MoviePipelineConfig=<queue manifest>", "-NorvoStartFrame=<N>", "-NorvoSegment=<N>", "-help"})
		{
			EXPECT_TRUE(Contains(Usage, Option)) << Help << " lists " << Option << "\n" << Usage;
		}
		EXPECT_FALSE(Contains(Usage, "Engine is initialized")) << "the usage is all it prints";
	}

	struct FCase
	{
		std::vector<std::string> Arguments;
		std::vector<std::string> Warnings;
	};
	const FCase Cases[] = {
		{{"-Frames=abc", "-Frame=100", QuitSoon},
			{"LogHostOptions: Warning: -Frames=abc is not a number of frames (a whole number above 0): the host runs until it is stopped.",
				"LogHostOptions: Warning: Unknown option -Frame=100: it has no effect."}},
		{{"-Frames=-5", "-game=1", QuitSoon},
			{"LogHostOptions: Warning: -Frames=-5 is not a number of frames", "LogHostOptions: Warning: Option -game takes no value: '1' is ignored."}},
	};
	for (const FCase& Case : Cases)
	{
		FHostProcess Host(Case.Arguments);
		ASSERT_EQ(Host.WaitForExit(), 0) << Host.Output();
		const std::string Log = Host.Log();
		for (const std::string& Warning : Case.Warnings)
		{
			EXPECT_TRUE(Contains(Log, Warning)) << Warning << "\n" << Log;
		}
		EXPECT_TRUE(Contains(Log, "Exit requested by console command 'quit'.")) << "a frame limit that does not read sets none\n" << Log;
	}
}

TEST(EditorHostOptions, SettingsOutOfRangeOrAConfigThatIsNotTextAreWarnedAboutAndKeepTheirDefaults)
{
	const std::string Section = "[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]";
	struct FCase
	{
		/** The project's config file the lines are added to. */
		std::string File;
		std::string Lines;
		std::vector<std::string> Warnings;
	};
	const FCase Cases[] = {
		{"DefaultGame.ini", Section + "\nCameras=-3\nTakeTimecodeOffset=99999999999999\nFrameSize=(X=-5,Y=1080)\n+OtherMultiEngineIps=127.0.0.9\n",
			{"Cameras=-3 in [" + Section.substr(1, Section.size() - 2) + "] of ", "/Config/DefaultGame.ini is below its least value 1; it keeps 3",
				"TakeTimecodeOffset=99999999999999 in [", "is out of the range of int32; it keeps 0",
				"FrameSize=(X=-5,Y=1080) in [", "(its X is below its least value 1); it keeps (X=1920,Y=1080)"}},
		// The warning names the file that holds the value, not the saved layer the engine keeps the settings by.
		{"DefaultRemoteControl.ini", "[/Script/WebRemoteControl.RemoteControlSettings]\nRemoteControlHttpServerPort=99999999999\n",
			{"RemoteControlHttpServerPort=99999999999 in [/Script/WebRemoteControl.RemoteControlSettings] of ",
				"/Config/DefaultRemoteControl.ini is out of the range of uint32; it keeps 30010"}},
		{"DefaultGame.ini", std::string("\n\x01\x02\x7f\x00garbage", 13), {"/Config/DefaultGame.ini is not text (character 0x00 at offset"}},
	};
	for (const FCase& Case : Cases)
	{
		FHostProcess Host({"-Frames=3"}, true, {{Case.File, Case.Lines}});
		ASSERT_EQ(Host.WaitForExit(), 0) << Host.Output();
		const std::string Log = Host.Log();
		for (const std::string& Warning : Case.Warnings)
		{
			EXPECT_TRUE(Contains(Log, Warning)) << Warning << "\n" << Log;
		}
		EXPECT_TRUE(Contains(Log, "LogConfig: Warning:")) << Log;
		EXPECT_TRUE(Contains(Log, "Ran 3 frames: exiting.")) << Log;
	}
}

TEST(EditorHostRemoteControl, CallsThatOnceHurtTheHostAreAnsweredAndItsTokenStaysHome)
{
	FHostProcess Host({});
	ASSERT_TRUE(WaitForRemoteControl(Host)) << Host.Output();
	httplib::Client Client(Host.GetAddress(), 30010);
	Client.set_read_timeout(30, 0);
	const auto Call = [&Client](const std::string& Object, const std::string& Function, const std::string& Parameters) {
		const httplib::Result Result = Client.Put("/remote/object/call", CallBody(Object, Function, Parameters), "application/json");
		return Result ? std::make_pair(Result->status, Result->body) : std::make_pair(0, std::string());
	};
	const std::string Library = "/Script/NorvoVirtualProduction.Default__NorvoFunctionLibrary";
	const std::string Headless = "/Script/NorvoHeadless.Default__NorvoHeadlessFunctionLibrary";

	// A precision of twenty million places once overflowed the stack: a float is exact within 149.
	const auto Decimals = Call(Library, "FloatToDPString", R"({"F":1.5,"DecimalPlaces":20000000})");
	EXPECT_EQ(Decimals.first, 200);
	EXPECT_TRUE(Contains(Decimals.second, "\"1.5" + std::string(148, '0') + "\"")) << Decimals.second.substr(0, 300);

	// The map is the editor's: text is not written over it.
	const std::string Map = Host.GetProjectDir() + "/Content/Maps/Stage.umap";
	const std::string MapBefore = ReadFile(Map);
	ASSERT_FALSE(MapBefore.empty());
	const auto Overwrite = Call(Library, "WriteTextFile", R"({"SaveText":"gone","FileName":"Maps/Stage.umap"})");
	EXPECT_TRUE(Contains(Overwrite.second, R"("ReturnValue": false)")) << Overwrite.second;
	EXPECT_EQ(ReadFile(Map), MapBefore);
	// Nor is it, or the LiveLink preset, through a spelling the engine resolves twice ("um..//ap" is "um./ap" once and
	// "umap" the second time); the folders of both stay as they were.
	const std::string Maps = Host.GetProjectDir() + "/Content/Maps";
	const std::string LiveLink = Host.GetProjectDir() + "/Content/LiveLink";
	const std::map<std::string, std::string> MapsBefore = ReadFolderTree(Maps);
	const std::map<std::string, std::string> LiveLinkBefore = ReadFolderTree(LiveLink);
	ASSERT_EQ(LiveLinkBefore.count("Norvo.uasset"), 1u);
	for (const char* Name : {"Maps/Stage.um..//ap", "LiveLink/Norvo.uass..//et", "Maps/Stage.um./ap", "Maps\\\\Stage.umap. "})
	{
		const auto Twice = Call(Library, "WriteTextFile", std::string(R"({"SaveText":"gone","FileName":")") + Name + R"("})");
		EXPECT_EQ(Twice.first, 200) << Name;
		EXPECT_TRUE(Contains(Twice.second, R"("ReturnValue": false)")) << Name << "\n" << Twice.second;
	}
	EXPECT_EQ(ReadFolderTree(Maps), MapsBefore);
	EXPECT_EQ(ReadFolderTree(LiveLink), LiveLinkBefore);
	EXPECT_TRUE(FHostProcess::WaitFor([&Host]() { return Contains(Host.Log(), "WriteTextFile does not write 'LiveLink/Norvo.uass..//et'"); }, 30.0)) << Host.Log();

	// Data nested beyond an event's limit is refused before it is read; an event of plain data still goes out.
	FTestUdpReceiver Receiver;
	EXPECT_TRUE(Contains(Call(Headless, "ConfigureSocket", R"({"Address":"127.0.0.1","Port":)" + std::to_string(Receiver.Port()) + "}").second, R"("ReturnValue": true)"));
	const std::string Deep = std::string(30000, '[') + std::string(30000, ']');
	EXPECT_TRUE(Contains(Call(Headless, "SendSocketEvent", R"({"Event":"Deep","Data":")" + Deep + R"("})").second, R"("ReturnValue": false)"));
	EXPECT_TRUE(Contains(Call(Headless, "SendSocketEvent", R"({"Event":"Plain","Data":"{\"a\":1}"})").second, R"("ReturnValue": true)"));
	std::string Datagram;
	ASSERT_TRUE(Receiver.Receive(Datagram));
	EXPECT_EQ(Datagram, R"({"event":"Plain","data":{"a":1}})");

	// The stored token is not sent to an address a caller names.
	FTestTcpListener Thief;
	const std::string Steal = "http://" + Thief.HostAndPort() + "/steal";
	// The engine's subsystems are objects of the editor engine.
	const std::string Auth = "/Engine/Transient.UnrealEdEngine_0:NorvoAuthSubsystem_0";
	for (const char* Function : {"ConvertAccessToken", "ConvertAccessTokenLens"})
	{
		const std::string Parameter = std::string(Function) == "ConvertAccessToken" ? "RenderManagerAddress" : "LensAddress";
		const auto Reply = Call(Auth, Function, R"({")" + Parameter + R"(":")" + Steal + R"(","ProvidedAccessToken":""})");
		EXPECT_EQ(Reply.first, 200) << Reply.second;
	}
	ASSERT_TRUE(FHostProcess::WaitFor([&Host]() { return Contains(Host.Log(), "Failed to convert the access token: 'http://127.0.0.1:"); }, 30.0)) << Host.Log();
	EXPECT_FALSE(Thief.WasConnectedTo()) << "nothing was sent to the caller's address";

	// A page that reaches the port through a rebound name is refused; a body over the limit is, however it is sent.
	FTestHttpConnection Rebound(Host.GetAddress(), 30010);
	ASSERT_TRUE(Rebound.Send("GET /remote/info HTTP/1.1\r\nHost: attacker.example:30010\r\nOrigin: http://attacker.example\r\n\r\n"));
	EXPECT_EQ(FTestHttpConnection::StatusOf(Rebound.ReadReply()), 403);
	FTestHttpConnection Chunked(Host.GetAddress(), 30010);
	ASSERT_TRUE(Chunked.Send("PUT /remote/object/call HTTP/1.1\r\nHost: " + Host.GetAddress() + "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
		"200000\r\n" + std::string(0x200000, ' ') + "\r\n0\r\n\r\n"));
	const std::string Refused = Chunked.ReadReply();
	EXPECT_EQ(FTestHttpConnection::StatusOf(Refused), 413) << Refused.substr(0, 300);
	EXPECT_TRUE(Contains(FTestHttpConnection::BodyOf(Refused), "errorMessage")) << Refused.substr(0, 300);

	const httplib::Result Info = Client.Get("/remote/info");
	ASSERT_TRUE(Info) << "the host lives on\n" << Host.Output();
	EXPECT_EQ(Info->status, 200);
	Host.Signal(SIGINT);
	EXPECT_EQ(Host.WaitForExit(), 0) << Host.Output();
}

TEST(EditorHostRemoteControl, AClientThatUploadsSlowlyDoesNotHoldUpTheStop)
{
	FHostProcess Host({});
	ASSERT_TRUE(WaitForRemoteControl(Host)) << Host.Output();
	FTestHttpConnection Upload(Host.GetAddress(), 30010);
	ASSERT_TRUE(Upload.Send("PUT /remote/object/call HTTP/1.1\r\nHost: " + Host.GetAddress() + "\r\nContent-Type: application/json\r\nContent-Length: 1000000\r\n\r\n"));
	// A client that keeps sending, a little at a time, never lets a read time-out run out.
	std::atomic<bool> bSending {true};
	std::thread Sender([&Upload, &bSending]() {
		while (bSending && Upload.Send(std::string(64, ' ')))
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
		}
	});
	ASSERT_TRUE(Upload.Send(std::string(1024, ' ')));
	const auto Start = std::chrono::steady_clock::now();
	Host.Signal(SIGINT);
	const int ExitCode = Host.WaitForExit(30.0);
	const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
	bSending = false;
	Upload.Shutdown();
	Sender.join();
	ASSERT_EQ(ExitCode, 0) << Host.Output();
	// A bound that catches a stop waiting on its client, not a measure of speed.
	EXPECT_LT(Seconds, 10.0) << Host.Output();
	EXPECT_TRUE(Contains(Host.Log(), "Web Remote Control server on port 30010 stopped.")) << Host.Log();
}
