/*
 * Builds a clapperboard actor from a board mesh and three text renders: timecode, slate and take.
 * Each tick, including ticks while paused, UpdateSlate refreshes them. The timecode comes from the
 * application clock. The slate and take come from the editor module when it is loaded. In a game,
 * or whenever the slate text is empty, both board lines are blanked. TimecodeText converts a
 * timecode into the board's font-friendly spelling.
 */
#include "Stage/NorvoSlate.h"

#include "Components/StaticMeshComponent.h"
#include "Components/TextRenderComponent.h"
#include "Engine/Font.h"
#include "Engine/StaticMesh.h"
#if WITH_EDITOR
#include "INorvoVirtualProductionEditor.h"
#endif
#include "Materials/MaterialInterface.h"
#include "Misc/App.h"
#include "UObject/ConstructorHelpers.h"

namespace
{
	/** The slate text and take number of the Take Recorder panel; a game has no panel. */
	FString GetTakeSlate(int32& OutTakeNumber)
	{
		// Zero is set first, so callers see take 0 whenever no editor module answers, including in
		// every game build.
		OutTakeNumber = 0;
#if WITH_EDITOR
		if (INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded())
		{
			OutTakeNumber = Editor->GetTakeNumber();
			return Editor->GetTakeSlate();
		}
#endif
		return FString();
	}

	// Attaches the text to the board and turns it -90 degrees in yaw to match the board's own
	// turn. It applies an offset and a uniform scale in the board's space and starts the text
	// empty. SetupAttachment is a constructor-time call, so this helper belongs in the constructor
	// only.
	void PlaceText(UTextRenderComponent& Text, USceneComponent* Board, const FVector& Location, float Scale)
	{
		Text.SetupAttachment(Board);
		Text.SetRelativeRotation(FRotator(0.f, -90.f, 0.f));
		Text.SetRelativeLocation(Location);
		Text.SetRelativeScale3D(FVector(Scale, Scale, Scale));
		Text.SetText(FText::GetEmpty());
	}
}

ANorvoSlate::ANorvoSlate()
{
	// Ticking even when paused keeps the board's timecode running while the game is paused.
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.bStartWithTickEnabled = true;
	PrimaryActorTick.bTickEvenWhenPaused = true;
	PrimaryActorTick.bHighPriority = true;

	// Static finders resolve each asset once per process; Get yields null for an asset that is not
	// found, which is why the board mesh is set only when found.
	static ConstructorHelpers::FObjectFinderOptional<UStaticMesh> BoardMesh(TEXT("/NorvoTessaly/PreFabs/NorvoSlate/ClapperBoardMesh"));
	static ConstructorHelpers::FObjectFinderOptional<UMaterialInterface> BoardMaterial(TEXT("/Engine/BasicShapes/BasicShapeMaterial"));
	static ConstructorHelpers::FObjectFinderOptional<UFont> TimecodeFont(TEXT("/NorvoTessaly/PreFabs/NorvoSlate/TimecodeFont"));
	static ConstructorHelpers::FObjectFinderOptional<UMaterialInterface> TimecodeMaterial(TEXT("/NorvoTessaly/PreFabs/NorvoSlate/TimecodeFont_Mat"));
	static ConstructorHelpers::FObjectFinderOptional<UFont> WhiteBoardFont(TEXT("/NorvoTessaly/PreFabs/NorvoSlate/WhiteBoardFont"));
	static ConstructorHelpers::FObjectFinderOptional<UMaterialInterface> WhiteBoardMaterial(TEXT("/NorvoTessaly/PreFabs/NorvoSlate/WhiteBoardFont_Mat"));

	ClapperBoard = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("ClapperBoard"));
	RootComponent = ClapperBoard;
	if (UStaticMesh* Mesh = BoardMesh.Get())
	{
		ClapperBoard->SetStaticMesh(Mesh);
	}
	ClapperBoard->SetRelativeRotation(FRotator(0.f, -90.f, 0.f));
	ClapperBoard->SetRelativeLocation(FVector(0.f, 0.f, 0.f));
	// The half scale is inherited by the attached texts, so their offsets and sizes are halved in
	// the world too.
	ClapperBoard->SetRelativeScale3D(FVector(0.5f, 0.5f, 0.5f));
	ClapperBoard->SetMaterial(0, BoardMaterial.Get());

	TimecodeTextRender = CreateDefaultSubobject<UTextRenderComponent>(TEXT("TimecodeTextRender"));
	TimecodeTextRender->SetFont(TimecodeFont.Get());
	TimecodeTextRender->SetMaterial(0, TimecodeMaterial.Get());
	TimecodeTextRender->SetHorizontalAlignment(EHTA_Center);
	TimecodeTextRender->SetVerticalAlignment(EVRTA_TextCenter);
	TimecodeTextRender->SetTextRenderColor(FColor::Red);
	TimecodeTextRender->SetWorldSize(22.f);
	// The offset is in the board's space, so after the board's 0.5 scale the timecode sits at half
	// these distances from the board origin.
	PlaceText(*TimecodeTextRender, ClapperBoard, FVector(0.f, -24.f, 88.f), 1.f);

	SlateTextRender = CreateDefaultSubobject<UTextRenderComponent>(TEXT("SlateTextRender"));
	TakeTextRender = CreateDefaultSubobject<UTextRenderComponent>(TEXT("TakeTextRender"));
	for (UTextRenderComponent* Text : {SlateTextRender, TakeTextRender})
	{
		Text->SetFont(WhiteBoardFont.Get());
		Text->SetMaterial(0, WhiteBoardMaterial.Get());
		Text->SetHorizontalAlignment(EHTA_Left);
		Text->SetVerticalAlignment(EVRTA_TextCenter);
	}
	// Slate and take lines share X and Y and differ only in height, 108 against 62. Their own 0.5
	// scale compounds with the board's 0.5, giving a quarter of full size.
	PlaceText(*SlateTextRender, ClapperBoard, FVector(68.f, -8.f, 108.f), 0.5f);
	PlaceText(*TakeTextRender, ClapperBoard, FVector(68.f, -8.f, 62.f), 0.5f);
}

