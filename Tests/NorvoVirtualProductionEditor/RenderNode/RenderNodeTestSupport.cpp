/*
 * Builds fixtures for render-node tests. A test project writes a text map holding rig actors and
 * kept cameras. Level sequences are built in memory with chosen display rates and tick
 * resolutions. A Movie Render Queue job is aimed at that map with an 8x8 output. Sequences and
 * queues are added to the root set so garbage collection leaves them alone, and
 * ReleaseRenderSequence undoes this for sequences. Tests can read the first pixel of a rendered
 * PNG back as a number, and can append render options to the command line for one scope.
 */
#include "RenderNode/RenderNodeTestSupport.h"

#include "LevelSequence.h"
#include "Misc/CommandLine.h"
#include "MoviePipelineMasterConfig.h"
#include "MoviePipelineOutputSetting.h"
#include "MoviePipelineQueue.h"
#include "MovieScene.h"
#include "TakeMetaData.h"
#include "UObject/UnrealType.h"
#include "UObject/Package.h"
#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <png.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Names of the actors written into the map below, in the order they appear there; TaggedReceiver
// is a plain camera set apart only by its "QLR-Remove" tag.
const TCHAR* const GRenderTakeRigActors[5] = {TEXT("RigStage"), TEXT("RigRecordCamera"), TEXT("RigTrackedCamera"), TEXT("RigMediaBox"), TEXT("TaggedReceiver")};
const TCHAR* const GRenderTakeKeptActors[2] = {TEXT("KeptCamera"), TEXT("KeptTagged")};

FRenderNodeProject::FRenderNodeProject()
	: FNorvoTestProject(GNorvoQuietMultiEngine)
{
	// Written into the project's Content/Maps folder and truncated first, so every project starts
	// from the same map; MakeRenderQueue's "/Game/Maps/RenderTake" path refers to this file.
	const std::filesystem::path Map = std::filesystem::path(SourceDir()) / "Content" / "Maps" / "RenderTake.umap";
	std::ofstream Out(Map, std::ios::trunc);
	Out << "; A recorded take's map as it was saved on the stage: the rig, and what the shot needs.\n"
		<< "Begin Package Version=1\n"
		<< "\tBegin Object Class=/Script/Engine.World Name=RenderTake\n"
		<< "\t\tBegin Object Class=/Script/Engine.Level Name=PersistentLevel\n"
		<< "\t\t\tBegin Object Class=/Script/Engine.WorldSettings Name=WorldSettings\n\t\t\tEnd Object\n"
		<< "\t\t\tBegin Object Class=/Script/NorvoVirtualProduction.NorvoStage Name=RigStage\n\t\t\tEnd Object\n"
		<< "\t\t\tBegin Object Class=/Script/NorvoVirtualProduction.NorvoCameraRecord Name=RigRecordCamera\n\t\t\tEnd Object\n"
		<< "\t\t\tBegin Object Class=/Script/NorvoTracking.NorvoCameraCG Name=RigTrackedCamera\n\t\t\tEnd Object\n"
		<< "\t\t\tBegin Object Class=/Script/NorvoVirtualProduction.NorvoMediaBox Name=RigMediaBox\n\t\t\tEnd Object\n"
		<< "\t\t\tBegin Object Class=/Script/Engine.CameraActor Name=TaggedReceiver\n\t\t\t\tTags=(\"QLR-Remove\")\n\t\t\tEnd Object\n"
		<< "\t\t\tBegin Object Class=/Script/Engine.CameraActor Name=KeptCamera\n\t\t\tEnd Object\n"
		<< "\t\t\tBegin Object Class=/Script/Engine.CameraActor Name=KeptTagged\n\t\t\t\tTags=(\"Keep\")\n\t\t\tEnd Object\n"
		<< "\t\tEnd Object\n\tEnd Object\nEnd Package\n";
}

