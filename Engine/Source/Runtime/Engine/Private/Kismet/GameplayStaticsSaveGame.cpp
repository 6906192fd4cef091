#include "AssetRegistry/PackageTextFormat.h"
#include "EngineLogs.h"
#include "HAL/FileManager.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "StandInPackages.h"
#include "UObject/Package.h"

DEFINE_LOG_CATEGORY_STATIC(LogSaveGame, Log, All);

// The engine writes save games in a binary format of its own; the stand-in writes the package text format with the
// save game as its one object, so a slot file can be read and checked by eye.

namespace
{
	/** A save-game file larger than this is refused unread: no slot the engine writes comes near it. */
	constexpr int64 MaxSaveGameFileSize = 64 * 1024 * 1024;

	/** A slot name is a plain file name: it never reaches outside the save-game folder. */
	bool IsValidSlotName(const FString& SlotName)
	{
		if (SlotName.IsEmpty() || SlotName == TEXT(".") || SlotName.Contains(TEXT("..")))
		{
			return false;
		}
		for (int32 Index = 0; Index < SlotName.Len(); ++Index)
		{
			const TCHAR Character = SlotName[Index];
			if (Character == TEXT('/') || Character == TEXT('\\') || Character == TEXT(':') || Character < 32)
			{
				return false;
			}
		}
		return true;
	}

	bool GetSlotFilename(const FString& SlotName, FString& OutFilename)
	{
		if (!IsValidSlotName(SlotName))
		{
			UE_LOG(LogSaveGame, Warning, TEXT("'%s' is not a save game slot name (a plain file name is)."), *SlotName);
			return false;
		}
		OutFilename = FPaths::ProjectSavedDir() + TEXT("SaveGames/") + SlotName + TEXT(".sav");
		return true;
	}

	bool IsSaveGameClass(const UClass* Class)
	{
		return Class && Class->IsChildOf(USaveGame::StaticClass()) && !Class->HasAnyClassFlags(CLASS_Abstract);
	}
}

USaveGame* UGameplayStatics::CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass)
{
	UClass* Class = SaveGameClass.Get();
	if (!IsSaveGameClass(Class))
	{
		return nullptr;
	}
	return NewObject<USaveGame>(GetTransientPackage(), Class);
}

bool UGameplayStatics::SaveGameToMemory(USaveGame* SaveGameObject, TArray<uint8>& OutSaveData)
{
	OutSaveData.Reset();
	if (!SaveGameObject)
	{
		return false;
	}
	FPackageTextObject Text;
	Text.ClassPath = SaveGameObject->GetClass()->GetPathName();
	Text.Name = TEXT("SaveGame");
	FStandInPackages::ExportProperties(SaveGameObject, Text.Properties);
	const FString Written = FPackageTextFormat::Write({Text});
	FTCHARToUTF8 Utf8(*Written);
	OutSaveData.Append((const uint8*)Utf8.Get(), Utf8.Length());
	return true;
}

bool UGameplayStatics::SaveDataToSlot(const TArray<uint8>& InSaveData, const FString& SlotName, const int32 UserIndex)
{
	FString Filename;
	if (InSaveData.Num() == 0 || !GetSlotFilename(SlotName, Filename))
	{
		return false;
	}
	// Written beside the slot first, so a failed write leaves the slot's last save whole.
	const FString Partial = Filename + TEXT(".partial");
	if (!FFileHelper::SaveArrayToFile(InSaveData, *Partial) || !IFileManager::Get().Move(*Filename, *Partial, true, true))
	{
		IFileManager::Get().Delete(*Partial, false, true, true);
		UE_LOG(LogSaveGame, Warning, TEXT("Save game slot %s could not be written to %s."), *SlotName, *Filename);
		return false;
	}
	return true;
}

bool UGameplayStatics::SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex)
{
	TArray<uint8> Data;
	return SaveGameToMemory(SaveGameObject, Data) && SaveDataToSlot(Data, SlotName, UserIndex);
}

bool UGameplayStatics::DoesSaveGameExist(const FString& SlotName, const int32 UserIndex)
{
	FString Filename;
	return IsValidSlotName(SlotName) && GetSlotFilename(SlotName, Filename) && IFileManager::Get().FileExists(*Filename);
}

USaveGame* UGameplayStatics::LoadGameFromMemory(const TArray<uint8>& InSaveData)
{
	if (InSaveData.Num() == 0)
	{
		return nullptr;
	}
	FString Text;
	FFileHelper::BufferToString(Text, InSaveData.GetData(), InSaveData.Num());
	TArray<FPackageTextObject> Objects;
	FString Error;
	if (!FPackageTextFormat::Parse(Text, Objects, Error))
	{
		UE_LOG(LogSaveGame, Warning, TEXT("Not a save game: %s"), *Error);
		return nullptr;
	}
	if (Objects.Num() != 1)
	{
		UE_LOG(LogSaveGame, Warning, TEXT("Not a save game: %d objects where one is expected."), Objects.Num());
		return nullptr;
	}
	const FPackageTextObject& Saved = Objects[0];
	UClass* Class = FindObject<UClass>(nullptr, *Saved.ClassPath);
	if (!IsSaveGameClass(Class))
	{
		UE_LOG(LogSaveGame, Warning, TEXT("Not a save game: '%s' is no save game class."), *Saved.ClassPath);
		return nullptr;
	}
	USaveGame* SaveGame = NewObject<USaveGame>(GetTransientPackage(), Class);
	for (const FString& Problem : FStandInPackages::ImportProperties(SaveGame, Saved.Properties, FString::Printf(TEXT("Save game %s"), *Class->GetName())))
	{
		UE_LOG(LogSaveGame, Warning, TEXT("%s"), *Problem);
	}
	return SaveGame;
}

bool UGameplayStatics::LoadDataFromSlot(TArray<uint8>& OutSaveData, const FString& SlotName, const int32 UserIndex)
{
	OutSaveData.Reset();
	FString Filename;
	if (!GetSlotFilename(SlotName, Filename) || !IFileManager::Get().FileExists(*Filename))
	{
		return false;
	}
	const int64 Size = IFileManager::Get().FileSize(*Filename);
	if (Size > MaxSaveGameFileSize)
	{
		UE_LOG(LogSaveGame, Warning, TEXT("Save game slot %s is %lld bytes, more than a save game holds; not read."), *SlotName, Size);
		return false;
	}
	return FFileHelper::LoadFileToArray(OutSaveData, *Filename);
}

USaveGame* UGameplayStatics::LoadGameFromSlot(const FString& SlotName, const int32 UserIndex)
{
	TArray<uint8> Data;
	if (!LoadDataFromSlot(Data, SlotName, UserIndex))
	{
		return nullptr;
	}
	USaveGame* SaveGame = LoadGameFromMemory(Data);
	UE_CLOG(!SaveGame, LogSaveGame, Warning, TEXT("Save game slot %s does not hold a save game."), *SlotName);
	return SaveGame;
}

bool UGameplayStatics::DeleteGameInSlot(const FString& SlotName, const int32 UserIndex)
{
	FString Filename;
	return GetSlotFilename(SlotName, Filename) && IFileManager::Get().Delete(*Filename, true, true, true);
}
