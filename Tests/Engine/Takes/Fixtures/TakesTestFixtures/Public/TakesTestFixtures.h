#pragma once

#include "CoreMinimal.h"
#include "Engine/LevelScriptActor.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "TakesTestFixtures.generated.h"

/** A level script whose events count their calls, for "ce". */
UCLASS()
class TAKESTESTFIXTURES_API ATakesTestLevelScript : public ALevelScriptActor
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Test")
	void MarkTake(int32 Number, const FString& Label);

	int32 Calls = 0;
	int32 LastNumber = 0;
	FString LastLabel;
};

/** Functions reached from the console by "ke": a static one on the class default object, a member one per object. */
UCLASS()
class TAKESTESTFIXTURES_API UTakesTestCommands : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Test")
	static void StartTake(const FString& Slate, int32 TakeNumber, bool bRemote);

	UFUNCTION(BlueprintCallable, Category = "Test")
	void Poke(int32 Amount);

	static int32 StaticCalls;
	static FString LastSlate;
	static int32 LastTakeNumber;
	static bool bLastRemote;
	int32 Pokes = 0;
};

/** An actor of a level that counts the "ke *" calls it gets. */
UCLASS()
class TAKESTESTFIXTURES_API ATakesTestPokedActor : public AActor
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Test")
	void Poke(int32 Amount);

	int32 Pokes = 0;
};
