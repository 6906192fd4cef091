#pragma once

// Everything a header with reflected types needs: its generated header includes this.

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/Object.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/ScriptInterface.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/Interface.h"
#include "Templates/SubclassOf.h"
#include "Templates/Casts.h"
