#include "CoreMinimal.h"
#include "NorvoCallerPaths.h"
#include <gtest/gtest.h>

// How a caller's path is read under each platform's rules. The actions (the files written, the folders made) are
// tested with the functions that write; the Windows reading is tested here, where no Windows file layer is.

namespace
{
	using NorvoCallerPaths::EPathRules;
	using NorvoCallerPaths::EPathUse;
	using NorvoCallerPaths::FPathLimits;

	/** Linux's PATH_MAX and NAME_MAX, and the depth every platform holds. */
	const FPathLimits LinuxLimits = {4096, 255, NorvoCallerPaths::MaxDepthOfAnyPlatform};
	/** A Windows engine's without long paths: MAX_PATH. */
	const FPathLimits WindowsLimits = {260, 255, NorvoCallerPaths::MaxDepthOfAnyPlatform};

	const FPathLimits& LimitsOf(EPathRules Rules)
	{
		return Rules == EPathRules::Windows ? WindowsLimits : LinuxLimits;
	}

	struct FReading
	{
		const TCHAR* Path;
		EPathUse Use;
		/** The full path handed on, or null when the path is refused. */
		const TCHAR* Resolved;
		/** Part of the reason given for a refusal. */
		const TCHAR* Reason;
	};

	void ExpectReadings(EPathRules Rules, const FString& BaseDir, const TArray<FReading>& Readings)
	{
		for (const FReading& Reading : Readings)
		{
			FString FullPath;
			FString Refusal;
			const bool bRead = NorvoCallerPaths::ReadPath(Reading.Path, BaseDir, Reading.Use, Rules, LimitsOf(Rules), FullPath, Refusal);
			SCOPED_TRACE(TCHAR_TO_UTF8(Reading.Path));
			if (Reading.Resolved)
			{
				EXPECT_TRUE(bRead) << TCHAR_TO_UTF8(*Refusal);
				EXPECT_EQ(FullPath, Reading.Resolved);
			}
			else
			{
				EXPECT_FALSE(bRead) << TCHAR_TO_UTF8(*FullPath);
				EXPECT_TRUE(FullPath.IsEmpty());
				EXPECT_TRUE(Refusal.Contains(Reading.Reason)) << TCHAR_TO_UTF8(*Refusal);
			}
		}
	}
}

