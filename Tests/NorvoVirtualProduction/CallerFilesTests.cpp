#include "CoreMinimal.h"
#include "HAL/PlatformFile.h"
#include "HAL/PlatformFileManager.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NorvoCallerFiles.h"
#include "NorvoCallerPaths.h"
#include "NorvoFunctionLibrary.h"
#include "NorvoTestProject.h"
#include "NorvoWriteFolder.h"
#include "TestFolderTree.h"
#include "TestForwardingPlatformFile.h"
#include "TestTempDirectory.h"
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unistd.h>

// A caller's file is written in the folders the write opened, whatever is renamed or linked in their place meanwhile,
// both where folders are held open (here) and where they are reached by path (as on Windows).

namespace
{
	using NorvoCallerFiles::EWriteResult;

	std::string ReadCallerFileBytes(const std::string& File)
	{
		std::ifstream Stream(File, std::ios::binary);
		return std::string((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
	}

	struct FFolderAccess
	{
		const char* Name;
		TUniquePtr<FNorvoWriteFolder> (*Open)(const FString&);
	};

	void PrintTo(const FFolderAccess& Access, std::ostream* Stream)
	{
		*Stream << Access.Name;
	}

	const FFolderAccess FolderAccesses[] = {
		{"held open", &NorvoWriteFolder::Open},
		{"by path", &NorvoWriteFolder::OpenByPath},
	};

	class CallerFiles : public ::testing::TestWithParam<FFolderAccess>
	{
	protected:
		EWriteResult Save(const FString& Text, const std::string& Relative, bool bReplaceExisting, FString& OutReason)
		{
			TUniquePtr<FNorvoWriteFolder> Folder = GetParam().Open(Base);
			EXPECT_TRUE(Folder.IsValid());
			return Folder ? NorvoCallerFiles::SaveStringIn(*Folder, Text, Base / UTF8_TO_TCHAR(Relative.c_str()), bReplaceExisting, OutReason) : EWriteResult::Failed;
		}

		FTestTempDirectory Temp;
		FTestTempDirectory Outside;
		FString Base = UTF8_TO_TCHAR(Temp.Path().c_str());
	};
}

TEST_P(CallerFiles, WritesWholeFilesAsTheFileHelperEncodesThemAndMakesTheMissingFolders)
{
	for (const FString& Text : {FString(TEXT("take notes\r\n")), FString(TEXT("Szene 1 \u00fcber Br\u00fccke \u2013 Kamera A"))})
	{
		FString Reason;
		EXPECT_EQ(Save(Text, "Notes/Day 1/Take.txt", true, Reason), EWriteResult::Written) << TCHAR_TO_UTF8(*Reason);
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *(Base / TEXT("Reference.txt"))));
		EXPECT_EQ(ReadCallerFileBytes(Temp / "Notes/Day 1/Take.txt"), ReadCallerFileBytes(Temp / "Reference.txt"));
	}
	std::filesystem::remove(Temp / "Reference.txt");
	const std::map<std::string, std::string> Expected = {{"Notes", "folder"}, {"Notes/Day 1", "folder"}};
	std::map<std::string, std::string> Tree = ReadFolderTree(Temp.Path());
	Tree.erase("Notes/Day 1/Take.txt");
	EXPECT_EQ(Tree, Expected) << "no temporary file stays";
}

