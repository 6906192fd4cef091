#pragma once

#include "CoreMinimal.h"
#include "Mattes/NorvoGarbageMatte.h"
#include "NorvoGarbageMatteSS.generated.h"

/** Garbage Matte Single-Sided: a garbage matte drawn from its front only. */
UCLASS(Config = Engine, meta = (ToolTip = "Garbage Matte Single-Sided"))
class NORVOVIRTUALPRODUCTION_API ANorvoGarbageMatteSS : public ANorvoGarbageMatte
{
	GENERATED_BODY()

public:
	ANorvoGarbageMatteSS();
};
