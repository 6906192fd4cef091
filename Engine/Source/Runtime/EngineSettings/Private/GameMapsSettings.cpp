#include "GameMapsSettings.h"
#include "Modules/ModuleManager.h"

UGameMapsSettings::UGameMapsSettings()
	: GlobalDefaultGameMode(TEXT("/Script/Engine.GameModeBase"))
{
}

FString UGameMapsSettings::GetGameDefaultMap()
{
	return GetDefault<UGameMapsSettings>()->GameDefaultMap.GetLongPackageName();
}

FString UGameMapsSettings::GetGlobalDefaultGameMode()
{
	return GetDefault<UGameMapsSettings>()->GlobalDefaultGameMode.ToString();
}

void UGameMapsSettings::SetGlobalDefaultGameMode(const FString& NewGameMode)
{
	GetMutableDefault<UGameMapsSettings>()->GlobalDefaultGameMode = FSoftClassPath(NewGameMode);
}

IMPLEMENT_MODULE(FDefaultModuleImpl, EngineSettings);
