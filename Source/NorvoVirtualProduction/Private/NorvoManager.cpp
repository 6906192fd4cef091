#include "NorvoManager.h"

#include "INorvoVirtualProduction.h"
#include "UObject/Package.h"

namespace
{
	UNorvoManager* GNorvoManager = nullptr;
}

UNorvoManager::UNorvoManager()
{
	bIsDefaultObject = GetName().Contains(TEXT("Default"));
}

UNorvoManager* UNorvoManager::Get()
{
	if (!GNorvoManager)
	{
		GNorvoManager = NewObject<UNorvoManager>(GetTransientPackage());
		GNorvoManager->AddToRoot();
	}
	return GNorvoManager;
}

void UNorvoManager::Tick(float DeltaTime)
{
	if (bIsDefaultObject)
	{
		return;
	}
	if (bFirstTickPending)
	{
		bFirstTickPending = false;
		INorvoVirtualProduction::Get().ApplySettings();
	}
}
