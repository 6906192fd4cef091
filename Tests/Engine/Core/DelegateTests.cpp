/*
 * Checks the delegate types declared here against small listener types. Single-cast delegates are
 * bound to lambdas, raw member functions, static functions and payloads. Shared-pointer bindings
 * must stop firing when their object dies. The remaining cases cover multicast handles and
 * RemoveAll, listeners changing the list during a broadcast, an event owned by a class, a core
 * delegate, and a thread-safe multicast broadcast while other threads add and remove bindings.
 */
#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Misc/CoreDelegates.h"
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{
	DECLARE_DELEGATE_RetVal_TwoParams(int32, FCombineDelegate, int32, int32);
	DECLARE_DELEGATE_OneParam(FRecordDelegate, int32);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnValue, int32);
	DECLARE_TS_MULTICAST_DELEGATE_OneParam(FOnValueThreadSafe, int32);

	// RecordWithPayload folds the payload into the value as Value*100+Tag, so one array shows
	// both.
	struct FListener
	{
		TArray<int32> Received;
		int32 Offset = 0;

		void Record(int32 Value) { Received.Add(Value); }
		void RecordWithPayload(int32 Value, int32 Tag) { Received.Add(Value * 100 + Tag); }
		// Offset shows the bound object was used: Combine(3, 4) with Offset 7 gives 3*4+7 = 19.
		int32 Combine(int32 A, int32 B) const { return A * B + Offset; }
	};

	// Deriving from TSharedFromThis is what lets AddSP also take a raw pointer to the object.
	struct FSharedListener : public TSharedFromThis<FSharedListener>
	{
		TArray<int32> Received;
		void Record(int32 Value) { Received.Add(Value); }
	};

	class FOwnerOfEvent
	{
	public:
		// Only the owning class may broadcast this event; outside code reaches it through
		// OnChanged to add listeners.
		DECLARE_EVENT_OneParam(FOwnerOfEvent, FOnChanged, int32);
		FOnChanged& OnChanged() { return ChangedEvent; }
		void Change(int32 Value) { ChangedEvent.Broadcast(Value); }

	private:
		FOnChanged ChangedEvent;
	};

	int32 AddStatic(int32 A, int32 B, int32 Bias)
	{
		return A + B + Bias;
	}
}

TEST(Delegate, SingleCastReturnsValueFromEachKindOfBinding)
{
	FListener Listener;
	Listener.Offset = 7;

	FCombineDelegate Delegate;
	EXPECT_FALSE(Delegate.IsBound());

	Delegate.BindLambda([](int32 A, int32 B) { return A - B; });
	ASSERT_TRUE(Delegate.IsBound());
	EXPECT_EQ(Delegate.Execute(10, 4), 6);

	// A const member function through a raw pointer.
	Delegate.BindRaw(&Listener, &FListener::Combine);
	EXPECT_EQ(Delegate.Execute(3, 4), 19);
	EXPECT_TRUE(Delegate.IsBoundToObject(&Listener));

	// The payload comes after the call's own parameters.
	Delegate.BindStatic(&AddStatic, 100);
	// 1 + 2 plus the payload 100 gives 103.
	EXPECT_EQ(Delegate.Execute(1, 2), 103);
	EXPECT_FALSE(Delegate.IsBoundToObject(&Listener));

	// The payload 10 fills the lambda's third parameter: (1 + 2) * 10 = 30.
	FCombineDelegate Created = FCombineDelegate::CreateLambda([](int32 A, int32 B, int32 Scale) { return (A + B) * Scale; }, 10);
	EXPECT_EQ(Created.Execute(1, 2), 30);

	Delegate.Unbind();
	EXPECT_FALSE(Delegate.IsBound());
}

TEST(Delegate, ExecuteIfBoundReportsWhetherAnythingRan)
{
	FRecordDelegate Delegate;
	EXPECT_FALSE(Delegate.ExecuteIfBound(1));

	FListener Listener;
	// Payload 5 turns the call with 3 into 305.
	Delegate.BindRaw(&Listener, &FListener::RecordWithPayload, 5);
	EXPECT_TRUE(Delegate.ExecuteIfBound(3));
	EXPECT_EQ(Listener.Received, (TArray<int32>{305}));

	// A copy is a binding of its own: unbinding the original leaves it working.
	FRecordDelegate Copy = Delegate;
	Delegate.Unbind();
	EXPECT_FALSE(Delegate.ExecuteIfBound(4));
	EXPECT_TRUE(Copy.ExecuteIfBound(4));
	EXPECT_EQ(Listener.Received, (TArray<int32>{305, 405}));
}

