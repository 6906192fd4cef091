/*
 * Defines the name under which the LiveLink client is found as a modular feature, the default
 * settings class of sources, and the module itself.
 */
#include "CoreMinimal.h"
#include "ILiveLinkClient.h"
#include "ILiveLinkSource.h"
#include "LiveLinkSourceSettings.h"
#include "Modules/ModuleManager.h"

FName ILiveLinkClient::ModularFeatureName(TEXT("LiveLinkClient"));

// Null makes the client use ULiveLinkSourceSettings.
TSubclassOf<ULiveLinkSourceSettings> ILiveLinkSource::GetSettingsClass() const
{
	return nullptr;
}

IMPLEMENT_MODULE(FDefaultModuleImpl, LiveLinkInterface);
