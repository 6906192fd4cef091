#include "FixtureObjects.h"

TArray<FString> UFixtureBase::DestroyedNames;

UFixtureBase::UFixtureBase()
{
	bBitFlag = 1;
	bConstructedAsClassDefault = HasAnyFlags(RF_ClassDefaultObject);
}

void UFixtureBase::PostInitProperties()
{
	Super::PostInitProperties();
	bPostInitPropertiesRan = true;
}

void UFixtureBase::BeginDestroy()
{
	DestroyedNames.Add(GetName());
	Super::BeginDestroy();
}

int32 UFixtureBase::Add(int32 A, int32 B) const
{
	return A + B;
}

void UFixtureBase::Split(const FString& Text, TArray<FString>& OutParts, int32& Counter)
{
	Text.ParseIntoArray(OutParts, TEXT(","));
	++Counter;
}

FString UFixtureBase::Greet_Implementation(const FString& Name)
{
	return TEXT("Hello ") + Name;
}

void UFixtureBase::HandleSignal(int32 Code, const FString& Text)
{
	Received.Add(FString::Printf(TEXT("%d:%s"), Code, *Text));
}

int32 UFixtureBase::HandleQuery(int32 Input)
{
	return Input * 2;
}

// The base declares only a default constructor, so the base part is made with it.
UFixtureDerived::UFixtureDerived(const FObjectInitializer& ObjectInitializer)
{
	Inner = CreateDefaultSubobject<UFixtureBase>(TEXT("Inner"));
	Count = 7;
}

FString UFixtureDerived::Greet_Implementation(const FString& Name)
{
	return TEXT("Welcome ") + Name;
}

int32 UFixtureDerived::Answer_Implementation(const FString& Question, int32 Bonus)
{
	return Question.Len() + Bonus;
}

FString UFixtureLibrary::JoinWords(const TArray<FString>& Words, const FString& Separator)
{
	return FString::Join(Words, *Separator);
}

EFixtureStageMode UFixtureLibrary::NextMode(EFixtureStageMode Mode)
{
	return Mode == EFixtureStageMode::ZVP_None ? EFixtureStageMode::ZVP_AR : EFixtureStageMode::ZVP_VR;
}

FVector UFixtureLibrary::Scale(FVector Value, float Factor)
{
	return Value * Factor;
}

UFixtureLegacy::UFixtureLegacy(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	Value = 42;
}