TEST(Delegate, SharedPointerBindingLapsesWithTheObject)
{
	FRecordDelegate Single;
	FOnValue Multi;
	TArray<int32> SeenByLambda;
	Multi.AddLambda([&SeenByLambda](int32 Value) { SeenByLambda.Add(Value); });
	{
		// The only strong reference to the listener; when the block ends, the count reaches zero
		// and the object is destroyed.
		TSharedRef<FSharedListener, ESPMode::ThreadSafe> Listener = MakeShared<FSharedListener, ESPMode::ThreadSafe>();
		Single.BindSP(Listener, &FSharedListener::Record);
		Multi.AddSP(Listener, &FSharedListener::Record);
		// Binding through a raw pointer to an object that derives from TSharedFromThis.
		Multi.AddSP(&Listener.Get(), &FSharedListener::Record);
		Multi.AddSPLambda(Listener, [Raw = &Listener.Get()](int32 Value) { Raw->Received.Add(-Value); });

		EXPECT_TRUE(Single.ExecuteIfBound(1));
		Multi.Broadcast(2);
		// Four records: 1 from Single, 2 from each of the two AddSP bindings, and -2 from the
		// lambda tied to the object.
		EXPECT_EQ(Listener->Received.Num(), 4);
		EXPECT_TRUE(Multi.IsBoundToObject(&Listener.Get()));
		// The delegates do not keep the object alive.
		EXPECT_EQ(Listener.GetSharedReferenceCount(), 1);
	}

	EXPECT_FALSE(Single.IsBound());
	EXPECT_FALSE(Single.ExecuteIfBound(3));
	// Only the plain lambda is left to run, so it alone sees 4; the three bindings to the dead
	// object are skipped.
	Multi.Broadcast(4);
	EXPECT_EQ(SeenByLambda, (TArray<int32>{2, 4}));
	EXPECT_TRUE(Multi.IsBound());
	Multi.Clear();
	EXPECT_FALSE(Multi.IsBound());
}

TEST(Delegate, MulticastHandlesRemoveExactlyTheirBinding)
{
	FListener Listener;
	FListener Other;
	TArray<int32> SeenByLambda;

	FOnValue Delegate;
	const FDelegateHandle LambdaHandle = Delegate.AddLambda([&SeenByLambda](int32 Value) { SeenByLambda.Add(Value); });
	const FDelegateHandle RawHandle = Delegate.AddRaw(&Listener, &FListener::Record);
	Delegate.AddRaw(&Listener, &FListener::RecordWithPayload, 9);
	const FDelegateHandle OtherHandle = Delegate.AddRaw(&Other, &FListener::Record);

	EXPECT_TRUE(LambdaHandle.IsValid());
	EXPECT_NE(LambdaHandle, RawHandle);
	EXPECT_NE(RawHandle, OtherHandle);

	Delegate.Broadcast(1);
	EXPECT_EQ(Listener.Received.Num(), 2);
	EXPECT_TRUE(Listener.Received.Contains(1));
	EXPECT_TRUE(Listener.Received.Contains(109));

	// RemoveAll takes every binding to the object and nothing else.
	EXPECT_EQ(Delegate.RemoveAll(&Listener), 2);
	EXPECT_FALSE(Delegate.IsBoundToObject(&Listener));
	EXPECT_TRUE(Delegate.IsBoundToObject(&Other));
	Delegate.Broadcast(2);
	EXPECT_EQ(Listener.Received.Num(), 2);
	EXPECT_EQ(Other.Received, (TArray<int32>{1, 2}));
	EXPECT_EQ(SeenByLambda, (TArray<int32>{1, 2}));

	EXPECT_TRUE(Delegate.Remove(LambdaHandle));
	EXPECT_FALSE(Delegate.Remove(LambdaHandle));
	// A default handle matches no binding.
	EXPECT_FALSE(Delegate.Remove(FDelegateHandle()));
	Delegate.Broadcast(3);
	EXPECT_EQ(SeenByLambda, (TArray<int32>{1, 2}));
	EXPECT_EQ(Other.Received, (TArray<int32>{1, 2, 3}));

	// Adding an unbound delegate adds nothing and returns an invalid handle.
	EXPECT_FALSE(Delegate.Add(FOnValue::FDelegate()).IsValid());

	// Resetting a copy leaves OtherHandle itself able to remove its binding.
	FDelegateHandle Handle = OtherHandle;
	Handle.Reset();
	EXPECT_FALSE(Handle.IsValid());
	EXPECT_TRUE(Delegate.Remove(OtherHandle));
	EXPECT_FALSE(Delegate.IsBound());
}

