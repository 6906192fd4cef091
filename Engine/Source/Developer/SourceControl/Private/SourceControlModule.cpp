#include "ISourceControlModule.h"

#include "Misc/ConfigCacheIni.h"
#include "SourceControlHelpers.h"
#include "StandInDepotProvider.h"

namespace
{
	const TCHAR* const ProviderSection = TEXT("SourceControl.SourceControlSettings");
}

/**
 * Keeps the two providers this editor has and answers with the one the settings choose ("Provider=Perforce"), read
 * at each call: a project opened later, or settings changed by hand, take effect at once.
 */
class FSourceControlModule : public ISourceControlModule
{
public:
	virtual ISourceControlProvider& GetProvider() const override
	{
		FString Chosen;
		if (GConfig)
		{
			GConfig->GetString(ProviderSection, TEXT("Provider"), Chosen, SourceControlHelpers::GetSettingsIni());
		}
		if (Chosen.Equals(TEXT("Perforce"), ESearchCase::IgnoreCase))
		{
			return const_cast<FStandInDepotProvider&>(DepotProvider);
		}
		return const_cast<FDefaultSourceControlProvider&>(DefaultProvider);
	}

	virtual bool IsEnabled() const override
	{
		return GetProvider().IsEnabled();
	}

	virtual void SetProvider(const FName& InName) override
	{
		if (GConfig)
		{
			const FString& Ini = SourceControlHelpers::GetSettingsIni();
			GConfig->SetString(ProviderSection, TEXT("Provider"), *InName.ToString(), Ini);
			GConfig->Flush(false, Ini);
		}
		GetProvider().Init(false);
	}

private:
	FStandInDepotProvider DepotProvider;
	FDefaultSourceControlProvider DefaultProvider;
};

IMPLEMENT_MODULE(FSourceControlModule, SourceControl)
