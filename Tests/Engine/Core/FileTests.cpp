#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/Archive.h"
#include "TestTempDirectory.h"
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
	std::string Narrow(const FString& String)
	{
		return std::string(TCHAR_TO_UTF8(*String));
	}

	std::string Narrow(TArray<FString> Strings)
	{
		Strings.Sort();
		std::string Result;
		for (const FString& String : Strings)
		{
			Result += Narrow(String) + ";";
		}
		return Result;
	}

	std::vector<uint8> Bytes(const TArray<uint8>& Array)
	{
		return std::vector<uint8>(Array.GetData(), Array.GetData() + Array.Num());
	}

	class FileSystemTest : public testing::Test
	{
	protected:
		FString Root() const { return FString(Temp.Path().c_str()); }
		FString PathOf(const TCHAR* Relative) const { return FPaths::Combine(Root(), Relative); }
		void Write(const TCHAR* Relative, const TCHAR* Text) const
		{
			ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *PathOf(Relative)));
		}
		FString Read(const FString& Path) const
		{
			FString Text;
			EXPECT_TRUE(FFileHelper::LoadFileToString(Text, *Path)) << Narrow(Path);
			return Text;
		}

		IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
		IFileManager& FileManager = IFileManager::Get();
		FTestTempDirectory Temp;
	};
}

TEST_F(FileSystemTest, TextEncodingsOnDiskAndBack)
{
	using EEncoding = FFileHelper::EEncodingOptions;
	const FString Accented = TEXT("Gr\u00FC\u00DFe \u20AC");
	struct FCase
	{
		FString Text;
		EEncoding Encoding;
		std::vector<uint8> ExpectedStart;
		int32 ExpectedSize;
		FString ReadBack;
	};
	const FCase Cases[] = {
		// Plain ASCII stays one byte per character, without a byte-order mark.
		{TEXT("plain ascii"), EEncoding::AutoDetect, {'p', 'l'}, 11, TEXT("plain ascii")},
		// Anything else turns the automatic choice into UTF-16LE with its mark.
		{Accented, EEncoding::AutoDetect, {0xFF, 0xFE, 'G', 0}, 2 + 7 * 2, Accented},
		{Accented, EEncoding::ForceUnicode, {0xFF, 0xFE, 'G', 0}, 2 + 7 * 2, Accented},
		{Accented, EEncoding::ForceUTF8, {0xEF, 0xBB, 0xBF, 'G', 'r', 0xC3, 0xBC}, 3 + 11, Accented},
		{Accented, EEncoding::ForceUTF8WithoutBOM, {'G', 'r', 0xC3, 0xBC}, 11, Accented},
		{Accented, EEncoding::ForceAnsi, {'G', 'r', '?', '?', 'e'}, 7, TEXT("Gr??e ?")},
		// Outside the basic plane: a surrogate pair in memory, four bytes in UTF-8.
		{TEXT("\U0001F600"), EEncoding::ForceUTF8WithoutBOM, {0xF0, 0x9F, 0x98, 0x80}, 4, TEXT("\U0001F600")},
	};
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Index);
		// Each file sits in folders that do not exist yet: the writer creates them.
		const FString Path = PathOf(*FString::Printf(TEXT("Encodings/%d/Text.txt"), Index++));
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.Text, *Path, Case.Encoding));
		TArray<uint8> OnDisk;
		ASSERT_TRUE(FFileHelper::LoadFileToArray(OnDisk, *Path));
		EXPECT_EQ(OnDisk.Num(), Case.ExpectedSize);
		ASSERT_GE(OnDisk.Num(), (int32)Case.ExpectedStart.size());
		EXPECT_EQ(std::vector<uint8>(OnDisk.GetData(), OnDisk.GetData() + Case.ExpectedStart.size()), Case.ExpectedStart);
		EXPECT_EQ(Narrow(Read(Path)), Narrow(Case.ReadBack));
	}

	// Big-endian UTF-16 written by another tool is recognised by its mark.
	const TArray<uint8> BigEndian = {0xFE, 0xFF, 0x00, 'O', 0x00, 'k', 0x20, 0xAC};
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(BigEndian, *PathOf(TEXT("BigEndian.txt"))));
	EXPECT_EQ(Narrow(Read(PathOf(TEXT("BigEndian.txt")))), Narrow(TEXT("Ok\u20AC")));
}

