#include "Kismet/KismetSystemLibrary.h"
#include "Engine/Engine.h"
#include "EngineLogs.h"
#include "GameFramework/Actor.h"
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

FString UKismetSystemLibrary::GetDisplayName(const UObject* Object)
{
#if WITH_EDITOR
	if (const AActor* Actor = Cast<const AActor>(Object))
	{
		return Actor->GetActorLabel();
	}
#endif
	return Object ? Object->GetName() : FString();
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
