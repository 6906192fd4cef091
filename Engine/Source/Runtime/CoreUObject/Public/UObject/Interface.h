#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** The U-class side of every interface: UINTERFACE classes derive from it, their I-classes hold the functions. */
class COREUOBJECT_API UInterface : public UObject
{
	STANDIN_DECLARE_CLASS(UInterface, UObject)

public:
	using UObject::UObject;
};

/** The I-class of UInterface. */
class COREUOBJECT_API IInterface
{
	STANDIN_DECLARE_INTERFACE(IInterface, UInterface)

public:
	template <class TImpl>
	static void __StandInRegisterInterfaceBases(UClass*)
	{
	}
};