TEST_F(FileSystemTest, LinesAndBytes)
{
	const TArray<FString> Lines = {TEXT("first"), TEXT(""), TEXT("third \u00E9")};
	ASSERT_TRUE(FFileHelper::SaveStringArrayToFile(Lines, *PathOf(TEXT("Lines.txt"))));
	TArray<FString> ReadLines;
	ASSERT_TRUE(FFileHelper::LoadFileToStringArray(ReadLines, *PathOf(TEXT("Lines.txt"))));
	ASSERT_EQ(ReadLines.Num(), 3);
	EXPECT_EQ(Narrow(ReadLines[2]), Narrow(Lines[2]));
	EXPECT_TRUE(ReadLines[1].IsEmpty());

	const TArray<uint8> WindowsText = {'x', '\r', '\n', 'y', '\r', '\n'};
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(WindowsText, *PathOf(TEXT("Crlf.txt"))));
	ASSERT_TRUE(FFileHelper::LoadFileToStringArray(ReadLines, *PathOf(TEXT("Crlf.txt"))));
	EXPECT_EQ(Narrow(ReadLines), "x;y;");

	const TArray<uint8> Binary = {0, 1, 0xFF, 0, 7};
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Binary, *PathOf(TEXT("Deep/Er/Binary.bin"))));
	TArray<uint8> ReadBinary = {9};
	ASSERT_TRUE(FFileHelper::LoadFileToArray(ReadBinary, *PathOf(TEXT("Deep/Er/Binary.bin"))));
	EXPECT_EQ(Bytes(ReadBinary), Bytes(Binary));

	// A missing file is a failure that leaves nothing stale behind.
	EXPECT_FALSE(FFileHelper::LoadFileToArray(ReadBinary, *PathOf(TEXT("Missing.bin")), FILEREAD_Silent));
	EXPECT_EQ(ReadBinary.Num(), 0);
	FString Text = TEXT("stale");
	EXPECT_FALSE(FFileHelper::LoadFileToString(Text, *PathOf(TEXT("Missing.txt"))));
	// Writing where a folder stands fails instead of pretending.
	EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("x"), *PathOf(TEXT("Deep")), FFileHelper::EEncodingOptions::AutoDetect, &IFileManager::Get(), FILEWRITE_Silent));
}

TEST_F(FileSystemTest, CopyDirectoryTreeAndDeleteItRecursively)
{
	Write(TEXT("Source/a.txt"), TEXT("A"));
	Write(TEXT("Source/Sub/b.ini"), TEXT("B"));
	Write(TEXT("Source/Sub/Deeper/c.ini"), TEXT("C"));
	ASSERT_TRUE(PlatformFile.CreateDirectoryTree(*PathOf(TEXT("Source/Empty/Nested"))));

	const FString Source = PathOf(TEXT("Source"));
	const FString Dest = PathOf(TEXT("Copies/Dest"));
	ASSERT_TRUE(PlatformFile.CopyDirectoryTree(*Dest, *Source, false));
	EXPECT_EQ(Narrow(Read(Dest + TEXT("/a.txt"))), "A");
	EXPECT_EQ(Narrow(Read(Dest + TEXT("/Sub/b.ini"))), "B");
	EXPECT_EQ(Narrow(Read(Dest + TEXT("/Sub/Deeper/c.ini"))), "C");
	EXPECT_TRUE(PlatformFile.DirectoryExists(*(Dest + TEXT("/Empty/Nested"))));

	// Existing files survive unless overwriting was asked for.
	Write(TEXT("Copies/Dest/a.txt"), TEXT("Changed"));
	ASSERT_TRUE(PlatformFile.CopyDirectoryTree(*Dest, *Source, false));
	EXPECT_EQ(Narrow(Read(Dest + TEXT("/a.txt"))), "Changed");
	ASSERT_TRUE(PlatformFile.CopyDirectoryTree(*(Dest + TEXT("/")), *(Source + TEXT("/")), true));
	EXPECT_EQ(Narrow(Read(Dest + TEXT("/a.txt"))), "A");
	EXPECT_FALSE(PlatformFile.CopyDirectoryTree(*Dest, *PathOf(TEXT("NoSuchSource")), true));

	// A link inside the tree to a folder outside it: deleting the tree must not reach through it.
	Write(TEXT("Outside/keep.txt"), TEXT("K"));
	ASSERT_EQ(symlink(TCHAR_TO_UTF8(*PathOf(TEXT("Outside"))), TCHAR_TO_UTF8(*(Dest + TEXT("/Link")))), 0);
	EXPECT_TRUE(PlatformFile.DeleteDirectoryRecursively(*Dest));
	EXPECT_FALSE(PlatformFile.DirectoryExists(*Dest));
	EXPECT_TRUE(PlatformFile.FileExists(*PathOf(TEXT("Outside/keep.txt"))));
	EXPECT_TRUE(PlatformFile.DirectoryExists(*PathOf(TEXT("Copies"))));
	EXPECT_FALSE(PlatformFile.DeleteDirectoryRecursively(*Dest));
}

