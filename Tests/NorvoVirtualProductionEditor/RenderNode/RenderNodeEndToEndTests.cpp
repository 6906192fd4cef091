#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "EngineTestHelpers.h"
#include "LevelSequence.h"
#include "Misc/Paths.h"
#include "MoviePipelineEditorBlueprintLibrary.h"
#include "MoviePipelineQueue.h"
#include "MovieScene.h"
#include "NorvoRenderManagerService/RenderManagerService.h"
#include "RenderNode/NorvoMoviePipelineExecutorJob.h"
#include "RenderNode/RenderNodeTestSupport.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "TestChildProcess.h"
#include "TestProjectCopy.h"
#include "TestTempDirectory.h"
#include "UObject/Package.h"
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>

// The whole road on loopback, with real processes: the example stage, with the plugin installed as a user installs it,
// records a take, the take becomes a render job on the render manager (queue manifest and "metadata.json"), and a
// render node, a copy of the project as the repository holds it given exactly the files the job names, started with
// the command line of that job, renders it and reports to a UDP listener.

namespace
{
	namespace fs = std::filesystem;

	const char* const ServiceToken = "stage-token";
	const char* const ExecutorClass = "-MoviePipelineLocalExecutorClass=/Script/NorvoVirtualProductionEditor.NorvoMoviePipelineInProcessExecutor";

	std::string ReadText(const fs::path& Path)
	{
		std::ifstream Stream(Path);
		std::stringstream Text;
		Text << Stream.rdbuf();
		return Text.str();
	}

	std::string MakeHostAddress()
	{
		static std::mt19937 Generator(std::random_device{}());
		std::uniform_int_distribution<int> Octet(1, 254);
		return "127." + std::to_string(Octet(Generator)) + "." + std::to_string(Octet(Generator)) + "." + std::to_string(Octet(Generator));
	}

	/** The host as a child process on its own address, its output in a file; it ends with the test. */
	class FHost
	{
	public:
		FHost(const std::vector<std::string>& Arguments, const fs::path& OutputFile)
			: Process(MakeArgv(Arguments), OutputFile.string())
		{
			EXPECT_TRUE(Process.IsStarted());
		}

		/** The exit code, or -1 when the host did not end in time (it is then killed with this object). */
		int WaitForExit(double TimeoutSeconds) { return Process.WaitForExit(TimeoutSeconds); }
		void Signal(int Number) const { Process.Signal(Number); }

	private:
		static std::vector<std::string> MakeArgv(const std::vector<std::string>& Arguments)
		{
			std::vector<std::string> Argv = {EDITOR_HOST_PATH};
			Argv.insert(Argv.end(), Arguments.begin(), Arguments.end());
			Argv.push_back("-multihome=" + MakeHostAddress());
			return Argv;
		}

		FTestChildProcess Process;
	};

	/** One file of a job's "metadata.json": its role (the file types 0 to 6) and its path. */
	struct FJobFile
	{
		int32 Type = -1;
		fs::path Path;
	};

