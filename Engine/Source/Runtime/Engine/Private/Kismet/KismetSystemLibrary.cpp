#include "Kismet/KismetSystemLibrary.h"
#include "Engine/Engine.h"
#include "EngineLogs.h"
#include "Misc/App.h"
#include "Misc/Paths.h"

void UKismetSystemLibrary::ExecuteConsoleCommand(const UObject* WorldContextObject, const FString& Command, APlayerController* SpecificPlayer)
{
	if (SpecificPlayer)
	{
		SpecificPlayer->ConsoleCommand(Command);
		return;
	}
	// Without a player, the command goes to the engine, as typed at the editor's console.
	if (!GEngine)
	{
		UE_LOG(LogEngine, Warning, TEXT("Console command '%s' given while no engine runs."), *Command);
		return;
	}
	UWorld* World = GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull);
	GEngine->Exec(World, *Command);
}

FString UKismetSystemLibrary::GetProjectDirectory()
{
	return FPaths::ProjectDir();
}

FString UKismetSystemLibrary::GetProjectContentDirectory()
{
	return FPaths::ProjectContentDir();
}

FString UKismetSystemLibrary::GetProjectSavedDirectory()
{
	return FPaths::ProjectSavedDir();
}

FString UKismetSystemLibrary::GetEngineVersion()
{
	return FString::Printf(TEXT("%d.%d.%d"), ENGINE_MAJOR_VERSION, ENGINE_MINOR_VERSION, ENGINE_PATCH_VERSION);
}

FString UKismetSystemLibrary::GetGameName()
{
	return FApp::GetProjectName();
}

bool UKismetSystemLibrary::IsPackagedForDistribution()
{
	return false;
}