TEST(CallerPaths, TheWindowsReadingTakesNetworkSharesAndResolvesAWayUpOnce)
{
	const FString BaseDir = TEXT("C:/Program Files/Epic Games/UE_4.27/Engine/Binaries/Win64/");
	ExpectReadings(EPathRules::Windows, BaseDir, {
		// A studio's network share is a full path, with either separator.
		{TEXT("\\\\nas\\takes\\Cam1_Scene_01_10-00-00-00.txt"), EPathUse::FileAnywhere, TEXT("//nas/takes/Cam1_Scene_01_10-00-00-00.txt"), nullptr},
		{TEXT("//nas/takes/Day 2/Cam1_Scene_01_10-00-00-00.txt"), EPathUse::FileAnywhere, TEXT("//nas/takes/Day 2/Cam1_Scene_01_10-00-00-00.txt"), nullptr},
		{TEXT("\\\\nas\\takes\\Renders\\"), EPathUse::FolderAnywhere, TEXT("//nas/takes/Renders"), nullptr},
		// "." and ".." are resolved here, once: what is handed on holds neither.
		{TEXT("D:\\Takes\\Day1\\..\\Day2\\.\\Cam1_Scene_01_10-00-00-00.txt"), EPathUse::FileAnywhere, TEXT("D:/Takes/Day2/Cam1_Scene_01_10-00-00-00.txt"), nullptr},
		{TEXT("\\\\nas\\takes\\Day1\\..\\Cam1.txt"), EPathUse::FileAnywhere, TEXT("//nas/takes/Cam1.txt"), nullptr},
		{TEXT("..\\..\\..\\Takes\\Cam1.txt"), EPathUse::FileAnywhere, TEXT("C:/Program Files/Epic Games/UE_4.27/Takes/Cam1.txt"), nullptr},
		{TEXT("Cam1.txt"), EPathUse::FileAnywhere, TEXT("C:/Program Files/Epic Games/UE_4.27/Engine/Binaries/Win64/Cam1.txt"), nullptr},
		{TEXT("D:/Renders/Old/../New"), EPathUse::FolderAnywhere, TEXT("D:/Renders/New"), nullptr},
		// Never above where the path starts: a drive, or a share.
		{TEXT("D:/../Takes/Cam1.txt"), EPathUse::FileAnywhere, nullptr, TEXT("goes up past the start")},
		{TEXT("\\\\nas\\takes\\..\\other\\Cam1.txt"), EPathUse::FileAnywhere, nullptr, TEXT("goes up past the start")},
		// A share without its name, a device path, and names Windows does not take.
		{TEXT("\\\\nas\\Cam1.txt"), EPathUse::FileAnywhere, nullptr, TEXT("names nothing below the root")},
		{TEXT("\\\\nas"), EPathUse::FolderAnywhere, nullptr, TEXT("without a server and a share")},
		{TEXT("\\\\?\\C:\\Takes\\Cam1.txt"), EPathUse::FileAnywhere, nullptr, TEXT("which Windows keeps out of names")},
		{TEXT("\\\\.\\PhysicalDrive0\\x.txt"), EPathUse::FileAnywhere, nullptr, TEXT("has a part \".\"")},
		{TEXT("\\\\nas\\takes\\Cam*.txt"), EPathUse::FileAnywhere, nullptr, TEXT("which Windows keeps out of names")},
		{TEXT("\\\\nas\\takes\\Cam1.txt:Zone.Identifier"), EPathUse::FileAnywhere, nullptr, TEXT("holds a \":\"")},
		{TEXT("D:\\Takes\\Cam1.txt."), EPathUse::FileAnywhere, nullptr, TEXT("ends in a dot or a blank")},
		{TEXT("D:\\Takes\\..1\\Cam1.txt"), EPathUse::FileAnywhere, nullptr, TEXT("starts with \"..\"")},
		{TEXT("D:\\Takes\\\\Cam1.txt"), EPathUse::FileAnywhere, nullptr, TEXT("empty part")},
		{TEXT("D:\\TAKES~1\\Cam1.txt"), EPathUse::FileAnywhere, nullptr, TEXT("Windows short name")},
		{TEXT("DD:\\Takes\\Cam1.txt"), EPathUse::FileAnywhere, nullptr, TEXT("which is no drive")},
		// A file below the base is named by plain names alone, and never by a full path.
		{TEXT("Notes\\Take1.txt"), EPathUse::FileBelowBase, TEXT("C:/Program Files/Epic Games/UE_4.27/Engine/Binaries/Win64/Notes/Take1.txt"), nullptr},
		{TEXT("Notes\\..\\Take1.txt"), EPathUse::FileBelowBase, nullptr, TEXT("starts with \"..\"")},
		{TEXT("Notes\\.\\Take1.txt"), EPathUse::FileBelowBase, nullptr, TEXT("has a part \".\"")},
		{TEXT("\\\\nas\\takes\\Take1.txt"), EPathUse::FileBelowBase, nullptr, TEXT("it is a full path")},
		{TEXT("D:\\Take1.txt"), EPathUse::FileBelowBase, nullptr, TEXT("it is a full path")},
	});
}

