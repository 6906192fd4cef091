#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "KismetSystemLibrary.generated.h"

/** System functions for Blueprints. */
UCLASS()
class ENGINE_API UKismetSystemLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/**
	 * Runs a console command as if typed at the console: through SpecificPlayer when one is given, else through the
	 * engine's Exec with the context object's world.
	 */
	UFUNCTION(BlueprintCallable, Category = "Development", meta = (WorldContext = "WorldContextObject", CallableWithoutWorldContext, DevelopmentOnly))
	static void ExecuteConsoleCommand(const UObject* WorldContextObject, const FString& Command, APlayerController* SpecificPlayer = nullptr);

	/** The name an object is shown by: an actor's label in the editor, otherwise the object's name; empty for null. */
	UFUNCTION(BlueprintPure, Category = "Utilities")
	static FString GetDisplayName(const UObject* Object);

	/** The project's folder, absolute, ending in "/". */
	UFUNCTION(BlueprintPure, Category = "Utilities|Paths")
	static FString GetProjectDirectory();

	/** The project's Content folder, absolute, ending in "/". */
	UFUNCTION(BlueprintPure, Category = "Utilities|Paths")
	static FString GetProjectContentDirectory();
};
