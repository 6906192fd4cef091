#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"

class SWidget;

/** Makes the content of a menu or pop-up when it opens. */
DECLARE_DELEGATE_RetVal(TSharedRef<SWidget>, FOnGetContent);