TEST_P(CallerFiles, RefusesLinksBelowTheFolderAndNeverReplacesWhatItMayNot)
{
	std::filesystem::create_directories(Temp / "Notes");
	std::ofstream(Outside / "Take.txt") << "outside";
	std::ofstream(Temp / "Notes/Kept.txt") << "kept";
	ASSERT_EQ(symlink(Outside.Path().c_str(), (Temp / "Out").c_str()), 0);
	ASSERT_EQ(symlink((Outside / "Take.txt").c_str(), (Temp / "Notes/Link.txt").c_str()), 0);
	const std::map<std::string, std::string> Before = ReadFolderTree(Temp.Path());
	const std::map<std::string, std::string> OutsideBefore = ReadFolderTree(Outside.Path());

	struct FCase
	{
		std::string Relative;
		bool bReplaceExisting;
		EWriteResult Result;
		const TCHAR* Reason;
	};
	const FCase Cases[] = {
		{"Out/Take.txt", true, EWriteResult::Refused, TEXT("is a link, which may lead out of")},
		{"Out/New/Take.txt", true, EWriteResult::Refused, TEXT("is a link, which may lead out of")},
		{"Notes/Link.txt", true, EWriteResult::Refused, TEXT("is a link, which may lead out of")},
		{"Notes/Link.txt", false, EWriteResult::NameTaken, TEXT("exists")},
		{"Notes/Kept.txt", false, EWriteResult::NameTaken, TEXT("exists")},
		// Nothing is made before every folder to make is known to be allowed.
		{"New/Data.uexp/Take.txt", true, EWriteResult::Refused, TEXT("it would make a folder \"Data.uexp\"")},
		{"New/Binaries/UE4Editor.modules/Take.txt", true, EWriteResult::Refused, TEXT("it would make a folder \"UE4Editor.modules\"")},
		// A name longer than any the system takes fails once its folders are made (its temporary file takes a name that
		// fits, then cannot take its own): they go again, and so does the temporary file.
		{"New/Deeper/Deepest/" + std::string(300, 'n') + ".txt", true, EWriteResult::Failed, TEXT("could not take its place")},
		{"Notes", true, EWriteResult::Failed, TEXT("could not take its place")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Relative.substr(0, 80));
		FString Reason;
		EXPECT_EQ(Save(TEXT("caller's text"), Case.Relative, Case.bReplaceExisting, Reason), Case.Result);
		EXPECT_TRUE(Reason.Contains(Case.Reason)) << TCHAR_TO_UTF8(*Reason);
	}
	FString Reason;
	TUniquePtr<FNorvoWriteFolder> Folder = GetParam().Open(Base / TEXT("Notes"));
	ASSERT_TRUE(Folder.IsValid());
	EXPECT_EQ(NorvoCallerFiles::SaveStringIn(*Folder, TEXT("x"), Base / TEXT("Elsewhere.txt"), true, Reason), EWriteResult::Refused);
	EXPECT_TRUE(Reason.Contains(TEXT("does not lie below"))) << TCHAR_TO_UTF8(*Reason);
	EXPECT_EQ(NorvoCallerFiles::SaveStringIn(*Folder, TEXT("x"), Base / TEXT("Notes/../Out/Take.txt"), true, Reason), EWriteResult::Refused);
	EXPECT_TRUE(Reason.Contains(TEXT("is no path of names below"))) << TCHAR_TO_UTF8(*Reason);

	EXPECT_EQ(ReadFolderTree(Temp.Path()), Before);
	EXPECT_EQ(ReadFolderTree(Outside.Path()), OutsideBefore);
	// What may be replaced, is.
	EXPECT_EQ(Save(TEXT("new"), "Notes/Kept.txt", true, Reason), EWriteResult::Written) << TCHAR_TO_UTF8(*Reason);
	EXPECT_EQ(ReadCallerFileBytes(Temp / "Notes/Kept.txt"), "new");
}

namespace
{
	/** Another folder's calls passed on, each counted; the folders it opens count into the same count. */
	class FCountingFolder final : public FNorvoWriteFolder
	{
	public:
		FCountingFolder(TUniquePtr<FNorvoWriteFolder> InInner, int32& InCalls)
			: Inner(MoveTemp(InInner))
			, Calls(InCalls)
		{
		}

		virtual const FString& GetPath() const override { return Inner->GetPath(); }
		virtual TUniquePtr<FNorvoWriteFolder> OpenFolder(const FString& Name, ENorvoFolderEntry& OutEntry) override
		{
			++Calls;
			TUniquePtr<FNorvoWriteFolder> Child = Inner->OpenFolder(Name, OutEntry);
			return Child ? MakeUnique<FCountingFolder>(MoveTemp(Child), Calls) : nullptr;
		}
		virtual bool MakeFolder(const FString& Name) override { ++Calls; return Inner->MakeFolder(Name); }
		virtual void RemoveEmptyFolder(const FString& Name) override { ++Calls; Inner->RemoveEmptyFolder(Name); }
		virtual ENorvoFolderEntry GetEntry(const FString& Name) override { ++Calls; return Inner->GetEntry(Name); }
		virtual bool WriteNewFile(const FString& Name, const TArray<uint8>& Bytes, bool& OutbNameTaken) override { ++Calls; return Inner->WriteNewFile(Name, Bytes, OutbNameTaken); }
		virtual void RemoveFile(const FString& Name) override { ++Calls; Inner->RemoveFile(Name); }
		virtual ENorvoPutInPlace PutInPlace(const FString& From, const FString& To, bool bReplaceExisting) override { ++Calls; return Inner->PutInPlace(From, To, bReplaceExisting); }

	private:
		TUniquePtr<FNorvoWriteFolder> Inner;
		int32& Calls;
	};
}