TEST_F(FileSystemTest, FindFilesByExtensionAndWildcard)
{
	Write(TEXT("Config/Game.ini"), TEXT("g"));
	Write(TEXT("Config/Engine.INI"), TEXT("e"));
	Write(TEXT("Config/notes.txt"), TEXT("n"));
	Write(TEXT("Config/Sub/Deep.ini"), TEXT("d"));
	ASSERT_TRUE(FileManager.MakeDirectory(*PathOf(TEXT("Config/Folder.ini"))));
	const FString Dir = PathOf(TEXT("Config"));

	struct FCase
	{
		const TCHAR* Extension;
		const char* Expected;
	};
	const FCase Cases[] = {
		{TEXT("ini"), "Engine.INI;Game.ini;"},
		{TEXT(".ini"), "Engine.INI;Game.ini;"},
		{TEXT("*.ini"), "Engine.INI;Game.ini;"},
		{TEXT("G*.ini"), "Game.ini;"},
		{TEXT("txt"), "notes.txt;"},
		{nullptr, "Engine.INI;Game.ini;notes.txt;"},
	};
	for (const FCase& Case : Cases)
	{
		TArray<FString> Found;
		FileManager.FindFiles(Found, *Dir, Case.Extension);
		EXPECT_EQ(Narrow(Found), Case.Expected) << (Case.Extension ? Narrow(Case.Extension) : "null");
	}

	TArray<FString> Found;
	FileManager.FindFiles(Found, *(Dir + TEXT("/*")), false, true);
	EXPECT_EQ(Narrow(Found), "Folder.ini;Sub;");
	Found.Empty();
	FileManager.FindFiles(Found, *(Dir + TEXT("/????.ini")), true, false);
	EXPECT_EQ(Narrow(Found), "Game.ini;");

	FileManager.FindFilesRecursive(Found, *Dir, TEXT("*.ini"), true, false);
	EXPECT_EQ(Narrow(Found), Narrow(TArray<FString>{Dir + TEXT("/Engine.INI"), Dir + TEXT("/Game.ini"), Dir + TEXT("/Sub/Deep.ini")}));

	// The platform layer gives full paths and matches the extension with case, as the engine's does.
	Found.Empty();
	PlatformFile.FindFiles(Found, *Dir, TEXT(".ini"));
	EXPECT_EQ(Narrow(Found), Narrow(TArray<FString>{Dir + TEXT("/Game.ini")}));
	Found.Empty();
	PlatformFile.FindFilesRecursively(Found, *Dir, TEXT(".ini"));
	EXPECT_EQ(Narrow(Found), Narrow(TArray<FString>{Dir + TEXT("/Game.ini"), Dir + TEXT("/Sub/Deep.ini")}));

	int32 Visited = 0;
	EXPECT_FALSE(PlatformFile.IterateDirectory(*Dir, [&Visited](const TCHAR*, bool) { return ++Visited < 2; }));
	EXPECT_EQ(Visited, 2);
	EXPECT_FALSE(PlatformFile.IterateDirectory(*PathOf(TEXT("Missing")), [](const TCHAR*, bool) { return true; }));
}

TEST_F(FileSystemTest, FileManagerCopiesMovesAndDeletes)
{
	Write(TEXT("a.txt"), TEXT("alpha"));
	const FString A = PathOf(TEXT("a.txt"));
	const FString Copied = PathOf(TEXT("New/Folder/b.txt"));

	EXPECT_EQ(FileManager.Copy(*Copied, *A), (uint32)COPY_OK);
	EXPECT_EQ(FileManager.FileSize(*Copied), 5);
	Write(TEXT("New/Folder/b.txt"), TEXT("beta"));
	EXPECT_EQ(FileManager.Copy(*Copied, *A, false), (uint32)COPY_Fail);
	EXPECT_EQ(Narrow(Read(Copied)), "beta");
	EXPECT_EQ(FileManager.Copy(*Copied, *PathOf(TEXT("missing.txt"))), (uint32)COPY_Fail);

	const FString Moved = PathOf(TEXT("Moved/c.txt"));
	EXPECT_FALSE(FileManager.Move(*Copied, *A, false));
	EXPECT_TRUE(FileManager.Move(*Moved, *A));
	EXPECT_FALSE(FileManager.FileExists(*A));
	EXPECT_EQ(Narrow(Read(Moved)), "alpha");

	EXPECT_TRUE(FileManager.Delete(*Moved));
	EXPECT_FALSE(FileManager.Delete(*Moved, true, false, true));
	EXPECT_TRUE(FileManager.Delete(*Moved));
	EXPECT_EQ(FileManager.FileSize(*Moved), -1);

	EXPECT_FALSE(FileManager.DeleteDirectory(*PathOf(TEXT("New"))));
	EXPECT_TRUE(FileManager.DeleteDirectory(*PathOf(TEXT("New")), true, true));
	EXPECT_FALSE(FileManager.DirectoryExists(*PathOf(TEXT("New"))));
	EXPECT_FALSE(FileManager.DeleteDirectory(*PathOf(TEXT("New")), true));
	EXPECT_TRUE(FileManager.DeleteDirectory(*PathOf(TEXT("New")), false));

	Write(TEXT("stamped.txt"), TEXT("s"));
	const FDateTime Stamp(2020, 1, 2, 3, 4, 5, 600);
	EXPECT_TRUE(FileManager.SetTimeStamp(*PathOf(TEXT("stamped.txt")), Stamp));
	EXPECT_EQ(FileManager.GetTimeStamp(*PathOf(TEXT("stamped.txt"))), Stamp);
	EXPECT_EQ(FileManager.GetTimeStamp(*PathOf(TEXT("missing.txt"))), FDateTime::MinValue());
	EXPECT_LT(FileManager.GetFileAgeSeconds(*PathOf(TEXT("missing.txt"))), 0.0);

	PlatformFile.SetReadOnly(*PathOf(TEXT("stamped.txt")), true);
	EXPECT_TRUE(PlatformFile.IsReadOnly(*PathOf(TEXT("stamped.txt"))));
	EXPECT_TRUE(FileManager.Delete(*PathOf(TEXT("stamped.txt")), true, true));
}

