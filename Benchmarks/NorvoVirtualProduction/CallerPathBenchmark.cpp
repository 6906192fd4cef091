// Paths a caller names, each figure beside a baseline measured in the same run:
//
// 1. The game-thread time of a WriteTextFile call, which a Remote Control call of it holds the frame for: on a path as
//    deep as any platform holds (128 names, every folder below Content made), on the longest path Linux takes (4,095
//    bytes, its last name 255 bytes) and on a tester's path of 2,040 levels (refused), beside a write into a folder that
//    is there; against the 60 fps frame budget. And a path of 800 kB of "a/.." pairs beside one of 800 kB that is a
//    single name: both refused, the first no dearer than the second.
// 2. An editor's start (its start-up, one frame, its exit) on a project holding a folder chain as deep as a caller may
//    make it, and on one holding a chain of 2,040 levels (as a caller could make before paths were bounded), beside
//    the same start on the example as it ships: what such a chain adds to every later start.

#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "Misc/Paths.h"
#include "NorvoBenchmarkSupport.h"
#include "NorvoCallerPaths.h"
#include "NorvoFunctionLibrary.h"
#include "TestHostProcess.h"
#include "TestTempDirectory.h"
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <functional>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
	namespace fs = std::filesystem;
	using FClock = std::chrono::steady_clock;
	using NorvoBenchmark::Percentile;

	constexpr double FramePeriodMs = 1000.0 / 60.0;
	constexpr int Calls = 40;
	constexpr int Starts = 3;
	constexpr int TesterLevels = 2040;

	double Milliseconds(FClock::duration Duration)
	{
		return std::chrono::duration<double, std::milli>(Duration).count();
	}

	/** Folders named "d", Count deep, then "x.txt". */
	FString Levels(int32 Count)
	{
		FString Path;
		for (int32 Level = 0; Level < Count; ++Level)
		{
			Path += TEXT("d/");
		}
		return Path + TEXT("x.txt");
	}

	/** Removes what Folder (held open) holds, walking by handle: a chain deeper than a path can name goes too. */
	void RemoveBelow(int Folder)
	{
		const int Listing = dup(Folder);
		DIR* Entries = Listing >= 0 ? fdopendir(Listing) : nullptr;
		if (!Entries)
		{
			return;
		}
		std::vector<std::string> Names;
		while (dirent* Entry = readdir(Entries))
		{
			const std::string Name = Entry->d_name;
			if (Name != "." && Name != "..")
			{
				Names.push_back(Name);
			}
		}
		closedir(Entries);
		for (const std::string& Name : Names)
		{
			struct stat Info;
			if (fstatat(Folder, Name.c_str(), &Info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(Info.st_mode))
			{
				const int Child = openat(Folder, Name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
				if (Child >= 0)
				{
					RemoveBelow(Child);
					close(Child);
				}
				unlinkat(Folder, Name.c_str(), AT_REMOVEDIR);
			}
			else
			{
				unlinkat(Folder, Name.c_str(), 0);
			}
		}
	}

	/** Makes a chain of Count folders named "d" in Folder, folder by folder, as deep as no path could name. */
	void MakeChain(const fs::path& Folder, int Count)
	{
		fs::create_directories(Folder);
		int Current = open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		for (int Level = 0; Level < Count && Current >= 0; ++Level)
		{
			mkdirat(Current, "d", 0777);
			const int Next = openat(Current, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
			close(Current);
			Current = Next;
		}
		if (Current >= 0)
		{
			close(Current);
		}
	}

	/** A copy of the example project in Folder/Stage, with a chain of ChainLevels folders below Content when above 0. */
	fs::path PrepareProject(const fs::path& Folder, int ChainLevels)
	{
		const fs::path Project = Folder / "Stage";
		NorvoBenchmark::WriteEmptyStageProject(Project);
		if (ChainLevels > 0)
		{
			MakeChain(Project / "Content" / "Chain", ChainLevels);
		}
		return Project;
	}

	/** The wall time of one editor start on Project: its start-up, one frame and its exit, in seconds. */
	double TimeStart(const fs::path& Project, const fs::path& Output)
	{
		const auto Start = FClock::now();
		FTestHostProcess Host(EDITOR_HOST_PATH, {(Project / "Stage.uproject").string(), "-Frames=1", "-multihome=" + FTestHostProcess::MakeLoopbackAddress()},
			Output.string());
		const int Exit = Host.WaitForExit(600.0);
		const double Seconds = Milliseconds(FClock::now() - Start) / 1000.0;
		if (Exit != 0)
		{
			std::fprintf(stderr, "The host on %s ended with %d:\n%s\n", Project.c_str(), Exit, Host.Output().c_str());
		}
		return Seconds;
	}

	void StartTimes()
	{
		FTestTempDirectory Temp;
		const fs::path Root(Temp.Path());
		const int DeepestChain = NorvoCallerPaths::MaxDepthOfAnyPlatform;
		const fs::path Plain = PrepareProject(Root / "Plain", 0);
		const fs::path Deepest = PrepareProject(Root / "Deepest", DeepestChain);
		const fs::path Tester = PrepareProject(Root / "Tester", TesterLevels);
		std::vector<double> PlainTimes;
		std::vector<double> DeepestTimes;
		std::vector<double> TesterTimes;
		// Taking turns, so that a machine whose load changes over the run weighs on each alike.
		for (int Run = 0; Run < Starts; ++Run)
		{
			PlainTimes.push_back(TimeStart(Plain, Root / "plain.txt"));
			DeepestTimes.push_back(TimeStart(Deepest, Root / "deepest.txt"));
			if (Run == 0)
			{
				TesterTimes.push_back(TimeStart(Tester, Root / "tester.txt"));
			}
		}
		const int Handle = open(Root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		if (Handle >= 0)
		{
			RemoveBelow(Handle);
			close(Handle);
		}
		std::printf("Editor start (start-up, one frame, exit), median of %d:\n", Starts);
		std::printf("  baseline, the example as it ships:                  %7.2f s\n", Percentile(PlainTimes, 0.5));
		std::printf("  with a chain as deep as a caller may make it (%d): %7.2f s\n", DeepestChain, Percentile(DeepestTimes, 0.5));
		std::printf("  with a chain of %d levels (one start):            %7.2f s\n", TesterLevels, Percentile(TesterTimes, 0.5));
	}

	/** The times of Count calls of WriteTextFile on the names NameOf(call) gives, in milliseconds; how many answered true. */
	std::vector<double> TimeWrites(int Count, const std::function<FString(int)>& NameOf, int& OutWritten)
	{
		std::vector<double> Times;
		OutWritten = 0;
		for (int Index = 0; Index < Count; ++Index)
		{
			const FString Name = NameOf(Index);
			const auto Start = FClock::now();
			OutWritten += UNorvoFunctionLibrary::WriteTextFile(TEXT("take notes"), Name) ? 1 : 0;
			Times.push_back(Milliseconds(FClock::now() - Start));
		}
		return Times;
	}

	void Writes()
	{
		FTestTempDirectory Source;
		const fs::path Project = fs::path(Source.Path()) / "Stage";
		NorvoBenchmark::WriteEmptyStageProject(Project);
		FEngineTestOptions Options;
		Options.SourceProjectDir = UTF8_TO_TCHAR(Project.c_str());
		FScopedTestEngine Engine(Options);
		if (!Engine.IsRunning())
		{
			std::fprintf(stderr, "The engine did not start.\n");
			return;
		}
		const FString Content = FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir());
		const int32 ContentDepth = Content.LeftChop(1).Len() - Content.LeftChop(1).Replace(TEXT("/"), TEXT("")).Len();
		// Below a folder of each call's own, so that every call makes all of its folders.
		const int32 DeepestFolders = NorvoCallerPaths::MaxDepthOfAnyPlatform - ContentDepth - 2;
		const auto Longest = [&Content](int Index) {
			const FString Top = FString::Printf(TEXT("L%03d/"), Index);
			const FString LastName = FString::ChrN(255, TEXT('n'));
			FString Folders = Top;
			while (Content.Len() + Folders.Len() + LastName.Len() < 4095)
			{
				Folders += FString::ChrN(FMath::Min(4095 - (Content.Len() + Folders.Len() + LastName.Len()) - 1, 255), TEXT('d')) + TEXT("/");
			}
			return Folders + LastName;
		};
		int Written = 0;
		const std::vector<double> Baseline = TimeWrites(Calls, [](int Index) { return FString::Printf(TEXT("Notes/Take%03d.txt"), Index); }, Written);
		const int BaselineWritten = Written;
		const std::vector<double> DeepestTimes = TimeWrites(Calls, [DeepestFolders](int Index) { return FString::Printf(TEXT("D%03d/"), Index) + Levels(DeepestFolders); }, Written);
		const int DeepestWritten = Written;
		const std::vector<double> LongestTimes = TimeWrites(Calls, Longest, Written);
		const int LongestWritten = Written;
		const std::vector<double> TesterTimes = TimeWrites(Calls, [](int) { return TEXT("f/") + Levels(TesterLevels - 1); }, Written);
		const int TesterWritten = Written;
		// 800 kB either way: a way up taken 160,000 times, and one long name; both refused as they stand.
		const FString WaysUp = TEXT("out") + FString::ChrN(160000, TEXT('x')).Replace(TEXT("x"), TEXT("/a/.."));
		const FString OneName = FString::ChrN(WaysUp.Len(), TEXT('n'));
		const std::vector<double> WaysUpTimes = TimeWrites(Calls, [&WaysUp](int) { return WaysUp; }, Written);
		const int WaysUpWritten = Written;
		const std::vector<double> OneNameTimes = TimeWrites(Calls, [&OneName](int) { return OneName; }, Written);
		const int OneNameWritten = Written;

		const auto Line = [](const char* Name, const std::vector<double>& Times, int WrittenCount) {
			std::printf("  %-52s p50 %8.3f ms   p99 %8.3f ms   max %8.3f ms   (%d of %zu written)\n", Name, Percentile(Times, 0.5), Percentile(Times, 0.99),
				Percentile(Times, 1.0), WrittenCount, Times.size());
		};
		std::printf("WriteTextFile on the game thread, %d calls each (frame budget %.2f ms at 60 fps):\n", Calls, FramePeriodMs);
		Line("baseline, into a folder that is there:", Baseline, BaselineWritten);
		Line("as deep as any platform holds, every folder made:", DeepestTimes, DeepestWritten);
		Line("the longest path Linux takes (4,095 bytes):", LongestTimes, LongestWritten);
		Line("2,040 levels (refused):", TesterTimes, TesterWritten);
		Line("800 kB as one name (refused), baseline of the next:", OneNameTimes, OneNameWritten);
		Line("800 kB of \"a/..\" pairs (refused):", WaysUpTimes, WaysUpWritten);
	}
}

int main()
{
	Writes();
	StartTimes();
	return 0;
}