TEST(CallerPaths, TheUnixReadingResolvesAWayUpOnceAndKnowsNoDrivesOrShares)
{
	const FString BaseDir = TEXT("/opt/UnrealEngine/Engine/Binaries/Linux/");
	ExpectReadings(EPathRules::Unix, BaseDir, {
		{TEXT("/srv/takes/Day1/../Day2/./Cam1.txt"), EPathUse::FileAnywhere, TEXT("/srv/takes/Day2/Cam1.txt"), nullptr},
		{TEXT("\\srv\\takes\\Cam1.txt"), EPathUse::FileAnywhere, TEXT("/srv/takes/Cam1.txt"), nullptr},
		{TEXT("../../Takes/Cam1.txt"), EPathUse::FileAnywhere, TEXT("/opt/UnrealEngine/Engine/Takes/Cam1.txt"), nullptr},
		{TEXT("/srv/renders/"), EPathUse::FolderAnywhere, TEXT("/srv/renders"), nullptr},
		{TEXT("/../srv/Cam1.txt"), EPathUse::FileAnywhere, nullptr, TEXT("goes up past the start")},
		{TEXT("//nas/takes/Cam1.txt"), EPathUse::FileAnywhere, nullptr, TEXT("empty part")},
		{TEXT("C:/Takes/Cam1.txt"), EPathUse::FileAnywhere, nullptr, TEXT("starts with a drive")},
		{TEXT("/srv/takes/Cam1.txt:x"), EPathUse::FileAnywhere, nullptr, TEXT("holds a \":\"")},
		{TEXT("/srv/takes/..."), EPathUse::FileAnywhere, nullptr, TEXT("starts with \"..\"")},
		{TEXT("/srv/takes/"), EPathUse::FileAnywhere, nullptr, TEXT("empty part")},
		{TEXT("Notes/../Take1.txt"), EPathUse::FileBelowBase, nullptr, TEXT("starts with \"..\"")},
		{TEXT("Notes/Take1.txt"), EPathUse::FileBelowBase, TEXT("/opt/UnrealEngine/Engine/Binaries/Linux/Notes/Take1.txt"), nullptr},
	});
}