TEST_P(CallerFiles, TheWalkTakesAFewStepsAFolderHoweverDeepThePathGoes)
{
	// Counted, not timed: a walk that went back over the folders above for each one would take steps growing with the
	// square of the depth.
	constexpr int32 Depth = 120;
	std::string Relative;
	for (int32 Level = 0; Level < Depth; ++Level)
	{
		Relative += "d/";
	}
	for (const bool bMade : {true, false})
	{
		SCOPED_TRACE(bMade ? "the folders are made" : "the folders are there");
		int32 Calls = 0;
		FCountingFolder Counted(GetParam().Open(Base), Calls);
		FString Reason;
		EXPECT_EQ(NorvoCallerFiles::SaveStringIn(Counted, TEXT("x"), Base / UTF8_TO_TCHAR((Relative + "Take.txt").c_str()), true, Reason), EWriteResult::Written) << TCHAR_TO_UTF8(*Reason);
		// Opening a folder, and where it is missing making it and opening it again; then the file's three steps.
		EXPECT_LE(Calls, 3 * Depth + 3);
		EXPECT_EQ(ReadCallerFileBytes(Temp / (Relative + "Take.txt")), "x");
	}
}

INSTANTIATE_TEST_SUITE_P(EitherWay, CallerFiles, ::testing::ValuesIn(FolderAccesses),
	[](const ::testing::TestParamInfo<FFolderAccess>& Info) { return std::string(Info.param.Name) == "by path" ? std::string("ByPath") : std::string("HeldOpen"); });

TEST(CallerFilesHeldOpen, AnOpenedFolderIsTheFolderWrittenWhenALinkTakesItsPlace)
{
	FTestTempDirectory Temp;
	FTestTempDirectory Outside;
	std::filesystem::create_directories(Temp / "Notes");
	TUniquePtr<FNorvoWriteFolder> Base = NorvoWriteFolder::Open(UTF8_TO_TCHAR(Temp.Path().c_str()));
	ASSERT_TRUE(Base.IsValid());
	ENorvoFolderEntry Entry = ENorvoFolderEntry::None;
	TUniquePtr<FNorvoWriteFolder> Notes = Base->OpenFolder(TEXT("Notes"), Entry);
	ASSERT_TRUE(Notes.IsValid());

	// Checked, then swapped: the folder moves away and a link to a folder outside stands under its name.
	std::filesystem::rename(Temp / "Notes", Temp / "Moved");
	ASSERT_EQ(symlink(Outside.Path().c_str(), (Temp / "Notes").c_str()), 0);
	bool bNameTaken = false;
	ASSERT_TRUE(Notes->WriteNewFile(TEXT("Take.txt.tmp"), {'x'}, bNameTaken));
	EXPECT_EQ(Notes->PutInPlace(TEXT("Take.txt.tmp"), TEXT("Take.txt"), false), ENorvoPutInPlace::Done);
	EXPECT_TRUE(Notes->MakeFolder(TEXT("Made")));
	EXPECT_EQ(ReadCallerFileBytes(Temp / "Moved/Take.txt"), "x");
	EXPECT_TRUE(std::filesystem::is_directory(Temp / "Moved/Made"));
	EXPECT_TRUE(ReadFolderTree(Outside.Path()).empty());

	// Seen from the base, the name is a link now, and is not walked into.
	EXPECT_FALSE(Base->OpenFolder(TEXT("Notes"), Entry).IsValid());
	EXPECT_EQ(Entry, ENorvoFolderEntry::Link);
	// A name taken is never replaced, whatever has it.
	ASSERT_TRUE(Notes->WriteNewFile(TEXT("Again.tmp"), {'y'}, bNameTaken));
	EXPECT_FALSE(Notes->WriteNewFile(TEXT("Again.tmp"), {'z'}, bNameTaken));
	EXPECT_TRUE(bNameTaken);
	EXPECT_EQ(Notes->PutInPlace(TEXT("Again.tmp"), TEXT("Take.txt"), false), ENorvoPutInPlace::NameTaken);
	EXPECT_EQ(ReadCallerFileBytes(Temp / "Moved/Take.txt"), "x");
}

namespace
{
	/** Lets a number of threads go on together, round after round: none passes until all have come. */
	class FRoundBarrier
	{
	public:
		explicit FRoundBarrier(int32 InCount)
			: Count(InCount)
		{
		}

		void Arrive()
		{
			std::unique_lock<std::mutex> Lock(Mutex);
			const int64 Round = Rounds;
			if (++Arrived == Count)
			{
				Arrived = 0;
				++Rounds;
				Condition.notify_all();
				return;
			}
			Condition.wait(Lock, [this, Round]() { return Rounds != Round; });
		}

