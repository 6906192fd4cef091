/*
 * Checks the recorder's take-naming helpers. The next filename is the slate, an underscore and
 * GetTakeName of the take number, and the saved name adds an underscore and SafeTimecodeString of
 * the timecode text.
 */
#include "CoreMinimal.h"
#include "Misc/DateTime.h"
#include "NorvoRecorder.h"
#include <gtest/gtest.h>

TEST(NorvoTakeNaming, TakeNumbersTimecodesAndTheDayNameTakesAsTheTakeRecorderDoes)
{
	struct FCase
	{
		const TCHAR* Slate;
		int32 TakeNumber;
		const TCHAR* Timecode;
		const TCHAR* NextFilename;
		const TCHAR* SavedName;
	};
	// Short take numbers are padded to two digits and 100 is kept whole. Zero and a negative
	// number are pinned too, and each ':' or ';' in the timecode becomes '-' while every other
	// character is kept.
	const FCase Cases[] = {
		{TEXT("A"), 3, TEXT("10:00:00:00"), TEXT("A_03"), TEXT("A_03_10-00-00-00")},
		{TEXT("A"), 100, TEXT("10:00:00:02"), TEXT("A_100"), TEXT("A_100_10-00-00-02")},
		{TEXT("Scene"), 12, TEXT("01:02:03;04"), TEXT("Scene_12"), TEXT("Scene_12_01-02-03-04")},
		{TEXT(""), 3, TEXT("- 00:00:01:00"), TEXT("_03"), TEXT("_03_- 00-00-01-00")},
		{TEXT("B"), 0, TEXT("23:59:59;29"), TEXT("B_00"), TEXT("B_00_23-59-59-29")},
		{TEXT("B"), -1, TEXT("00:00:00:00"), TEXT("B_0-1"), TEXT("B_0-1_00-00-00-00")},
	};
	for (const FCase& Case : Cases)
	{
		const FString NextFilename = FString(Case.Slate) + TEXT("_") + UNorvoRecorder::GetTakeName(Case.TakeNumber);
		EXPECT_EQ(NextFilename, Case.NextFilename);
		EXPECT_EQ(NextFilename + TEXT("_") + UNorvoRecorder::SafeTimecodeString(Case.Timecode), Case.SavedName);
	}
	// Drop-frame timecode text puts ';' before the frames, which is the separator the cases must
	// also handle.
	EXPECT_EQ(FTimecode(1, 2, 3, 4, true).ToString(), TEXT("01:02:03;04")) << "drop-frame timecode text, as the recorder stores it";

	const FDateTime Now = FDateTime::Now();
	const FString Today = UNorvoRecorder::SafeDate();
	// Read twice around midnight: either day is right.
	const FString Expected = FString::Printf(TEXT("%04d-%02d-%02d"), Now.GetYear(), Now.GetMonth(), Now.GetDay());
	const FDateTime After = FDateTime::Now();
	EXPECT_TRUE(Today == Expected || Today == FString::Printf(TEXT("%04d-%02d-%02d"), After.GetYear(), After.GetMonth(), After.GetDay())) << TCHAR_TO_UTF8(*Today);
}
