#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

class UObject;

/**
 * Names one binding of a delegate, so that a multicast delegate can remove exactly that binding later.
 * A default-constructed handle names nothing.
 */
class CORE_API FDelegateHandle
{
public:
	enum EGenerateNewHandleType
	{
		GenerateNewHandle
	};

	FDelegateHandle()
		: ID(0)
	{
	}

	explicit FDelegateHandle(EGenerateNewHandleType)
		: ID(GenerateNewID())
	{
	}

	bool IsValid() const { return ID != 0; }
	void Reset() { ID = 0; }

	bool operator==(const FDelegateHandle& Other) const { return ID == Other.ID; }
	bool operator!=(const FDelegateHandle& Other) const { return ID != Other.ID; }

	friend FORCEINLINE uint32 GetTypeHash(const FDelegateHandle& Key) { return GetTypeHash(Key.ID); }

private:
	/** Process-wide and never zero, so handles from different delegates never collide. */
	static uint64 GenerateNewID();

	uint64 ID;
};

/** What every bound delegate knows about its binding, independent of the signature. */
class IDelegateInstance
{
public:
	virtual ~IDelegateInstance() = default;

	/** The object a UObject binding is bound to, or null for every other kind of binding. */
	virtual UObject* GetUObject() const = 0;
	/** The object a binding is bound to, of whichever kind; what timers are cleared by. */
	virtual const void* GetObjectForTimerManager() const = 0;
	/** True when the binding calls into the given object (raw, shared or UObject bindings). */
	virtual bool HasSameObject(const void* InUserObject) const = 0;
	/** False once the object a weak binding refers to is gone. */
	virtual bool IsSafeToExecute() const = 0;
	/** A binding that can never run again and may be dropped by a multicast delegate. */
	virtual bool IsCompactable() const { return !IsSafeToExecute(); }
	virtual FDelegateHandle GetHandle() const = 0;
};
