#include "CoreMinimal.h"
#include "NorvoCallerPaths.h"
#include <gtest/gtest.h>

// How a caller's path is read under each platform's rules. The actions (the files written, the folders made) are
// tested with the functions that write; the Windows reading is tested here, where no Windows file layer is.

namespace
{
	using NorvoCallerPaths::EPathRules;
	using NorvoCallerPaths::EPathUse;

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
			const bool bRead = NorvoCallerPaths::ReadPath(Reading.Path, BaseDir, Reading.Use, Rules, FullPath, Refusal);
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
