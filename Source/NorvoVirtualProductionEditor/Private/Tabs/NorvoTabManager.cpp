#include "Tabs/NorvoTabManager.h"
#include "Tabs/NorvoTabRegistry.h"

bool UNorvoTabManager::TabManagerSubscribeEvents(UObject* Delegate)
{
	return FNorvoTabRegistry::Get().SubscribeEvents(Delegate);
}

bool UNorvoTabManager::TabManagerUnsubscribeEvents(UObject* Delegate)
{
	return FNorvoTabRegistry::Get().UnsubscribeEvents(Delegate);
}