TEST_F(FileSystemTest, ArchivesReadBackWhatWasWritten)
{
	const FString Path = PathOf(TEXT("Archives/Data.bin"));
	{
		TUniquePtr<FArchive> Writer(FileManager.CreateFileWriter(*Path));
		ASSERT_TRUE(Writer.IsValid());
		EXPECT_TRUE(Writer->IsSaving());
		int32 Number = -42;
		FString Ascii = TEXT("Stage");
		FString Wide = TEXT("Kamera \u00E9");
		bool bFlag = true;
		*Writer << Number << Ascii << Wide << bFlag;
		EXPECT_EQ(Writer->Tell(), 4 + (4 + 6) + (4 + 9 * 2) + 4);
		EXPECT_TRUE(Writer->Close());
	}
	TUniquePtr<FArchive> Reader(FileManager.CreateFileReader(*Path));
	ASSERT_TRUE(Reader.IsValid());
	EXPECT_TRUE(Reader->IsLoading());
	int32 Number = 0;
	FString Ascii, Wide;
	bool bFlag = false;
	*Reader << Number << Ascii << Wide << bFlag;
	EXPECT_EQ(Number, -42);
	EXPECT_EQ(Narrow(Ascii), "Stage");
	EXPECT_EQ(Narrow(Wide), Narrow(TEXT("Kamera \u00E9")));
	EXPECT_TRUE(bFlag);
	EXPECT_TRUE(Reader->AtEnd());
	EXPECT_FALSE(Reader->IsError());
	// Reading past the end is an error, not garbage.
	*Reader << Number;
	EXPECT_TRUE(Reader->IsError());
	EXPECT_EQ(Number, 0);
	EXPECT_FALSE(Reader->Close());

	EXPECT_EQ(FileManager.CreateFileReader(*PathOf(TEXT("missing.bin"))), nullptr);
	EXPECT_EQ(FileManager.CreateFileWriter(*Path, FILEWRITE_NoReplaceExisting), nullptr);
}

TEST_F(FileSystemTest, AWalkOfAFolderReportsALinkAsWhatItLeadsTo)
{
	Write(TEXT("Folder/file.txt"), TEXT("F"));
	ASSERT_EQ(symlink(TCHAR_TO_UTF8(*PathOf(TEXT("Folder"))), TCHAR_TO_UTF8(*PathOf(TEXT("FolderLink")))), 0);
	ASSERT_EQ(symlink("Folder/file.txt", TCHAR_TO_UTF8(*PathOf(TEXT("FileLink")))), 0);
	ASSERT_EQ(symlink("Missing", TCHAR_TO_UTF8(*PathOf(TEXT("Dangling")))), 0);
	EXPECT_FALSE(PlatformFile.DirectoryExists(*PathOf(TEXT("Dangling"))));

	// In name order, and a dangling link not at all.
	FString Walked;
	EXPECT_TRUE(PlatformFile.IterateDirectory(*PathOf(TEXT("")), [&Walked](const TCHAR* Path, bool bIsDirectory)
	{
		Walked += FPaths::GetCleanFilename(Path) + (bIsDirectory ? TEXT("/;") : TEXT(";"));
		return true;
	}));
	EXPECT_EQ(Narrow(Walked), "FileLink;Folder/;FolderLink/;");
}
