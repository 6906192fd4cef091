#include "InputCoreTypes.h"
#include "Modules/ModuleManager.h"

const FKey EKeys::AnyKey(TEXT("AnyKey"));
const FKey EKeys::SpaceBar(TEXT("SpaceBar"));
const FKey EKeys::Enter(TEXT("Enter"));
const FKey EKeys::Zero(TEXT("Zero"));
const FKey EKeys::One(TEXT("One"));
const FKey EKeys::Two(TEXT("Two"));
const FKey EKeys::Three(TEXT("Three"));
const FKey EKeys::A(TEXT("A"));
const FKey EKeys::B(TEXT("B"));
const FKey EKeys::Invalid(NAME_None);

namespace
{
	const TArray<FName>& KnownKeyNames()
	{
		static const TArray<FName> Names = []()
		{
			TArray<FName> All;
			for (TCHAR Letter = TEXT('A'); Letter <= TEXT('Z'); ++Letter)
			{
				const TCHAR Name[2] = {Letter, 0};
				All.Add(FName(Name));
			}
			const TCHAR* const Named[] = {TEXT("Zero"), TEXT("One"), TEXT("Two"), TEXT("Three"), TEXT("Four"), TEXT("Five"), TEXT("Six"),
				TEXT("Seven"), TEXT("Eight"), TEXT("Nine"), TEXT("NumPadZero"), TEXT("NumPadOne"), TEXT("NumPadTwo"), TEXT("NumPadThree"),
				TEXT("NumPadFour"), TEXT("NumPadFive"), TEXT("NumPadSix"), TEXT("NumPadSeven"), TEXT("NumPadEight"), TEXT("NumPadNine"),
				TEXT("SpaceBar"), TEXT("Enter"), TEXT("Escape"), TEXT("Tab"), TEXT("BackSpace"), TEXT("Left"), TEXT("Right"), TEXT("Up"),
				TEXT("Down"), TEXT("LeftShift"), TEXT("RightShift"), TEXT("LeftControl"), TEXT("RightControl"), TEXT("LeftAlt"),
				TEXT("RightAlt"), TEXT("Insert"), TEXT("Delete"), TEXT("Home"), TEXT("End"), TEXT("PageUp"), TEXT("PageDown"),
				TEXT("LeftMouseButton"), TEXT("RightMouseButton"), TEXT("MiddleMouseButton"), TEXT("Gamepad_FaceButton_Bottom"),
				TEXT("Gamepad_FaceButton_Right"), TEXT("Gamepad_FaceButton_Left"), TEXT("Gamepad_FaceButton_Top"), TEXT("AnyKey")};
			for (const TCHAR* Name : Named)
			{
				All.Add(FName(Name));
			}
			for (int32 Number = 1; Number <= 12; ++Number)
			{
				All.Add(FName(*FString::Printf(TEXT("F%d"), Number)));
			}
			return All;
		}();
		return Names;
	}
}

bool FKey::IsValid() const
{
	return KeyName != NAME_None && KnownKeyNames().Contains(KeyName);
}

bool FKey::IsGamepadKey() const
{
	return IsValid() && KeyName.ToString().StartsWith(TEXT("Gamepad_"));
}

void EKeys::GetAllKeys(TArray<FKey>& OutKeys)
{
	OutKeys.Reset();
	for (const FName& Name : KnownKeyNames())
	{
		OutKeys.Add(FKey(Name));
	}
}

IMPLEMENT_MODULE(FDefaultModuleImpl, InputCore);
