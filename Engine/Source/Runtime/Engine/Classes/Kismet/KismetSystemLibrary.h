#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "KismetSystemLibrary.generated.h"

class APlayerController;

/** System functions for Blueprints. */
UCLASS()
class ENGINE_API UKismetSystemLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/**
	 * Runs a console command as if typed at the console, through the engine's Exec. Not reflected until player
	 * controllers exist: reflection needs the full type of every object parameter.
	 */
	static void ExecuteConsoleCommand(const UObject* WorldContextObject, const FString& Command, APlayerController* SpecificPlayer = nullptr);

	UFUNCTION(BlueprintPure, Category = "Utilities|Platform")
	static FString GetProjectDirectory();

	UFUNCTION(BlueprintPure, Category = "Utilities|Platform")
	static FString GetProjectContentDirectory();

	UFUNCTION(BlueprintPure, Category = "Utilities|Platform")
	static FString GetProjectSavedDirectory();

	UFUNCTION(BlueprintPure, Category = "Utilities")
	static FString GetEngineVersion();

	UFUNCTION(BlueprintPure, Category = "Utilities")
	static FString GetGameName();

	UFUNCTION(BlueprintPure, Category = "Utilities|Platform")
	static bool IsPackagedForDistribution();
};
