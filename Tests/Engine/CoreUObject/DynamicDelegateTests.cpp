#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/GarbageCollection.h"
#include "FixtureObjects.h"
#include "LogCapture.h"
#include <gtest/gtest.h>

// Dynamic delegates bind reflected functions by name and call them through ProcessEvent; bindings are weak.

TEST(DynamicDelegates, MulticastBindingsFireUntilRemovedOrCollected)
{
	UFixtureBase* Source = NewObject<UFixtureBase>();
	Source->AddToRoot();
	UFixtureBase* First = NewObject<UFixtureBase>();
	UFixtureBase* Second = NewObject<UFixtureBase>();
	First->AddToRoot();

	Source->OnSignal.AddDynamic(First, &UFixtureBase::HandleSignal);
	Source->OnSignal.AddDynamic(Second, &UFixtureBase::HandleSignal);
	EXPECT_TRUE(Source->OnSignal.IsAlreadyBound(First, &UFixtureBase::HandleSignal));
	EXPECT_TRUE(Source->OnSignal.IsBound());
	EXPECT_EQ(Source->OnSignal.GetAllObjects().Num(), 2);

	// Adding the same binding again adds nothing.
	Source->OnSignal.AddUniqueDynamic(First, &UFixtureBase::HandleSignal);
	EXPECT_EQ(Source->OnSignal.GetInvocationList().Num(), 2);

	Source->OnSignal.Broadcast(7, TEXT("go"));
	EXPECT_EQ(First->Received, TArray<FString>{TEXT("7:go")});
	EXPECT_EQ(Second->Received, TArray<FString>{TEXT("7:go")});

	Source->OnSignal.RemoveDynamic(Second, &UFixtureBase::HandleSignal);
	EXPECT_FALSE(Source->OnSignal.IsAlreadyBound(Second, &UFixtureBase::HandleSignal));
	Source->OnSignal.Broadcast(8, TEXT("again"));
	EXPECT_EQ(First->Received.Num(), 2);
	EXPECT_EQ(Second->Received.Num(), 1);

	// A bound object that is collected stops receiving, and its binding goes.
	UFixtureBase* Doomed = NewObject<UFixtureBase>(GetTransientPackage(), TEXT("DoomedListener"));
	Source->OnSignal.AddDynamic(Doomed, &UFixtureBase::HandleSignal);
	Source->OnSignal.Broadcast(9, TEXT("before"));
	EXPECT_EQ(Doomed->Received.Num(), 1);
	CollectGarbage();
	EXPECT_TRUE(UFixtureBase::DestroyedNames.Contains(TEXT("DoomedListener")));
	Source->OnSignal.Broadcast(10, TEXT("after"));
	EXPECT_EQ(First->Received.Last(), TEXT("10:after"));
	EXPECT_EQ(Source->OnSignal.GetInvocationList().Num(), 1);

	// Binding is refused (and says so) for a function that is not reflected.
	FLogCapture Log;
	EXPECT_FALSE(CheckDynamicDelegateBinding(First, TEXT("PostInitProperties"), 0, 0, TEXT("FOnFixtureSignal")));
	EXPECT_TRUE(Log.Contains(TEXT("might not be marked as a UFUNCTION")));
	EXPECT_FALSE(CheckDynamicDelegateBinding(First, TEXT("HandleQuery"), 2, 24, TEXT("FOnFixtureSignal")));
	EXPECT_TRUE(Log.Contains(TEXT("do not match")));

	Source->OnSignal.Clear();
	EXPECT_FALSE(Source->OnSignal.IsBound());
	Source->RemoveFromRoot();
	First->RemoveFromRoot();
}

TEST(DynamicDelegates, SingleCastBindingsReturnValues)
{
	UFixtureBase* Owner = NewObject<UFixtureBase>();
	UFixtureBase* Target = NewObject<UFixtureBase>(GetTransientPackage(), TEXT("QueryTarget"));
	EXPECT_FALSE(Owner->Query.IsBound());
	EXPECT_FALSE(Owner->Query.ExecuteIfBound(1));

	Owner->Query.BindDynamic(Target, &UFixtureBase::HandleQuery);
	EXPECT_TRUE(Owner->Query.IsBound());
	EXPECT_TRUE(Owner->Query.IsBoundToObject(Target));
	EXPECT_EQ(Owner->Query.GetFunctionName(), FName(TEXT("HandleQuery")));
	EXPECT_EQ(Owner->Query.Execute(21), 42);

	FFixtureQuery ByName;
	ByName.BindUFunction(Target, TEXT("HandleQuery"));
	EXPECT_EQ(ByName.Execute(5), 10);
	EXPECT_EQ(ByName.ToString(), TEXT("/Engine/Transient.QueryTarget.HandleQuery"));

	Owner->AddToRoot();
	CollectGarbage();
	EXPECT_FALSE(Owner->Query.IsBound());
	EXPECT_EQ(Owner->Query.Execute(21), 0) << "a binding whose object went returns the default";
	Owner->RemoveFromRoot();
}