	/** The "files" of a job's "metadata.json", in their order, and its "cmd"; false when the file does not read. */
	bool ReadJobMetadata(const fs::path& Metadata, std::vector<FJobFile>& OutFiles, std::string& OutCmd)
	{
		TSharedPtr<FJsonObject> Object;
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(UTF8_TO_TCHAR(ReadText(Metadata).c_str())), Object) || !Object.IsValid())
		{
			return false;
		}
		for (const TSharedPtr<FJsonValue>& Value : Object->GetArrayField(TEXT("files")))
		{
			const TSharedPtr<FJsonObject>& File = Value->AsObject();
			OutFiles.push_back(FJobFile{(int32)File->GetNumberField(TEXT("type")), fs::path(TCHAR_TO_UTF8(*File->GetStringField(TEXT("path"))))});
		}
		OutCmd = TCHAR_TO_UTF8(*Object->GetStringField(TEXT("cmd")));
		return Object->GetStringField(TEXT("project")) == TEXT("Stage.uproject");
	}

	std::vector<std::string> SplitArguments(const std::string& Text)
	{
		std::vector<std::string> Arguments;
		std::istringstream Stream(Text);
		for (std::string Argument; Stream >> Argument;)
		{
			Arguments.push_back(Argument);
		}
		return Arguments;
	}

	class FRenderNodeEndToEndTest : public ::testing::Test
	{
	protected:
		FTestTempDirectory Temp;
		norvo::sim::RenderManagerService Service;
		fs::path Project;

		void SetUp() override
		{
			Service.addServiceToken(ServiceToken);
			Service.addProject("Stage");
			std::string Error;
			ASSERT_TRUE(Service.start(&Error)) << Error;
			Project = fs::path(Temp.Path()) / "Stage";
			std::string CopyError;
			ASSERT_TRUE(CopyExampleProject(Project.string(), CopyError)) << CopyError;
			std::ofstream(Project / "Config" / "DefaultGame.ini", std::ios::app)
				<< "\n[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\nbDisableMultiEngine=True\nbUseRemoteRenderer=True\n"
				<< "ManagerAddress=" << Service.url() << "\nAuthenticationToken=" << ServiceToken << "\n";
		}

		fs::path ProjectFile() const { return Project / "Stage.uproject"; }
	};
}