TEST(Delegate, ListenersMayChangeTheListDuringBroadcast)
{
	FOnValue Delegate;
	TArray<FString> Calls;
	FDelegateHandle SelfRemovingHandle;
	FDelegateHandle LaterHandle;

	// Broadcast calls the newest binding first, so "Later" is added first to be called last.
	LaterHandle = Delegate.AddLambda([&Calls](int32) { Calls.Add(TEXT("Later")); });
	Delegate.AddLambda([&](int32)
	{
		Calls.Add(TEXT("Remover"));
		Delegate.Remove(LaterHandle);
	});
	SelfRemovingHandle = Delegate.AddLambda([&](int32)
	{
		Calls.Add(TEXT("Once"));
		Delegate.Remove(SelfRemovingHandle);
		Delegate.AddLambda([&Calls](int32) { Calls.Add(TEXT("Added")); });
	});

	// Once runs first, removes itself and adds Added; Remover then removes Later before its turn.
	Delegate.Broadcast(0);
	// Removed before its turn: skipped. Added during the broadcast: waits for the next one.
	EXPECT_EQ(Calls, (TArray<FString>{TEXT("Once"), TEXT("Remover")}));

	Calls.Empty();
	Delegate.Broadcast(0);
	// Once is gone, the newest binding (Added) runs first, then Remover, and Later stays removed.
	EXPECT_EQ(Calls, (TArray<FString>{TEXT("Added"), TEXT("Remover")}));
}

TEST(Delegate, EventsAndCoreDelegatesBroadcastToTheirListeners)
{
	FOwnerOfEvent Owner;
	int32 Seen = 0;
	Owner.OnChanged().AddLambda([&Seen](int32 Value) { Seen = Value; });
	Owner.Change(42);
	EXPECT_EQ(Seen, 42);

	int32 Frames = 0;
	const FDelegateHandle Handle = FCoreDelegates::OnBeginFrame.AddLambda([&Frames]() { ++Frames; });
	FCoreDelegates::OnBeginFrame.Broadcast();
	FCoreDelegates::OnBeginFrame.Remove(Handle);
	FCoreDelegates::OnBeginFrame.Broadcast();
	EXPECT_EQ(Frames, 1);
}

TEST(Delegate, ThreadSafeMulticastSurvivesConcurrentChanges)
{
	FOnValueThreadSafe Delegate;
	std::atomic<int32> Calls{0};
	// This binding is never removed; the changer threads only add and remove short-lived bindings
	// of their own.
	Delegate.AddLambda([&Calls](int32) { ++Calls; });

	std::atomic<bool> bStop{false};
	std::vector<std::thread> Changers;
	for (int32 Index = 0; Index < 3; ++Index)
	{
		Changers.emplace_back([&Delegate, &bStop]()
		{
			while (!bStop)
			{
				const FDelegateHandle Handle = Delegate.AddLambda([](int32) {});
				Delegate.Remove(Handle);
			}
		});
	}
	// Broadcasts run on this thread while the changers keep altering the list.
	for (int32 Round = 0; Round < 2000; ++Round)
	{
		Delegate.Broadcast(Round);
	}
	// Joining before the check ensures no changer is still using the delegate when it is
	// destroyed.
	bStop = true;
	for (std::thread& Changer : Changers)
	{
		Changer.join();
	}
	// The binding that stayed ran once per broadcast.
	EXPECT_EQ(Calls.load(), 2000);
}
