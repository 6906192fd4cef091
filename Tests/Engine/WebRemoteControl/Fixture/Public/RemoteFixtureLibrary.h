#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"
#include "RemoteFixtureLibrary.generated.h"

UENUM(BlueprintType)
enum class ERemoteFixtureMode : uint8
{
	Idle,
	Playing,
	Recording,
};

/** An engine's status, as a status call returns it. */
USTRUCT(BlueprintType)
struct FRemoteFixtureStatus
{
	GENERATED_BODY()

	UPROPERTY()
	FString Ip;

	UPROPERTY()
	TMap<FString, int32> Statuses;
};

/** Static functions called remotely, as a function library's default object offers them. */
UCLASS()
class REMOTECONTROLTESTFIXTURE_API URemoteFixtureLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Fixture")
	static int32 Add(int32 A, int32 B);

	UFUNCTION(BlueprintCallable, Category = "Fixture")
	static FRemoteFixtureStatus GetStatus(const FString& Ip);

	UFUNCTION(BlueprintCallable, Category = "Fixture")
	static bool SetMode(ERemoteFixtureMode Mode);

	/** Splits at commas; the parts and their number come back as out parameters. */
	UFUNCTION(BlueprintCallable, Category = "Fixture")
	static void Split(const FString& Text, TArray<FString>& OutParts, int32& Count);

	UFUNCTION(BlueprintPure, Category = "Fixture")
	static FString Describe(float Ratio, bool bFlag, const TArray<int32>& Numbers, uint8 Small, const FString& Label);

	/** Reflected, but not for Blueprints: remote callers must not reach it. */
	UFUNCTION()
	static void Hidden();

	static ERemoteFixtureMode LastMode;
	static uint32 LastCallThreadId;
	static int32 HiddenCalls;
};

/** An object whose own functions are called remotely by its path. */
UCLASS()
class REMOTECONTROLTESTFIXTURE_API URemoteFixtureTarget : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	int32 Value = 0;

	UPROPERTY()
	UObject* Remembered = nullptr;

	/** Shown in the details panel: remote callers may read it. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Fixture")
	FString Label = TEXT("ready");

	/** A secret, shown masked: never given out. */
	UPROPERTY(EditAnywhere, Category = "Fixture", meta = (PasswordField = true))
	FString Secret = TEXT("hunter2");

	UFUNCTION(BlueprintCallable, Category = "Fixture")
	void SetValue(int32 NewValue);

	UFUNCTION(BlueprintCallable, Category = "Fixture")
	void Remember(UObject* Other);

	UFUNCTION(BlueprintCallable, Category = "Fixture")
	void RememberSoftly(TSoftObjectPtr<UObject> Other);

	UFUNCTION(BlueprintCallable, Category = "Fixture")
	void RememberNames(const TMap<FName, int32>& Names);

	UPROPERTY()
	TSoftObjectPtr<UObject> SoftlyRemembered;

	UPROPERTY()
	TMap<FName, int32> RememberedNames;
};
