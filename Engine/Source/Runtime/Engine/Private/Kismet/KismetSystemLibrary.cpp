#include "Kismet/KismetSystemLibrary.h"
#include "Engine/Engine.h"
#include "EngineLogs.h"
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

namespace
{
	FString AsFullFolder(const FString& Folder)
	{
		FString Full = FPaths::ConvertRelativePathToFull(Folder);
		if (!Full.EndsWith(TEXT("/")))
		{
			Full += TEXT("/");
		}
		return Full;
	}
}

FString UKismetSystemLibrary::GetProjectDirectory()
{
	return AsFullFolder(FPaths::ProjectDir());
}

FString UKismetSystemLibrary::GetProjectContentDirectory()
{
	return AsFullFolder(FPaths::ProjectContentDir());
}
