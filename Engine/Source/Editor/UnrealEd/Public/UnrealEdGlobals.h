#pragma once

#include "CoreMinimal.h"
#include "Editor/UnrealEdEngine.h"

/** The editor engine as the editor process makes it; null when the process runs as a game. */
extern UNREALED_API UUnrealEdEngine* GUnrealEd;
