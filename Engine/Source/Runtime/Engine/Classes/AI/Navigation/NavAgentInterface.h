#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"
#include "NavAgentInterface.generated.h"

UINTERFACE(meta = (CannotImplementInterfaceInBlueprint))
class ENGINE_API UNavAgentInterface : public UInterface
{
	GENERATED_BODY()
};

/** Something that moves on the navigation mesh; the stand-in has no navigation, so only its place is asked for. */
class ENGINE_API INavAgentInterface
{
	GENERATED_BODY()

public:
	/** Where the agent stands on the navigation mesh. */
	virtual FVector GetNavAgentLocation() const { return FVector(0.f, 0.f, 0.f); }
};
