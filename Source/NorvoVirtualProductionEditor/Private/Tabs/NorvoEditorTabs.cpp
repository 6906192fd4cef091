#include "Tabs/NorvoTabRegistry.h"
#include "NorvoVirtualProductionEditorModule.h"

void FNorvoVirtualProductionEditorModule::TryOpenTab(FName TabId)
{
	if (!FNorvoTabRegistry::Get().OpenTab(TabId))
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could not open tab %s"), *TabId.ToString());
	}
}