TEST(CallerPaths, APathIsRefusedWhenLongerOrDeeperThanThePlatformHoldsInTheUnitsItCounts)
{
	struct FLimitCase
	{
		const char* What;
		EPathRules Rules;
		FString Path;
		/** Part of the reason given for a refusal; null when the path is read. */
		const TCHAR* Reason;
	};
	const FString LinuxBase = TEXT("/srv/Stage/Content");
	const FString WindowsBase = TEXT("C:/Stage/Content");
	// Names of one letter each after "/": a path of Levels names below the base.
	const auto Levels = [](int32 Count) {
		FString Path = TEXT("d");
		for (int32 Level = 1; Level < Count; ++Level)
		{
			Path += TEXT("/d");
		}
		return Path;
	};
	// A relative name that makes the full path (the base, "/", the name) exactly Units long in the rules' units.
	const auto FillTo = [](int32 Units, int32 UnitsOfBase) { return FString::ChrN(Units - UnitsOfBase - 1, TEXT('n')); };
	// "é" is one UTF-16 unit and two UTF-8 bytes.
	const FString Accented = FString::ChrN(128, TEXT('\u00e9'));
	FString WithNul = TEXT("n.txtX.umap");
	WithNul[5] = 0;
	const FLimitCase Cases[] = {
		{"the deepest path", EPathRules::Unix, Levels(128 - 3), nullptr},
		{"one name deeper", EPathRules::Unix, Levels(128 - 2), TEXT("129 folders and names deep, and a path goes at most 128 deep")},
		{"2,040 levels", EPathRules::Unix, TEXT("f/") + Levels(2039) + TEXT("/x.txt"), TEXT("deep")},
		// Under Windows' classic MAX_PATH, length binds before depth.
		{"the longest path on Windows", EPathRules::Windows, FillTo(259, WindowsBase.Len()), nullptr},
		{"one unit longer on Windows", EPathRules::Windows, FillTo(260, WindowsBase.Len()),
			TEXT("its full path would be 260 characters (UTF-16 units) long, and the system takes a path of at most 259")},
		{"the longest name", EPathRules::Unix, FString::ChrN(255, TEXT('n')), nullptr},
		{"one byte more", EPathRules::Unix, FString::ChrN(256, TEXT('n')), TEXT("is 256 bytes long, and the system takes a name of at most 255")},
		{"128 two-byte characters on Linux", EPathRules::Unix, Accented, TEXT("is 256 bytes long")},
		{"the same name on Windows", EPathRules::Windows, Accented, nullptr},
		{"256 units on Windows", EPathRules::Windows, FString::ChrN(256, TEXT('n')), TEXT("is 256 characters (UTF-16 units) long")},
		// Within the bounds as given, the resolved path counts: a way up taken many times stays shallow.
		{"a way up taken 64 times", EPathRules::Unix, TEXT("/srv") + FString::ChrN(64, TEXT('x')).Replace(TEXT("x"), TEXT("/a/..")) + TEXT("/x.txt"), nullptr},
		// As given, a path is bounded before it is split: its length, then its names, whatever they resolve to.
		{"a way up taken 2,000 times", EPathRules::Unix, TEXT("/srv") + FString::ChrN(2000, TEXT('x')).Replace(TEXT("x"), TEXT("/a/..")) + TEXT("/x.txt"),
			TEXT("it is 10010 characters long as given, and the system takes a path of at most 4095 bytes")},
		{"800 kB of ways up", EPathRules::Unix, TEXT("out/") + FString::ChrN(160000, TEXT('x')).Replace(TEXT("x"), TEXT("a/../")) + TEXT("x.txt"), TEXT("long as given")},
		{"800 kB of one name", EPathRules::Unix, FString::ChrN(800000, TEXT('n')), TEXT("it is 800000 characters long as given")},
		{"4,096 bytes as given in 2,048 characters", EPathRules::Unix, FString::ChrN(2048, TEXT('\u00e9')),
			TEXT("it is 4096 bytes long as given, and the system takes a path of at most 4095")},
		{"a way up taken 66 times", EPathRules::Unix, TEXT("/srv") + FString::ChrN(66, TEXT('x')).Replace(TEXT("x"), TEXT("/a/..")) + TEXT("/x.txt"),
			TEXT("it has 134 names as given, and a path goes at most 128 deep")},
		{"Windows' long paths as given", EPathRules::Windows, FString::ChrN(300, TEXT('x')).Replace(TEXT("x"), TEXT("a\\..\\")) + TEXT("x.txt"), TEXT("long as given")},
		{"a NUL", EPathRules::Unix, WithNul, TEXT("it holds a NUL character, where the system would end the path")},
	};
	for (const FLimitCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		const FString& Base = Case.Rules == EPathRules::Windows ? WindowsBase : LinuxBase;
		FString FullPath;
		FString Refusal;
		const EPathUse Use = Case.Path.StartsWith(TEXT("/")) ? EPathUse::FileAnywhere : EPathUse::FileBelowBase;
		const bool bRead = NorvoCallerPaths::ReadPath(Case.Path, Base, Use, Case.Rules, LimitsOf(Case.Rules), FullPath, Refusal);
		if (!Case.Reason)
		{
			EXPECT_TRUE(bRead) << TCHAR_TO_UTF8(*Refusal);
			EXPECT_EQ(FullPath, Use == EPathUse::FileAnywhere ? TEXT("/srv/x.txt") : Base / Case.Path);
		}
		else
		{
			EXPECT_FALSE(bRead);
			EXPECT_TRUE(FullPath.IsEmpty());
			EXPECT_TRUE(Refusal.Contains(Case.Reason)) << TCHAR_TO_UTF8(*Refusal);
		}
	}
	// The longest path Linux takes, 4,095 bytes and the NUL, with a name of 255 bytes as its last part; and one byte more.
	const auto OfLength = [&LinuxBase](int32 Bytes) {
		const FString LastName = FString::ChrN(255, TEXT('n'));
		FString Folders;
		while (LinuxBase.Len() + 1 + Folders.Len() + LastName.Len() < Bytes)
		{
			const int32 Room = Bytes - (LinuxBase.Len() + 1 + Folders.Len() + LastName.Len());
			Folders += FString::ChrN(FMath::Min(Room - 1, 255), TEXT('d')) + TEXT("/");
		}
		return Folders + LastName;
	};
	FString FullPath;
	FString Refusal;
	EXPECT_TRUE(NorvoCallerPaths::ReadPath(OfLength(4095), LinuxBase, EPathUse::FileBelowBase, EPathRules::Unix, LinuxLimits, FullPath, Refusal)) << TCHAR_TO_UTF8(*Refusal);
	EXPECT_EQ(NorvoCallerPaths::CountUnits(FullPath, EPathRules::Unix), 4095);
	EXPECT_FALSE(NorvoCallerPaths::ReadPath(OfLength(4096), LinuxBase, EPathUse::FileBelowBase, EPathRules::Unix, LinuxLimits, FullPath, Refusal));
	EXPECT_TRUE(Refusal.Contains(TEXT("its full path would be 4096 bytes long, and the system takes a path of at most 4095"))) << TCHAR_TO_UTF8(*Refusal);
}
