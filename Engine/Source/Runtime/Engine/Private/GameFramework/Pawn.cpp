#include "GameFramework/Pawn.h"

APawn::APawn()
{
	PrimaryActorTick.bCanEverTick = true;
}

APawn::APawn(const FObjectInitializer& ObjectInitializer)
	: APawn()
{
}