	private:
		const int32 Count;
		int32 Arrived = 0;
		int64 Rounds = 0;
		std::mutex Mutex;
		std::condition_variable Condition;
	};
}

// Two engines saving the same take name into one folder at the same moment: each writes its file under a temporary
// name, then gives it the name without replacing; the one that finds the name taken takes the next free one.
TEST(CallerFilesHeldOpen, TwoSaversOfOneNameAtOnceEachKeepAFileOfTheirOwn)
{
	FTestTempDirectory Temp;
	constexpr int32 Rounds = 300;
	const FString Base = UTF8_TO_TCHAR(Temp.Path().c_str());
	for (int32 Round = 0; Round < Rounds; ++Round)
	{
		std::filesystem::create_directories(Temp / std::to_string(Round));
	}
	FRoundBarrier Together(2);
	std::atomic<int32> NamesLost{0};
	const auto Save = [&](char Saver)
	{
		for (int32 Round = 0; Round < Rounds; ++Round)
		{
			// Each engine holds the folder open by itself.
			TUniquePtr<FNorvoWriteFolder> Folder = NorvoWriteFolder::Open(Base / FString::FromInt(Round));
			const FString TempName = FString::Printf(TEXT("Scene_01_10-00-00-00.%c.saving"), Saver);
			bool bNameTaken = false;
			const bool bWritten = Folder.IsValid() && Folder->WriteNewFile(TempName, {(uint8)Saver}, bNameTaken);
			Together.Arrive();
			ENorvoPutInPlace Put = ENorvoPutInPlace::Failed;
			for (int32 Suffix = 1; bWritten && Suffix <= 3; ++Suffix)
			{
				const FString Name = Suffix == 1 ? FString(TEXT("Scene_01_10-00-00-00.uasset")) : FString::Printf(TEXT("Scene_01_10-00-00-00_%d.uasset"), Suffix);
				Put = Folder->PutInPlace(TempName, Name, false);
				if (Put != ENorvoPutInPlace::NameTaken)
				{
					break;
				}
				++NamesLost;
			}
			EXPECT_EQ(Put, ENorvoPutInPlace::Done) << Saver << " in round " << Round;
		}
	};
	std::thread First(Save, 'a');
	std::thread Second(Save, 'b');
	First.join();
	Second.join();
	for (int32 Round = 0; Round < Rounds; ++Round)
	{
		const std::string Folder = Temp / std::to_string(Round);
		ASSERT_EQ(ReadFolderTree(Folder).size(), 2u) << "round " << Round << ": the two files, no temporary one left";
		const std::multiset<std::string> Contents = {ReadCallerFileBytes(Folder + "/Scene_01_10-00-00-00.uasset"), ReadCallerFileBytes(Folder + "/Scene_01_10-00-00-00_2.uasset")};
		EXPECT_EQ(Contents, (std::multiset<std::string>{"a", "b"})) << "round " << Round << ": each saver's file, neither replaced";
	}
	// Every round one of the two lost the name it found free.
	EXPECT_EQ(NamesLost.load(), Rounds);
}

namespace
{
	/** A file layer of the engine's above the platform's (a sandbox, a pak file's): like every one, it cannot tell a link. */
	class FPlatformFileThatCannotTellALink : public FTestForwardingPlatformFile
	{
	public:
		using FTestForwardingPlatformFile::FTestForwardingPlatformFile;
		const TCHAR* GetName() const override { return TEXT("CannotTellALink"); }
	};

	using CallerFilesInTheEngine = FNorvoEngineTest;
}

TEST_F(CallerFilesInTheEngine, AFileLayerThatCannotTellALinkStillWritesAndTheLinkIsStillRefused)
{
	const FString Content = FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir());
	FTestTempDirectory Outside;
	ASSERT_EQ(symlink(Outside.Path().c_str(), TCHAR_TO_UTF8(*(Content + TEXT("Out")))), 0);
	FPlatformFileThatCannotTellALink CannotTell(FPlatformFileManager::Get().GetPlatformFile());
	FPlatformFileManager::Get().SetPlatformFile(CannotTell);
	const bool bWritten = UNorvoFunctionLibrary::WriteTextFile(TEXT("notes"), TEXT("Notes/New/Take1.txt"));
	const bool bWrittenThroughTheLink = UNorvoFunctionLibrary::WriteTextFile(TEXT("notes"), TEXT("Out/Take1.txt"));
	FPlatformFileManager::Get().RemovePlatformFile(&CannotTell);
	EXPECT_TRUE(bWritten);
	EXPECT_TRUE(FPaths::FileExists(Content + TEXT("Notes/New/Take1.txt")));
	EXPECT_FALSE(bWrittenThroughTheLink);
	EXPECT_TRUE(ReadFolderTree(Outside.Path()).empty());
	unlink(TCHAR_TO_UTF8(*(Content + TEXT("Out"))));
}