TEST_F(FRenderNodeEndToEndTest, TheStagesTakeIsRenderedByANodeFromExactlyTheFilesOfItsJobAndItsCommandLine)
{
	// The stage records a take of its camera; the stop makes the job, and the stage stops once the job's preview is in.
	{
		const fs::path StageOutput = fs::path(Temp.Path()) / "stage.txt";
		FHost Stage({ProjectFile().string(), "-ExecCmds=ke Default__NorvoEditorFunctionLibrary NorvoResetTakeRecorder, "
			"StandIn.AfterFrames 30 ke Default__NorvoFunctionLibrary StartNorvoRecorder, StandIn.AfterFrames 40 ke Default__NorvoFunctionLibrary StopNorvoRecorder"}, StageOutput);
		ASSERT_TRUE(Service.waitForRequests("create_job", 1, 40000)) << ReadText(StageOutput);
		ASSERT_TRUE(Service.waitForRequests("upload_preview", 1, 20000)) << ReadText(StageOutput);
		Stage.Signal(SIGTERM);
		EXPECT_EQ(Stage.WaitForExit(20.0), 0) << ReadText(StageOutput);
	}
	// The job names its files in the project, each of which exists: the map, the take, then the plugin's master and
	// shot configurations (in the plugin the project installed) and the queue manifest. "metadata.json" lies in the
	// installed plugin's content, which the repository's never sees.
	const fs::path Metadata = Project / "Plugins" / "NorvoTessaly" / "Content" / "MovieRenderQueue" / "metadata.json";
	std::vector<FJobFile> Files;
	std::string Cmd;
	ASSERT_TRUE(ReadJobMetadata(Metadata, Files, Cmd)) << ReadText(Metadata) << ReadText(fs::path(Temp.Path()) / "stage.txt");
	ASSERT_GE(Files.size(), 5u) << ReadText(Metadata);
	std::vector<int32> Types;
	for (const FJobFile& File : Files)
	{
		EXPECT_TRUE(fs::is_regular_file(File.Path)) << File.Path;
		EXPECT_EQ(File.Path.lexically_relative(Project).begin()->string(), File.Type == 5 ? "Saved" : File.Type == 3 || File.Type == 4 ? "Plugins" : "Content")
			<< File.Path;
		Types.push_back(File.Type);
	}
	EXPECT_EQ(Types.front(), 0);
	EXPECT_EQ(Types[1], 1);
	EXPECT_EQ(std::vector<int32>(Types.end() - 3, Types.end()), std::vector<int32>({3, 4, 5}));
	EXPECT_EQ(Files[Files.size() - 3].Path, Project / "Plugins" / "NorvoTessaly" / "Content" / "MovieRenderQueue" / "NorvoMoviePipelineMasterConfig.uasset");
	EXPECT_EQ(Files[Files.size() - 2].Path, Project / "Plugins" / "NorvoTessaly" / "Content" / "MovieRenderQueue" / "NorvoMoviePipelineShotConfig.uasset");

	// The render node's machine: the project as the repository holds it, the plugin installed, and the job's files put
	// in place by their paths in the project.
	const fs::path Node = fs::path(Temp.Path()) / "Node" / "Stage";
	std::string CopyError;
	ASSERT_TRUE(CopyExampleProject(Node.string(), CopyError)) << CopyError;
	for (const FJobFile& File : Files)
	{
		const fs::path Placed = Node / File.Path.lexically_relative(Project);
		fs::create_directories(Placed.parent_path());
		fs::copy_file(File.Path, Placed, fs::copy_options::overwrite_existing);
	}
	const fs::path Manifest = Node / Files.back().Path.lexically_relative(Project);

	// The node: the manifest, the executor class, what the job's settings put in "cmd", and the first segment of the
	// take (its first four frames), as a render manager hands a node its share.
	FTestUdpReceiver Controller;
	std::vector<std::string> Arguments = {(Node / "Stage.uproject").string(), "-game", "-MoviePipelineConfig=" + Manifest.string(), ExecutorClass,
		"-ExecCmds=ke Default__NorvoHeadlessFunctionLibrary ConfigureSocket 127.0.0.1 " + std::to_string(Controller.Port()),
		"-NorvoStartFrame=0", "-NorvoEndFrame=4", "-NorvoSegment=1"};
	for (const std::string& Argument : SplitArguments(Cmd))
	{
		Arguments.push_back(Argument);
	}
	const fs::path NodeOutput = fs::path(Temp.Path()) / "node.txt";
	FHost NodeHost(Arguments, NodeOutput);
	ASSERT_EQ(NodeHost.WaitForExit(70.0), 0) << ReadText(NodeOutput);
	// The executor's class lives in the editor module, which a game loads for it: found at once, never missed first.
	EXPECT_EQ(ReadText(NodeOutput).find("Failed to find object"), std::string::npos) << ReadText(NodeOutput);

	// The frames written, and what the listener heard: progress, done, then the files by name.
	std::vector<std::string> Frames;
	for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Node / "Saved" / "MovieRenders"))
	{
		if (Entry.path().extension() == ".png")
		{
			Frames.push_back(Entry.path().string());
		}
	}
	std::sort(Frames.begin(), Frames.end());
	ASSERT_EQ(Frames.size(), 4u) << ReadText(NodeOutput);
	for (const std::string& Frame : Frames)
	{
		EXPECT_TRUE(std::regex_search(Frame, std::regex("_NorvoCameraAR_0\\.\\d+_0001\\.png$"))) << Frame;
	}
	const std::vector<std::string> Datagrams = Controller.ReceiveUntil("OutputComplete", 5.0);
	// Progress goes out twice a second of real time: a node this quick may be done before the first.
	ASSERT_GE(Datagrams.size(), 2u);
	for (size_t Index = 0; Index + 2 < Datagrams.size(); ++Index)
	{
		EXPECT_TRUE(std::regex_match(Datagrams[Index], std::regex("\\{\"event\":\"JobStatus\",\"data\":\\{(\"time_elapsed\":\\d+,)?\"progress\":\\d+,\"time_remaining\":\\d+,\"status\":\"P\"\\}\\}"))) << Datagrams[Index];
	}
	EXPECT_EQ(Datagrams[Datagrams.size() - 2], "{\"event\":\"JobStatus\",\"data\":{\"status\":\"D\",\"progress\":100,\"time_remaining\":0}}");
	std::string Expected = "{\"event\":\"OutputComplete\",\"data\":{\"path\":[";
	for (size_t Index = 0; Index < Frames.size(); ++Index)
	{
		Expected += (Index ? ",\"" : "\"") + Frames[Index] + "\"";
	}
	EXPECT_EQ(Datagrams.back(), Expected + "],\"part\":1,\"parts\":1}}");

	// A node given a frame option that is no number renders nothing and ends as failed.
	const fs::path FailedOutput = fs::path(Temp.Path()) / "refused.txt";
	std::replace(Arguments.begin(), Arguments.end(), std::string("-NorvoStartFrame=0"), std::string("-NorvoStartFrame=12x"));
	FHost Refused(Arguments, FailedOutput);
	EXPECT_EQ(Refused.WaitForExit(30.0), 1) << ReadText(FailedOutput);
	EXPECT_NE(ReadText(FailedOutput).find("Error: -NorvoStartFrame=12x is not a whole number"), std::string::npos);
	std::string Extra;
	EXPECT_FALSE(Controller.Receive(Extra, 0.5)) << "a refused render sends nothing: " << Extra;
}

