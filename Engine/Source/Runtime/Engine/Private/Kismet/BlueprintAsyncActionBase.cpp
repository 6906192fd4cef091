#include "Kismet/BlueprintAsyncActionBase.h"

void UBlueprintAsyncActionBase::Activate()
{
}

void UBlueprintAsyncActionBase::SetReadyToDestroy()
{
}