TEST_F(CallerFilesInTheEngine, APathDeeperOrLongerThanThePlatformHoldsIsRefusedAtOnceAndOneJustWithinIsWritten)
{
	const FString Content = FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir());
	const std::string ContentFolder = TCHAR_TO_UTF8(*Content);
	// The names of Content's path, and a name a path below it may take up to the deepest any platform holds.
	const int32 ContentDepth = Content.LeftChop(1).Len() - Content.LeftChop(1).Replace(TEXT("/"), TEXT("")).Len();
	const auto Levels = [](int32 Count) {
		FString Path;
		for (int32 Level = 0; Level < Count; ++Level)
		{
			Path += TEXT("d/");
		}
		return Path;
	};
	// Folders of names up to 255 bytes, then a last name of 255 bytes: a full path of Bytes bytes.
	const auto OfLength = [&Content](int32 Bytes) {
		const FString LastName = FString::ChrN(255, TEXT('n'));
		FString Folders;
		while (Content.Len() + Folders.Len() + LastName.Len() < Bytes)
		{
			const int32 Room = Bytes - (Content.Len() + Folders.Len() + LastName.Len());
			Folders += FString::ChrN(FMath::Min(Room - 1, 255), TEXT('d')) + TEXT("/");
		}
		return Folders + LastName;
	};
	FString WithNul = TEXT("n.txtX.umap");
	WithNul[5] = 0;
	const std::map<std::string, std::string> Before = ReadFolderTree(ContentFolder);

	struct FRefused
	{
		const char* What;
		FString Name;
		const TCHAR* Reason;
	};
	const FRefused Refused[] = {
		{"2,040 levels", TEXT("f/") + Levels(2039) + TEXT("x.txt"), TEXT("it has 2041 names as given, and a path goes at most 128 deep")},
		{"800 kB of ways up", TEXT("out/") + FString::ChrN(160000, TEXT('x')).Replace(TEXT("x"), TEXT("a/../")) + TEXT("x.txt"), TEXT("800009 characters long as given")},
		{"one name deeper than any platform holds", Levels(NorvoCallerPaths::MaxDepthOfAnyPlatform - ContentDepth) + TEXT("x.txt"), TEXT("129 folders and names deep")},
		{"a path one byte longer than PATH_MAX takes", OfLength(4096), TEXT("its full path would be 4096 bytes long")},
		{"a name one byte longer than NAME_MAX", TEXT("Notes/") + FString::ChrN(256, TEXT('n')), TEXT("is 256 bytes long")},
		{"a NUL before a map's extension", WithNul, TEXT("it holds a NUL character")},
	};
	FLogCapture Log;
	for (const FRefused& Case : Refused)
	{
		SCOPED_TRACE(Case.What);
		Log.Clear();
		EXPECT_FALSE(UNorvoFunctionLibrary::WriteTextFile(TEXT("x"), Case.Name));
		EXPECT_TRUE(Log.Contains(Case.Reason)) << TCHAR_TO_UTF8(*Log.Dump());
	}
	EXPECT_EQ(ReadFolderTree(ContentFolder), Before) << "nothing is made for a path that is refused";

	// The deepest path, and the longest with the longest name last (whose temporary file's name is longer still).
	const FString Written[] = {Levels(NorvoCallerPaths::MaxDepthOfAnyPlatform - ContentDepth - 1) + TEXT("x.txt"), OfLength(4095)};
	for (const FString& Name : Written)
	{
		EXPECT_TRUE(UNorvoFunctionLibrary::WriteTextFile(TEXT("within"), Name)) << TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_EQ(ReadCallerFileBytes(ContentFolder + TCHAR_TO_UTF8(*Name)), "within");
	}
	std::map<std::string, std::string> After = ReadFolderTree(ContentFolder);
	for (const FString& Name : Written)
	{
		FString Folder = Name;
		while (!Folder.IsEmpty())
		{
			EXPECT_EQ(After.erase(TCHAR_TO_UTF8(*Folder)), 1u) << TCHAR_TO_UTF8(*Folder.Right(40));
			Folder = FPaths::GetPath(Folder);
		}
	}
	EXPECT_EQ(After, Before) << "the files and their folders, and no temporary file";
}