TEST_F(FRenderNodeEndToEndTest, ANodeWhoseManifestOrExecutorCannotBeFoundEndsAsFailed)
{
	struct FCase
	{
		std::string Manifest;
		std::string Executor;
		const char* Error;
	};
	const FCase Cases[] = {
		{(Project / "Saved" / "Missing.utxt").string(), ExecutorClass, "could not be loaded; nothing is rendered"},
		{(Project / "Config" / "DefaultGame.ini").string(), ExecutorClass, "could not be loaded; nothing is rendered"},
		{(Project / "Config" / "DefaultGame.ini").string(), "-MoviePipelineLocalExecutorClass=/Script/NoSuchModule.NoSuchExecutor", "could not be found; nothing is rendered"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Manifest + " " + Case.Executor);
		const fs::path Output = fs::path(Temp.Path()) / "node.txt";
		FHost Node({ProjectFile().string(), "-game", "-MoviePipelineConfig=" + Case.Manifest, Case.Executor}, Output);
		EXPECT_EQ(Node.WaitForExit(30.0), 1) << ReadText(Output);
		EXPECT_NE(ReadText(Output).find(Case.Error), std::string::npos) << ReadText(Output);
	}
}

namespace
{
	/** A frame a node wrote: its number, and the milliseconds of world time its picture shows. */
	using FFramesShown = std::map<int32, int64>;

	/**
	 * The frames of "<take>_CamA.<frame><Suffix>.png" files in Folder (Suffix "" for a whole render, "_0001" for
	 * segment 1), with what each shows.
	 */
	FFramesShown FramesIn(const fs::path& Folder, const std::string& Take, const std::string& Suffix)
	{
		FFramesShown Frames;
		const std::regex Name(Take + "_CamA\\.(\\d+)" + Suffix + "\\.png");
		for (const fs::directory_entry& Entry : fs::directory_iterator(Folder))
		{
			std::smatch Match;
			const std::string File = Entry.path().filename().string();
			if (std::regex_match(File, Match, Name))
			{
				Frames[std::stoi(Match[1].str())] = ReadFirstPixelMilliseconds(UTF8_TO_TCHAR(Entry.path().string().c_str()));
			}
		}
		return Frames;
	}
}

