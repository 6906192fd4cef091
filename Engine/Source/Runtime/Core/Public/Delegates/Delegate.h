#pragma once

#include "CoreTypes.h"
#include "Delegates/IDelegateInstance.h"
#include "Delegates/DelegateBase.h"
#include "Delegates/DelegateSignatureImpl.h"
#include "Delegates/MulticastDelegate.h"
#include "Delegates/DelegateCombinations.h"
#include "UObject/WeakObjectPtrTemplates.h"

/** A delegate with no parameters and no return value; the engine's most common signature. */
DECLARE_DELEGATE(FSimpleDelegate);
DECLARE_MULTICAST_DELEGATE(FSimpleMulticastDelegate);
