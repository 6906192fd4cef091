#include "Toolkits/AssetEditorToolkit.h"

void FExtensibilityManager::AddExtender(TSharedPtr<FExtender> Extender)
{
	if (Extender.IsValid() && !Extenders.Contains(Extender))
	{
		Extenders.Add(Extender);
	}
}

void FExtensibilityManager::RemoveExtender(TSharedPtr<FExtender> Extender)
{
	Extenders.Remove(Extender);
}

TSharedPtr<FExtender> FExtensibilityManager::GetAllExtenders()
{
	return FExtender::Combine(Extenders);
}

TSharedPtr<FExtender> FExtensibilityManager::GetAllExtenders(const TSharedRef<FUICommandList>& CommandList, const TArray<UObject*>& ContextSensitiveObjects)
{
	TArray<TSharedPtr<FExtender>> All = Extenders;
	for (const FAssetEditorExtender& Delegate : ExtenderDelegates)
	{
		if (Delegate.IsBound())
		{
			All.Add(Delegate.Execute(CommandList, ContextSensitiveObjects));
		}
	}
	return FExtender::Combine(All);
}
