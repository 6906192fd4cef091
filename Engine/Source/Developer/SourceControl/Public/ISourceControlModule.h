#pragma once

#include "CoreMinimal.h"
#include "ISourceControlProvider.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"

/** The module "SourceControl": it keeps the editor's source-control provider, chosen in the source-control settings. */
class ISourceControlModule : public IModuleInterface
{
public:
	/** The provider in use; a provider that is not enabled when none is chosen. */
	virtual ISourceControlProvider& GetProvider() const = 0;
	/** A provider is chosen and enabled. */
	virtual bool IsEnabled() const = 0;
	/** Chooses the provider by its name ("Perforce", or "None"), saving the choice in the settings. */
	virtual void SetProvider(const FName& InName) = 0;
	/** Settings of the editor as a whole rather than of the project; this editor keeps them per project. */
	virtual bool GetUseGlobalSettings() const { return false; }

	static ISourceControlModule& Get()
	{
		return FModuleManager::LoadModuleChecked<ISourceControlModule>(TEXT("SourceControl"));
	}
};
