#include "CoreMinimal.h"
#include "FuzzSupport.h"
#include "GameFramework/SaveGame.h"
#include "Kismet/GameplayStatics.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

// The bytes of a slot file under Saved/SaveGames, read as LoadGameFromSlot reads them once the file is loaded: into a
// new object of the save-game class the file names (the plugin's stage poses, timecode sources and animations are
// linked in). A save game that loads must save, and what it saves must load back as the same values and save the very
// same bytes: a value the writer cannot read back would be lost at the next editor run.

namespace
{
	/** The saved values of B that are not A's (a NaN is the same NaN when it reads the same). */
	FString ChangedValues(const UObject* A, const UObject* B)
	{
		FString Changed;
		for (TFieldIterator<FProperty> It(A->GetClass()); It; ++It)
		{
			for (int32 Index = 0; !It->HasAnyPropertyFlags(CPF_Transient) && Index < It->ArrayDim; ++Index)
			{
				FString TextA;
				FString TextB;
				It->ExportTextItem(TextA, It->ContainerPtrToValuePtr<void>(A, Index), nullptr, nullptr, PPF_Delimited);
				It->ExportTextItem(TextB, It->ContainerPtrToValuePtr<void>(B, Index), nullptr, nullptr, PPF_Delimited);
				if (!It->Identical_InContainer(A, B, Index) && TextA != TextB)
				{
					Changed += FString::Printf(TEXT("\n%s: %s became %s"), *It->GetName(), *TextA, *TextB);
				}
			}
		}
		return Changed;
	}

	struct FEngineState
	{
		FEngineState()
		{
			// The reflected classes of the linked modules, the plugin's save games among them.
			ProcessNewlyLoadedUObjects();
		}
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static FEngineState EngineState;

	const TArray<uint8> SlotData(Data, (int32)Size);
	if (USaveGame* Loaded = UGameplayStatics::LoadGameFromMemory(SlotData))
	{
		NorvoFuzz::Check(!Loaded->GetClass()->HasAnyClassFlags(CLASS_Abstract), TEXT("a save game of an abstract class was made"));
		TArray<uint8> Saved;
		NorvoFuzz::Check(UGameplayStatics::SaveGameToMemory(Loaded, Saved), TEXT("a loaded save game does not save"));
		USaveGame* Reloaded = UGameplayStatics::LoadGameFromMemory(Saved);
		NorvoFuzz::Check(Reloaded && Reloaded->GetClass() == Loaded->GetClass(), TEXT("what a loaded save game saved does not load"));
		const FString Changed = ChangedValues(Loaded, Reloaded);
		NorvoFuzz::Check(Changed.IsEmpty(), TEXT("a save game read back from what it saved holds other values:") + Changed);
		TArray<uint8> SavedAgain;
		UGameplayStatics::SaveGameToMemory(Reloaded, SavedAgain);
		NorvoFuzz::Check(Saved == SavedAgain, TEXT("a save game read back from what it saved saves differently:\n") +
			NorvoFuzz::FileText(Saved.GetData(), Saved.Num()) + TEXT("\nthen\n") + NorvoFuzz::FileText(SavedAgain.GetData(), SavedAgain.Num()));
	}
	// The save games made are garbage once read; collecting now and then keeps memory flat, and the run fast (a
	// collection walks every object).
	static int32 InputsSinceCollection = 0;
	if (++InputsSinceCollection == 64)
	{
		InputsSinceCollection = 0;
		CollectGarbage(RF_NoFlags);
	}
	return 0;
}
