#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "FixtureTypes.h"
#include "FixtureReceiver.h"
#include "FixtureObjects.generated.h"

// Text the header tool must not take for markup: UPROPERTY() in a comment,
/* UFUNCTION(BlueprintCallable) in a block comment, */
#define FIXTURE_NOT_MARKUP "UCLASS() in a string"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnFixtureSignal, int32, Code, const FString&, Text);
DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(int32, FFixtureQuery, int32, Input);

class UFixtureBase;

/** The base fixture: one property of every kind, and functions of every kind. */
UCLASS(BlueprintType)
class COREUOBJECTTESTFIXTURE_API UFixtureBase : public UObject
{
	GENERATED_BODY()

public:
	UFixtureBase();

	/** How many there are. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Fixture", meta = (ClampMin = "0", UIMin = 0))
	int32 Count = 3;

	UPROPERTY(EditAnywhere, Category = "Fixture")
	FString Title;

	UPROPERTY()
	bool bEnabled = true;

	UPROPERTY()
	uint8 bBitFlag : 1;

	UPROPERTY(Transient)
	TArray<UObject*> Children;

	UPROPERTY()
	TMap<FString, FFixtureHolder> Holders;

	UPROPERTY()
	TMap<FString, int32> Scores;

	UPROPERTY()
	TSet<FName> Tags;

	UPROPERTY()
	TSubclassOf<UFixtureBase> PreferredClass;

	UPROPERTY()
	TArray<TSubclassOf<UObject>> KnownClasses;

	UPROPERTY()
	TSoftObjectPtr<UObject> SoftTarget;

	UPROPERTY()
	TWeakObjectPtr<UObject> WeakTarget;

	UPROPERTY()
	UObject* Strong = nullptr;

	UPROPERTY()
	EFixtureStageMode Mode = EFixtureStageMode::ZVP_None;

	UPROPERTY()
	FFixtureOutput Output;

	UPROPERTY(BlueprintAssignable)
	FOnFixtureSignal OnSignal;

	UPROPERTY()
	FFixtureQuery Query;

	UPROPERTY()
	double Ratio = 0.25;

	UPROPERTY()
	FText Caption;

	UPROPERTY()
	FVector Offset;

	UPROPERTY()
	TScriptInterface<IFixtureReceiver> Receiver;

	UPROPERTY()
	int32 Samples[3] = {1, 2, 3};

#if WITH_EDITORONLY_DATA
	UPROPERTY(VisibleAnywhere, Category = "Fixture|Editor")
	FString EditorNote = TEXT("editor");
#endif

	/** Adds two numbers. */
	UFUNCTION(BlueprintCallable, Category = "Fixture")
	int32 Add(int32 A, int32 B = 10) const;

	/** Splits text at commas; counts the calls. */
	UFUNCTION(BlueprintCallable,
		Category = "Fixture",
		meta = (Keywords = "split text"))
	void Split(
		const FString& Text,      // the text
		TArray<FString>& OutParts,
		UPARAM(ref) int32& Counter);

	UFUNCTION(BlueprintNativeEvent, Category = "Fixture")
	FString Greet(const FString& Name);

	UFUNCTION(BlueprintImplementableEvent, Category = "Fixture")
	int32 Compute(int32 Value);

	UFUNCTION()
	void HandleSignal(int32 Code, const FString& Text);

	UFUNCTION()
	int32 HandleQuery(int32 Input);

#if WITH_EDITOR
	UFUNCTION(CallInEditor, Category = "Fixture")
	void Refresh() { ++RefreshCount; }
#endif

	void PostInitProperties() override;
	void BeginDestroy() override;

	bool bPostInitPropertiesRan = false;
	/** What the constructor saw: the class default object's flag is set before any constructor runs. */
	bool bConstructedAsClassDefault = false;
	int32 RefreshCount = 0;
	TArray<FString> Received;

	/** Names of fixture objects whose BeginDestroy ran, for tests to see. */
	static TArray<FString> DestroyedNames;
};

/** Implements the receiver interface, overrides the native event and makes a default subobject. */
UCLASS()
class COREUOBJECTTESTFIXTURE_API UFixtureDerived : public UFixtureBase, public IFixtureReceiver
{
	GENERATED_BODY()

public:
	UFixtureDerived(const FObjectInitializer& ObjectInitializer);

	UPROPERTY()
	UFixtureBase* Inner = nullptr;

	FString Greet_Implementation(const FString& Name) override;
	int32 Answer_Implementation(const FString& Question, int32 Bonus) override;
};

/** Static functions, as Blueprints and Remote Control call them. */
UCLASS()
class COREUOBJECTTESTFIXTURE_API UFixtureLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintPure, Category = "Fixture", meta = (WorldContext = "WorldContextObject"))
	static FString JoinWords(const TArray<FString>& Words, const FString& Separator = TEXT(", "));

	UFUNCTION(BlueprintCallable, Category = "Fixture")
	static EFixtureStageMode NextMode(EFixtureStageMode Mode);

	/** A struct default written as a C++ constructor call. */
	UFUNCTION(BlueprintPure, Category = "Fixture")
	static FVector Scale(FVector Value = FVector(1.f, 2.f, 3.f), float Factor = 2.f);
};

/** Settings saved to the project's DefaultGame.ini. */
UCLASS(config = Game, defaultconfig)
class COREUOBJECTTESTFIXTURE_API UFixtureSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(Config)
	TArray<FString> Paths;

	UPROPERTY(Config)
	FFixtureOutput Output;

	UPROPERTY(Config)
	TArray<FFixtureOutput> Outputs;

	UPROPERTY(Config)
	FFrameRate Rate = FFrameRate(25, 1);

	UPROPERTY(Config, meta = (ClampMin = "1", ClampMax = "65535"))
	int32 Port = 30010;

	UPROPERTY(Config, meta = (ClampMin = "1"))
	FIntPoint Size = FIntPoint(1920, 1080);

	UPROPERTY(Config)
	float Gain = 1.f;

	UPROPERTY(Config)
	EFixtureStageMode Mode = EFixtureStageMode::ZVP_None;

	UPROPERTY(Config)
	bool bVerbose = false;

	UPROPERTY()
	FString NotConfig;
};

/** Per-user settings, saved to the user's layer of the editor's ini rather than to the project's defaults. */
UCLASS(config = EditorPerProjectUserSettings)
class COREUOBJECTTESTFIXTURE_API UFixtureUserSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(Config)
	FString LastFolder;

	UPROPERTY(Config)
	TArray<int32> RecentPorts;
};

/** Cannot be made: only its subclasses can. */
UCLASS(Abstract)
class COREUOBJECTTESTFIXTURE_API UFixtureAbstract : public UObject
{
	GENERATED_BODY()
};

/** Declared the old way, with the constructor defined in the source. */
UCLASS()
class COREUOBJECTTESTFIXTURE_API UFixtureLegacy : public UObject
{
	GENERATED_UCLASS_BODY()

	UPROPERTY()
	int32 Value;
};