void ANorvoSlate::SetVisibility(bool IsVisible)
{
	if (ClapperBoard)
	{
		// Passing true propagates the visibility to the attached text renders, so all three hide
		// and show with the board.
		ClapperBoard->SetVisibility(IsVisible, true);
	}
}

void ANorvoSlate::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	UpdateSlate();
}

// Example: 1:2:3:4 non-drop gives "01:02:03:04", then "01 02 03 04"; drop-frame gives "01 02
// 03;04". Any negative field adds a "- " prefix and prints absolute values, so Frames = -5 gives
// "- 00 00 00 05".
FString ANorvoSlate::TimecodeText(const FTimecode& Timecode)
{
	const bool bNegative = Timecode.Hours < 0 || Timecode.Minutes < 0 || Timecode.Seconds < 0 || Timecode.Frames < 0;
	const TCHAR* const Format = Timecode.bDropFrameFormat ? TEXT("%s%02d:%02d:%02d;%02d") : TEXT("%s%02d:%02d:%02d:%02d");
	const FString Text = FString::Printf(Format, bNegative ? TEXT("- ") : TEXT(""), FMath::Abs(Timecode.Hours), FMath::Abs(Timecode.Minutes), FMath::Abs(Timecode.Seconds), FMath::Abs(Timecode.Frames));
	// The board's font has no colon; the drop-frame separator stays.
	return Text.Replace(TEXT(":"), TEXT(" "), ESearchCase::CaseSensitive);
}

void ANorvoSlate::UpdateSlate()
{
	if (TimecodeTextRender)
	{
		TimecodeTextRender->SetText(FText::FromString(TimecodeText(FApp::GetTimecode())));
	}
	int32 TakeNumber = 0;
	const FString Slate = GetTakeSlate(TakeNumber);
	// The editor's take number is only shown alongside a non-empty slate; otherwise both lines are
	// cleared so no stale take remains.
	if (!Slate.IsEmpty() && SlateTextRender && TakeTextRender)
	{
		SlateTextRender->SetText(FText::FromString(Slate));
		TakeTextRender->SetText(FText::FromString(FString::Printf(TEXT("Take %d"), TakeNumber)));
	}
	else if (SlateTextRender && TakeTextRender)
	{
		SlateTextRender->SetText(FText::GetEmpty());
		TakeTextRender->SetText(FText::GetEmpty());
	}
}
