#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include <atomic>

enum class EQueueMode
{
	/** Many threads may enqueue at once; one thread dequeues. */
	Mpsc,
	/** One thread enqueues; one (other) thread dequeues. */
	Spsc
};

/**
 * An unbounded lock-free FIFO queue for handing items from producer threads to one consumer thread.
 *
 * A linked list with a sentinel: producers link new nodes at the head, the consumer reads from the tail. With
 * several producers (Mpsc) the head is swapped atomically, so enqueueing never blocks; Dequeue, Peek, Pop, Empty and
 * IsEmpty belong to the consumer thread.
 */
template <typename T, EQueueMode Mode = EQueueMode::Spsc>
class TQueue
{
public:
	typedef T FElementType;

	TQueue()
	{
		FNode* Sentinel = new FNode();
		Head.store(Sentinel, std::memory_order_relaxed);
		Tail = Sentinel;
	}

	~TQueue()
	{
		while (Tail != nullptr)
		{
			FNode* Node = Tail;
			Tail = Tail->NextNode.load(std::memory_order_relaxed);
			delete Node;
		}
	}

	TQueue(const TQueue&) = delete;
	TQueue& operator=(const TQueue&) = delete;

	/** Moves the oldest item out; false when the queue is empty. */
	bool Dequeue(FElementType& OutItem)
	{
		FNode* Popped = Tail->NextNode.load(std::memory_order_acquire);
		if (Popped == nullptr)
		{
			return false;
		}
		OutItem = MoveTemp(Popped->Item);
		FNode* OldTail = Tail;
		Tail = Popped;
		// The popped node becomes the new sentinel; its item has been moved out and is reset to free resources.
		Tail->Item = FElementType();
		delete OldTail;
		return true;
	}

	void Empty()
	{
		while (Pop())
		{
		}
	}

	bool Enqueue(const FElementType& Item)
	{
		return Link(new FNode(Item));
	}

	bool Enqueue(FElementType&& Item)
	{
		return Link(new FNode(MoveTemp(Item)));
	}

	bool IsEmpty() const
	{
		return Tail->NextNode.load(std::memory_order_acquire) == nullptr;
	}

	/** Copies the oldest item without removing it; false when the queue is empty. */
	bool Peek(FElementType& OutItem) const
	{
		FNode* Next = Tail->NextNode.load(std::memory_order_acquire);
		if (Next == nullptr)
		{
			return false;
		}
		OutItem = Next->Item;
		return true;
	}

	/** The oldest item, left in the queue; null when the queue is empty. */
	FElementType* Peek()
	{
		FNode* Next = Tail->NextNode.load(std::memory_order_acquire);
		return Next ? &Next->Item : nullptr;
	}
	const FElementType* Peek() const
	{
		return const_cast<TQueue*>(this)->Peek();
	}

	/** Removes the oldest item; false when the queue is empty. */
	bool Pop()
	{
		FNode* Popped = Tail->NextNode.load(std::memory_order_acquire);
		if (Popped == nullptr)
		{
			return false;
		}
		FNode* OldTail = Tail;
		Tail = Popped;
		Tail->Item = FElementType();
		delete OldTail;
		return true;
	}

private:
	struct FNode
	{
		std::atomic<FNode*> NextNode{nullptr};
		FElementType Item;

		FNode() = default;
		explicit FNode(const FElementType& InItem)
			: Item(InItem)
		{
		}
		explicit FNode(FElementType&& InItem)
			: Item(MoveTemp(InItem))
		{
		}
	};

	bool Link(FNode* NewNode)
	{
		FNode* OldHead;
		if (Mode == EQueueMode::Mpsc)
		{
			OldHead = Head.exchange(NewNode, std::memory_order_acq_rel);
		}
		else
		{
			OldHead = Head.load(std::memory_order_relaxed);
			Head.store(NewNode, std::memory_order_relaxed);
		}
		OldHead->NextNode.store(NewNode, std::memory_order_release);
		return true;
	}

	/** Producers' end: the newest node. */
	alignas(64) std::atomic<FNode*> Head;
	/** Consumer's end: the sentinel before the oldest item. */
	alignas(64) FNode* Tail;
};