TEST(RenderNodeOldTakes, ATakeSavedAt23976TicksASecondRendersWholeTheFramesOfItsSegmentsFromItsTimecodesFrame)
{
	// A 59.94 take that a build before the tick-resolution change saved, whose first tick lies a fraction of a tick
	// before its timecode's frame; the engine itself, rounding that tick down, starts the take a frame early.
	const int32 Frames = 12;
	const int32 SplitAt = 5;
	const FFrameTime EngineStart = FFrameRate::TransformTime(FFrameTime(FFrameNumber(FTakeSavedAt23976::NearestTick(FTakeSavedAt23976::FirstFrame))),
		FTakeSavedAt23976::TickResolution, FTakeSavedAt23976::DisplayRate);
	ASSERT_EQ(EngineStart.FloorToFrame().Value, FTakeSavedAt23976::FirstFrame - 1) << "the take's first tick lies before its frame";
	ASSERT_EQ(FTakeSavedAt23976::TimecodeIn.ToFrameNumber(FTakeSavedAt23976::DisplayRate).Value, FTakeSavedAt23976::FirstFrame);

	// The project of the render nodes holds the take and its job, saved by an editor on it.
	FTestTempDirectory Temp;
	const fs::path Output = fs::path(Temp.Path()) / "Frames";
	FRenderNodeProject Project;
	FScopedTestEngine Editor(Project.MakeOptions());
	ASSERT_TRUE(Editor.IsRunning());
	ULevelSequence* Take = MakeTakeSavedAt23976(TEXT("Scene_04_Take_01"), Frames);
	ASSERT_TRUE(UPackage::SavePackage(Take->GetOutermost(), Take, RF_Standalone, *FPaths::Combine(Editor.GetProjectDir(), TEXT("Content/Takes/Old/Scene_04_Take_01.uasset"))));
	UMoviePipelineQueue* Queue = MakeRenderQueue(Take, UTF8_TO_TCHAR((Output.string() + "/").c_str()), UNorvoMoviePipelineExecutorJob::StaticClass());
	FString Manifest;
	ASSERT_NE(UMoviePipelineEditorBlueprintLibrary::SaveQueueToManifestFile(Queue, Manifest), nullptr);
	Queue->RemoveFromRoot();
	ReleaseRenderSequence(Take);
	const fs::path ProjectFile(TCHAR_TO_UTF8(*Editor.GetProjectFile()));
	Editor.Shutdown();

	// The take rendered whole, then as two segments, each by a render node of its own.
	const std::vector<std::vector<std::string>> Renders = {
		{},
		{"-NorvoStartFrame=0", "-NorvoEndFrame=" + std::to_string(SplitAt), "-NorvoSegment=1"},
		{"-NorvoStartFrame=" + std::to_string(SplitAt), "-NorvoEndFrame=" + std::to_string(Frames), "-NorvoSegment=2"},
	};
	for (size_t Index = 0; Index < Renders.size(); ++Index)
	{
		std::vector<std::string> Arguments = {ProjectFile.string(), "-game", "-MoviePipelineConfig=" + std::string(TCHAR_TO_UTF8(*Manifest)), ExecutorClass};
		Arguments.insert(Arguments.end(), Renders[Index].begin(), Renders[Index].end());
		const fs::path NodeOutput = fs::path(Temp.Path()) / ("node" + std::to_string(Index) + ".txt");
		FHost Node(Arguments, NodeOutput);
		ASSERT_EQ(Node.WaitForExit(70.0), 0) << ReadText(NodeOutput);
	}

	// The whole render starts on the take's timecode's frame and renders exactly the frames of its segments, each
	// showing the same moment of the take.
	const FFramesShown Whole = FramesIn(Output, "Scene_04_Take_01", "");
	FFramesShown Segments = FramesIn(Output, "Scene_04_Take_01", "_0001");
	const FFramesShown Second = FramesIn(Output, "Scene_04_Take_01", "_0002");
	ASSERT_EQ(Segments.size(), (size_t)SplitAt);
	ASSERT_EQ(Second.size(), (size_t)(Frames - SplitAt));
	Segments.insert(Second.begin(), Second.end());
	ASSERT_EQ(Whole.size(), (size_t)Frames);
	EXPECT_EQ(Whole.begin()->first, FTakeSavedAt23976::FirstFrame);
	EXPECT_EQ(Whole.rbegin()->first, FTakeSavedAt23976::FirstFrame + Frames - 1);
	EXPECT_EQ(Whole, Segments);
}
