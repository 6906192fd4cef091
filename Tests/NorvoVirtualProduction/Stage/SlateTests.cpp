/*
 * Tests the slate actor. The checks cover the static timecode formatting, text that follows the
 * editor's slate and take settings and the engine timecode each frame, and visibility spreading
 * from the clapper board to its attached texts.
 */
#include "CoreMinimal.h"
#include "Components/StaticMeshComponent.h"
#include "Components/TextRenderComponent.h"
#include "Engine/Font.h"
#include "Engine/StaticMesh.h"
#include "Misc/App.h"
#include "NorvoSceneTest.h"
#include "Stage/NorvoSlate.h"
#include <gtest/gtest.h>

TEST(SlateTimecode, ShowsTheEnginesTimecodeWithSpacesForColons)
{
	const struct
	{
		FTimecode Timecode;
		const TCHAR* Text;
	} Cases[] = {
		{FTimecode(1, 2, 3, 4, false), TEXT("01 02 03 04")},
		{FTimecode(1, 2, 3, 4, true), TEXT("01 02 03;04")},
		{FTimecode(0, 0, 0, 0, false), TEXT("00 00 00 00")},
		{FTimecode(-1, 2, 3, 4, false), TEXT("- 01 02 03 04")},
		{FTimecode(0, 0, 0, -5, true), TEXT("- 00 00 00;05")},
		{FTimecode(0, -59, 0, 0, false), TEXT("- 00 59 00 00")},
		{FTimecode(123, 4, 5, 6, false), TEXT("123 04 05 06")},
	};
	// Colons become spaces, and a drop-frame timecode puts ';' before the frames. A negative value
	// in any field gives a leading "- " with the magnitudes shown. Hours are not cut to two
	// digits, so 123 stays 123.
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(ANorvoSlate::TimecodeText(Case.Timecode), Case.Text) << TCHAR_TO_UTF8(Case.Text);
	}
}

TEST_F(FNorvoSceneWithVideoTest, TheSlateShowsTheTakeOfThePanelLiveInTheEditorViewport)
{
	ANorvoSlate* Slate = Spawn<ANorvoSlate>();
	ASSERT_NE(Slate->GetClapperBoard()->GetStaticMesh(), nullptr) << "the board's content loads";
	ASSERT_NE(Slate->GetTimecodeTextRender()->Font, nullptr);
	EXPECT_EQ(Slate->GetTimecodeTextRender()->Font->GetName(), TEXT("TimecodeFont"));
	EXPECT_EQ(Slate->GetTakeTextRender()->Font->GetName(), TEXT("WhiteBoardFont"));
	EXPECT_EQ(Slate->GetTimecodeTextRender()->TextRenderColor, FColor::Red);

	const struct
	{
		const TCHAR* Slate;
		int32 Take;
		const TCHAR* SlateText;
		const TCHAR* TakeText;
	} Cases[] = {
		{TEXT(""), 7, TEXT(""), TEXT("")},
		{TEXT("A12"), 3, TEXT("A12"), TEXT("Take 3")},
		{TEXT("B1"), 0, TEXT("B1"), TEXT("Take 0")},
		{TEXT(""), 3, TEXT(""), TEXT("")},
	};
	// An empty slate blanks both texts even with take 7, while take 0 still shows "Take 0". The
	// last case repeats an empty slate after non-empty ones, so it checks that the texts are
	// cleared.
	for (const auto& Case : Cases)
	{
		Editor()->TakeSlate = Case.Slate;
		Editor()->TakeNumber = Case.Take;
		Step();
		EXPECT_EQ(Slate->GetSlateTextRender()->Text.ToString(), Case.SlateText) << TCHAR_TO_UTF8(Case.Slate) << " " << Case.Take;
		EXPECT_EQ(Slate->GetTakeTextRender()->Text.ToString(), Case.TakeText) << TCHAR_TO_UTF8(Case.Slate) << " " << Case.Take;
		// Compared with the timecode of the same frame that Step just ran.
		EXPECT_EQ(Slate->GetTimecodeTextRender()->Text.ToString(), ANorvoSlate::TimecodeText(FApp::GetTimecode())) << "the engine's timecode of this frame";
	}

	const FString Before = Slate->GetTimecodeTextRender()->Text.ToString();
	// Relies on the engine timecode advancing on every step.
	Step();
	EXPECT_NE(Slate->GetTimecodeTextRender()->Text.ToString(), Before) << "updated every frame";
}

TEST_F(FNorvoSceneTest, HidingTheSlateHidesTheBoardAndItsTexts)
{
	ANorvoSlate* Slate = Spawn<ANorvoSlate>();
	const TArray<USceneComponent*> Parts = {Slate->GetClapperBoard(), Slate->GetTimecodeTextRender(), Slate->GetSlateTextRender(), Slate->GetTakeTextRender()};
	for (USceneComponent* Part : Parts)
	{
		// The board is the root with no parent, and each text is attached directly to the board.
		EXPECT_EQ(Part->GetAttachParent(), Part == Slate->GetClapperBoard() ? nullptr : Slate->GetClapperBoard()) << TCHAR_TO_UTF8(*Part->GetName());
	}
	// Hiding the slate propagates to every attached part; showing it again restores them all.
	Slate->SetVisibility(false);
	for (USceneComponent* Part : Parts)
	{
		EXPECT_FALSE(Part->IsVisible()) << TCHAR_TO_UTF8(*Part->GetName());
	}
	Slate->SetVisibility(true);
	for (USceneComponent* Part : Parts)
	{
		EXPECT_TRUE(Part->IsVisible()) << TCHAR_TO_UTF8(*Part->GetName());
	}
}
