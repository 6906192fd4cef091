#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/GarbageCollection.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/WeakInterfacePtr.h"
#include "FixtureObjects.h"
#include "LogCapture.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

// Mark and sweep over the root set, reported references and reflected properties; weak pointers lapse with what
// they point at.

namespace
{
	/** Holds one object the way non-UObject code does. */
	class FFixtureReferencer : public FGCObject
	{
	public:
		UObject* Held = nullptr;
		void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObject(Held); }
		FString GetReferencerName() const override { return TEXT("FFixtureReferencer"); }
	};

	bool WasDestroyed(const FString& Name)
	{
		return UFixtureBase::DestroyedNames.Contains(Name);
	}
}

TEST(GarbageCollection, UnreferencedObjectsAreSweptAndTheirWeakPointersLapse)
{
	// Types are made on demand; make them all first so the count below sees only the collection.
	UClassRegisterAllCompiledInClasses();
	UFixtureBase* Object = NewObject<UFixtureBase>(GetTransientPackage(), TEXT("Unreferenced"));
	TWeakObjectPtr<UFixtureBase> Weak(Object);
	FWeakObjectPtr Untyped(Object);
	EXPECT_TRUE(Weak.IsValid());
	EXPECT_EQ(Weak.Get(), Object);
	EXPECT_FALSE(Weak.IsStale());
	const int32 Before = GetNumObjects();

	CollectGarbage();

	EXPECT_FALSE(Weak.IsValid());
	EXPECT_EQ(Weak.Get(), nullptr);
	EXPECT_TRUE(Weak.IsStale());
	EXPECT_EQ(Untyped.Get(), nullptr);
	EXPECT_TRUE(WasDestroyed(TEXT("Unreferenced"))) << "BeginDestroy ran";
	EXPECT_EQ(FindObject<UFixtureBase>(GetTransientPackage(), TEXT("Unreferenced")), nullptr);
	EXPECT_LT(GetNumObjects(), Before);

	// A new object may take the freed slot; the old pointer still reads as gone.
	UFixtureBase* Next = NewObject<UFixtureBase>();
	EXPECT_EQ(Weak.Get(), nullptr);
	EXPECT_NE(TWeakObjectPtr<UFixtureBase>(Next), Weak);
	EXPECT_EQ(TWeakObjectPtr<UFixtureBase>(), TWeakObjectPtr<UFixtureBase>(nullptr));
}

TEST(GarbageCollection, ReferencesKeepObjectsAlive)
{
	UFixtureBase* Rooted = NewObject<UFixtureBase>(GetTransientPackage(), TEXT("Rooted"));
	Rooted->AddToRoot();
	FFixtureReferencer Referencer;
	Referencer.Held = NewObject<UFixtureBase>(GetTransientPackage(), TEXT("HeldByReferencer"));
	TStrongObjectPtr<UFixtureBase> Strong(NewObject<UFixtureBase>(GetTransientPackage(), TEXT("HeldByStrongPtr")));

	// Reached from the rooted object through reflected properties of every container kind.
	UFixtureBase* InArray = NewObject<UFixtureBase>(GetTransientPackage(), TEXT("InArray"));
	UFixtureBase* InMapStruct = NewObject<UFixtureBase>(GetTransientPackage(), TEXT("InMapStruct"));
	UFixtureBase* InMapStructArray = NewObject<UFixtureBase>(GetTransientPackage(), TEXT("InMapStructArray"));
	UFixtureBase* ByPointer = NewObject<UFixtureBase>(GetTransientPackage(), TEXT("ByPointer"));
	UFixtureBase* ChainEnd = NewObject<UFixtureBase>(GetTransientPackage(), TEXT("ChainEnd"));
	UFixtureBase* Inner = NewObject<UFixtureBase>(ChainEnd, TEXT("InsideChainEnd"));
	UFixtureDerived* ViaInterface = NewObject<UFixtureDerived>(GetTransientPackage(), TEXT("ViaInterface"));
	Rooted->Children.Add(InArray);
	FFixtureHolder Holder;
	Holder.Held = InMapStruct;
	Holder.MoreHeld.Add(InMapStructArray);
	Rooted->Holders.Add(TEXT("Key"), Holder);
	Rooted->Strong = ByPointer;
	ByPointer->Strong = Inner;
	Rooted->Receiver = ViaInterface;

	// Soft and weak references do not keep anything.
	UFixtureBase* OnlyWeak = NewObject<UFixtureBase>(GetTransientPackage(), TEXT("OnlyWeak"));
	UFixtureBase* OnlySoft = NewObject<UFixtureBase>(GetTransientPackage(), TEXT("OnlySoft"));
	Rooted->WeakTarget = OnlyWeak;
	Rooted->SoftTarget = OnlySoft;

	TArray<TWeakObjectPtr<UObject>> Kept = {Rooted, Referencer.Held, Strong.Get(), InArray, InMapStruct, InMapStructArray, ByPointer, Inner, ChainEnd, ViaInterface, ViaInterface->Inner};
	CollectGarbage();

	for (const TWeakObjectPtr<UObject>& Object : Kept)
	{
		EXPECT_TRUE(Object.IsValid());
	}
	EXPECT_TRUE(WasDestroyed(TEXT("OnlyWeak")));
	EXPECT_TRUE(WasDestroyed(TEXT("OnlySoft")));
	EXPECT_EQ(Rooted->WeakTarget.Get(), nullptr);
	EXPECT_TRUE(Rooted->SoftTarget.IsPending()) << "the path stays, the object is gone";
	EXPECT_FALSE(WasDestroyed(TEXT("InsideChainEnd")));

	// Letting go of each holder lets its objects go at the next collection.
	Rooted->Children.Empty();
	Rooted->Holders.Empty();
	Referencer.Held = nullptr;
	Strong.Reset();
	CollectGarbage();
	EXPECT_FALSE(Kept[1].IsValid());
	EXPECT_FALSE(Kept[2].IsValid());
	EXPECT_FALSE(Kept[3].IsValid());
	EXPECT_FALSE(Kept[4].IsValid());
	EXPECT_FALSE(Kept[5].IsValid());
	EXPECT_TRUE(Kept[6].IsValid());

	Rooted->RemoveFromRoot();
	CollectGarbage();
	for (const TWeakObjectPtr<UObject>& Object : Kept)
	{
		EXPECT_FALSE(Object.IsValid());
	}
	// Class default objects, classes and the transient package stay.
	EXPECT_NE(GetDefault<UFixtureBase>(), nullptr);
	EXPECT_TRUE(IsValid(UFixtureBase::StaticClass()));
	EXPECT_TRUE(IsValid(GetTransientPackage()));
}