ULevelSequence* MakeRenderSequence(const TCHAR* Name, FFrameRate DisplayRate, int32 StartFrame, int32 EndFrame)
{
	UPackage* Package = CreatePackage(*(FString(TEXT("/Game/Cinematics/Takes/")) + Name));
	ULevelSequence* Sequence = NewObject<ULevelSequence>(Package, Name, RF_Public | RF_Standalone);
	Sequence->Initialize();
	UMovieScene* MovieScene = Sequence->GetMovieScene();
	// Two ticks a display frame, so that the conversion to display frames is exercised.
	const FFrameRate TickResolution(DisplayRate.Numerator * 2, DisplayRate.Denominator == 0 ? 1 : DisplayRate.Denominator);
	MovieScene->SetTickResolutionDirectly(TickResolution);
	// A rate of 0 only comes from a file (the editor refuses to set one): written through reflection as loading does.
	FProperty* DisplayRateProperty = UMovieScene::StaticClass()->FindPropertyByName(TEXT("DisplayRate"));
	*DisplayRateProperty->ContainerPtrToValuePtr<FFrameRate>(MovieScene) = DisplayRate;
	// Start and duration are in ticks, so frames 10 to 20 become ticks 20 to 60 with a duration of
	// 20.
	MovieScene->SetPlaybackRange(FFrameNumber(StartFrame * 2), (EndFrame - StartFrame) * 2);
	// Rooted until ReleaseRenderSequence, so the sequence survives garbage collection between
	// steps of a test.
	Sequence->AddToRoot();
	return Sequence;
}

// 23976 ticks a second against 60000/1001 frames a second gives about 399.9996 ticks a frame, so
// frame starts fall between whole ticks and rounding decides the tick.
const FFrameRate FTakeSavedAt23976::DisplayRate(60000, 1001);
const FFrameRate FTakeSavedAt23976::TickResolution(23976, 1);
const FTimecode FTakeSavedAt23976::TimecodeIn(14, 0, 8, 16, true);
const int32 FTakeSavedAt23976::FirstFrame = 3021472;

int32 NearestTickOfFrame(int32 Frame, FFrameRate DisplayRate, FFrameRate TickResolution)
{
	// Exact in 64 bits: the frame times the ticks a second over the frames a second, halves rounded up.
	const int64 Numerator = (int64)Frame * TickResolution.Numerator * DisplayRate.Denominator;
	// With FirstFrame 3021472 the numerator is 72515255484672, far past 32 bits, over a
	// denominator of 60000; the quotient of about 1208587591.41 rounds to 1208587591 and fits
	// int32 again.
	const int64 Denominator = (int64)TickResolution.Denominator * DisplayRate.Numerator;
	// Adding half the denominator rounds halves up for non-negative numerators only, since the
	// division truncates toward zero.
	return (int32)((Numerator + Denominator / 2) / Denominator);
}

ULevelSequence* MakeTakeAtTicks(const TCHAR* Name, FFrameRate DisplayRate, FFrameRate TickResolution, int32 FirstFrame, int32 Frames)
{
	UPackage* Package = CreatePackage(*(FString(TEXT("/Game/Takes/Old/")) + Name));
	ULevelSequence* Take = NewObject<ULevelSequence>(Package, Name, RF_Public | RF_Standalone);
	Take->Initialize();
	UMovieScene* MovieScene = Take->GetMovieScene();
	MovieScene->SetDisplayRate(DisplayRate);
	MovieScene->SetTickResolutionDirectly(TickResolution);
	const int32 FirstTick = NearestTickOfFrame(FirstFrame, DisplayRate, TickResolution);
	// The end is rounded on its own rather than derived from FirstTick, so the range length in
	// ticks comes from two separate roundings.
	const int32 EndTick = NearestTickOfFrame(FirstFrame + Frames, DisplayRate, TickResolution);
	MovieScene->SetPlaybackRange(TRange<FFrameNumber>(FFrameNumber(FirstTick), FFrameNumber(EndTick)));
	UTakeMetaData* MetaData = Take->FindOrAddMetaData<UTakeMetaData>();
	MetaData->SetSlate(Name);
	MetaData->SetTakeNumber(1);
	MetaData->SetFrameRate(DisplayRate);
	// The timecode is taken from the frame number at the display rate, not from the ticks.
	MetaData->SetTimecodeIn(FTimecode::FromFrameNumber(FFrameNumber(FirstFrame), DisplayRate));
	Take->AddToRoot();
	return Take;
}

