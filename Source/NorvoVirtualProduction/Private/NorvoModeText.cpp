#include "NorvoModeText.h"

#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

FString NorvoModeText::GetDisplayText(ENorvoVirtualProductionMode Mode)
{
	const UEnum* ModeEnum = FindObject<UEnum>(ANY_PACKAGE, TEXT("ENorvoVirtualProductionMode"), true);
	if (!ModeEnum)
	{
		return TEXT("Invalid - are you sure enum uses UENUM() macro?");
	}
	return ModeEnum->GetDisplayNameTextByValue((int64)Mode).ToString().Replace(TEXT("Studio"), TEXT(""), ESearchCase::IgnoreCase);
}
