#include "Editor/UnrealEdEngine.h"
#include "UnrealEdGlobals.h"

UUnrealEdEngine* GUnrealEd = nullptr;

UUnrealEdEngine::UUnrealEdEngine()
{
}

void UUnrealEdEngine::Init(IEngineLoop* InEngineLoop)
{
	GUnrealEd = this;
	Super::Init(InEngineLoop);
}

void UUnrealEdEngine::BeginDestroy()
{
	if (GUnrealEd == this)
	{
		GUnrealEd = nullptr;
	}
	Super::BeginDestroy();
}
