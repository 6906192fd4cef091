#include "LensCalibration/NorvoLensCalSequenceGenerator.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/DateTime.h"
#include "Misc/Paths.h"

UNorvoLensCalSequenceGenerator::UNorvoLensCalSequenceGenerator()
{
}

UNorvoLensCalSequenceGenerator::~UNorvoLensCalSequenceGenerator()
{
}

FLensCalSequenceSettings UNorvoLensCalSequenceGenerator::GetSettings() const
{
	// The native class's default object, also for a Blueprint subclass: one record per project, not per widget.
	return GetDefault<UNorvoLensCalSequenceGenerator>()->SequenceSettings;
}

void UNorvoLensCalSequenceGenerator::SaveSettings(FLensCalSequenceSettings Settings)
{
	UNorvoLensCalSequenceGenerator* Defaults = GetMutableDefault<UNorvoLensCalSequenceGenerator>();
	Defaults->SequenceSettings = MoveTemp(Settings);
	Defaults->SequenceSettings.TimeStamp = FDateTime::Now().ToString();
	Defaults->SaveConfig(CPF_None, *GetSettingsFilename(), GConfig, true);
}

FString UNorvoLensCalSequenceGenerator::GetSettingsFilename()
{
	return FPaths::ProjectConfigDir() + TEXT("DefaultNorvoLensCalSequenceSettings.ini");
}
