/*
 * Resolves a weak object reference kept as an object-array index plus a serial number, so no
 * pointer is held. Assignment records both values, and lookups return the object only when that
 * slot still carries the same serial. A serial of zero marks an empty reference.
 */
#include "UObject/WeakObjectPtr.h"
#include "UObjectInternal.h"

void FWeakObjectPtr::operator=(const UObject* Object)
{
	FUObjectItem* Item = UObjectInternal::GetItem(Object);
	if (Item)
	{
		ObjectIndex = (int32)Object->GetUniqueID();
		ObjectSerialNumber = Item->SerialNumber;
	}
	else
	{
		Reset();
	}
}

UObject* FWeakObjectPtr::Get(bool bEvenIfPendingKill) const
{
	if (ObjectSerialNumber == 0)
	{
		return nullptr;
	}
	FUObjectItem* Item = FUObjectArray::Get().IndexToItem(ObjectIndex);
	// A differing serial means the slot now holds another object, so the reference resolves to
	// null.
	if (Item == nullptr || Item->SerialNumber != ObjectSerialNumber || Item->Object == nullptr)
	{
		return nullptr;
	}
	if ((Item->Flags & EInternalObjectFlags::Unreachable) != EInternalObjectFlags::None)
	{
		return nullptr;
	}
	if (!bEvenIfPendingKill && (Item->Flags & EInternalObjectFlags::PendingKill) != EInternalObjectFlags::None)
	{
		return nullptr;
	}
	return Item->Object;
}

UObject* FWeakObjectPtr::GetEvenIfUnreachable() const
{
	if (ObjectSerialNumber == 0)
	{
		return nullptr;
	}
	FUObjectItem* Item = FUObjectArray::Get().IndexToItem(ObjectIndex);
	// Skips the unreachable and pending-kill checks that Get applies.
	return Item && Item->SerialNumber == ObjectSerialNumber ? Item->Object : nullptr;
}

bool FWeakObjectPtr::IsValid(bool bEvenIfPendingKill, bool bThreadsafeTest) const
{
	return Get(bEvenIfPendingKill) != nullptr;
}

bool FWeakObjectPtr::IsStale(bool bIncludingIfPendingKill, bool bThreadsafeTest) const
{
	// An empty reference is never stale.
	if (ObjectSerialNumber == 0)
	{
		return false;
	}
	// When bIncludingIfPendingKill is true, a pending-kill object also counts as stale.
	return Get(!bIncludingIfPendingKill) == nullptr;
}