TEST(GarbageCollection, PendingKillObjectsAreNotKeptAndReferencesToThemAreCleared)
{
	UFixtureBase* Holder = NewObject<UFixtureBase>(GetTransientPackage(), TEXT("KillHolder"));
	Holder->AddToRoot();
	UFixtureBase* Doomed = NewObject<UFixtureBase>(GetTransientPackage(), TEXT("Doomed"));
	Holder->Strong = Doomed;
	Holder->Children.Add(Doomed);
	TWeakObjectPtr<UFixtureBase> Weak(Doomed);

	Doomed->MarkPendingKill();
	EXPECT_TRUE(Doomed->IsPendingKill());
	EXPECT_FALSE(IsValid(Doomed));
	EXPECT_EQ(Weak.Get(), nullptr);
	EXPECT_EQ(Weak.Get(true), Doomed);

	CollectGarbage();
	EXPECT_TRUE(WasDestroyed(TEXT("Doomed")));
	EXPECT_EQ(Holder->Strong, nullptr);
	EXPECT_EQ(Holder->Children, TArray<UObject*>{nullptr});
	EXPECT_EQ(Weak.Get(true), nullptr);

	// The root set cannot be marked pending kill.
	FLogCapture Log;
	Holder->MarkPendingKill();
	EXPECT_FALSE(Holder->IsPendingKill());
	EXPECT_TRUE(Log.Contains(TEXT("root set")));
	Holder->RemoveFromRoot();
}

TEST(GarbageCollection, ScopeGuardsHoldCollectionsBack)
{
	UFixtureBase* Object = NewObject<UFixtureBase>(GetTransientPackage(), TEXT("Guarded"));
	TWeakObjectPtr<UFixtureBase> Weak(Object);
	const int32 Collections = GetGarbageCollectionCount();
	{
		FLogCapture Log;
		FGCScopeGuard Guard;
		EXPECT_TRUE(IsGarbageCollectionLocked());
		CollectGarbage();
		EXPECT_FALSE(TryCollectGarbage());
		EXPECT_TRUE(Weak.IsValid());
		EXPECT_EQ(GetGarbageCollectionCount(), Collections);
		EXPECT_TRUE(Log.Contains(TEXT("skipped")));
	}
	EXPECT_FALSE(IsGarbageCollectionLocked());

	// A guard held by another thread makes TryCollectGarbage give up and CollectGarbage wait for it.
	std::atomic<bool> bHolding(false);
	std::atomic<bool> bRelease(false);
	std::thread Holder([&]() {
		FGCScopeGuard Guard;
		bHolding = true;
		while (!bRelease)
		{
			std::this_thread::yield();
		}
	});
	while (!bHolding)
	{
		std::this_thread::yield();
	}
	EXPECT_FALSE(TryCollectGarbage());
	EXPECT_TRUE(Weak.IsValid());
	bRelease = true;
	CollectGarbage();
	Holder.join();
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_EQ(GetGarbageCollectionCount(), Collections + 1);
}

TEST(GarbageCollection, WeakInterfacePointersLapseWithTheirObject)
{
	UFixtureDerived* Implementer = NewObject<UFixtureDerived>();
	TWeakInterfacePtr<IFixtureReceiver> Weak(Implementer);
	EXPECT_TRUE(Weak.IsValid());
	EXPECT_EQ(Weak.Get(), Cast<IFixtureReceiver>(Implementer));
	EXPECT_EQ(Weak.ToScriptInterface().GetObject(), Implementer);
	EXPECT_FALSE(TWeakInterfacePtr<IFixtureReceiver>(NewObject<UFixtureBase>()).IsValid());
	CollectGarbage();
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_EQ(Weak.Get(), nullptr);
}