ULevelSequence* MakeTakeSavedAt23976(const TCHAR* Name, int32 Frames)
{
	return MakeTakeAtTicks(Name, FTakeSavedAt23976::DisplayRate, FTakeSavedAt23976::TickResolution, FTakeSavedAt23976::FirstFrame, Frames);
}

void ReleaseRenderSequence(ULevelSequence* Sequence)
{
	if (Sequence)
	{
		Sequence->RemoveFromRoot();
		// Unrooting and clearing RF_Standalone together let the next garbage collection reclaim
		// the sequence; a null sequence is ignored.
		Sequence->ClearFlags(RF_Standalone);
	}
}

UMoviePipelineQueue* MakeRenderQueue(ULevelSequence* Sequence, const FString& OutputDirectory, UClass* JobClass)
{
	UMoviePipelineQueue* Queue = NewObject<UMoviePipelineQueue>(GetTransientPackage());
	UMoviePipelineExecutorJob* Job = Queue->AllocateNewJob(JobClass);
	Job->Map = FSoftObjectPath(TEXT("/Game/Maps/RenderTake.RenderTake"));
	if (Sequence)
	{
		// A null sequence leaves the job without one, while the map is still set.
		Job->Sequence = FSoftObjectPath(Sequence);
	}
	Job->JobName = TEXT("Quillon_Take");
	UMoviePipelineMasterConfig* Preset = LoadObject<UMoviePipelineMasterConfig>(nullptr, TEXT("/NorvoTessaly/MovieRenderQueue/NorvoMoviePipelineMasterConfig.NorvoMoviePipelineMasterConfig"));
	// A non-fatal check: the test carries on even when the preset did not load.
	EXPECT_NE(Preset, nullptr) << "the plugin's master configuration";
	Job->SetConfiguration(Preset);
	// When the preset has no output setting, its directory, name format and resolution are left
	// untouched.
	if (UMoviePipelineOutputSetting* Output = Job->GetConfiguration()->FindSetting<UMoviePipelineOutputSetting>())
	{
		Output->OutputDirectory.Path = OutputDirectory;
		Output->FileNameFormat = TEXT("{sequence_name}_CamA.{frame_number}");
		Output->OutputResolution = FIntPoint(8, 8);
	}
	Queue->AddToRoot();
	return Queue;
}

UMoviePipelineOutputSetting* OutputSettingOf(UMoviePipelineQueue* Queue)
{
	// Looks only at the first job, and passing true also finds the setting when it is disabled.
	return Queue->GetJobs()[0]->GetConfiguration()->FindSetting<UMoviePipelineOutputSetting>(true);
}

int64 ReadFirstPixelMilliseconds(const FString& PngFile)
{
	png_image Image {};
	Image.version = PNG_IMAGE_VERSION;
	// -1 marks an unreadable or undecodable file; a real result is at most 24 bits and never
	// negative.
	if (!png_image_begin_read_from_file(&Image, TCHAR_TO_UTF8(*PngFile)))
	{
		return -1;
	}
	Image.format = PNG_FORMAT_RGBA;
	// PNG_IMAGE_SIZE is taken after the RGBA format is set, so the buffer holds four bytes a
	// pixel, and a stride of 0 means packed rows.
	std::vector<png_byte> Pixels(PNG_IMAGE_SIZE(Image));
	if (!png_image_finish_read(&Image, nullptr, Pixels.data(), 0, nullptr))
	{
		return -1;
	}
	// Red, green and blue of the first pixel form one 24-bit value, ignoring alpha: 1, 2, 3 give
	// 66051.
	return ((int64)Pixels[0] << 16) | ((int64)Pixels[1] << 8) | (int64)Pixels[2];
}

FScopedRenderCommandLine::FScopedRenderCommandLine(const FString& Options)
	: Original(FCommandLine::Get())
{
	// Options follow the saved line after one space, so earlier arguments stay in force.
	FCommandLine::Set(*(Original + TEXT(" ") + Options));
}

FScopedRenderCommandLine::~FScopedRenderCommandLine()
{
	// Puts back exactly the line saved at construction, so nested scopes must end in reverse
	// order.
	FCommandLine::Set(*Original);
}
