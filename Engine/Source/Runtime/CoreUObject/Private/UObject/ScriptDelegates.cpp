/*
 * Binds script delegates to an object and a function name, and keeps multicast invocation lists of
 * them. A single delegate holds a weak object reference plus the name, and the function is looked
 * up by name on each call to IsBound or ProcessDelegate. A binding to a missing function therefore
 * stays in place and only logs a warning when fired. The multicast list drops stale entries (name
 * None or object no longer resolvable) before adding, after removing and after broadcasting. It
 * broadcasts over a copy, so handlers may change the list. CheckDynamicDelegateBinding compares a
 * target function's parameter count and size with the delegate's before a binding is made.
 */
#include "UObject/ScriptDelegates.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

void FScriptDelegate::BindUFunction(UObject* InObject, const FName& InFunctionName)
{
	// No check that the function exists is made here; IsBound and ProcessDelegate look it up by
	// name each time.
	Object = InObject;
	FunctionName = InFunctionName;
}

bool FScriptDelegate::IsBound() const
{
	UObject* Target = Object.Get();
	// All three must hold now, so a delegate can stop being bound without Unbind when its object
	// goes away or no longer has the function.
	return Target && !FunctionName.IsNone() && Target->FindFunction(FunctionName) != nullptr;
}

bool FScriptDelegate::IsBoundToObject(void const* InUserObject) const
{
	// A null InUserObject never matches, even though an unbound delegate's Get() is null too.
	return InUserObject && Object.Get() == InUserObject;
}

bool FScriptDelegate::IsBoundToObjectEvenIfUnreachable(void const* InUserObject) const
{
	// Matches even when the object is pending collection; the multicast Contains, Remove and
	// RemoveAll use this to find entries by object.
	return InUserObject && Object.GetEvenIfUnreachable() == InUserObject;
}

bool FScriptDelegate::IsCompactable() const
{
	// Compactable entries are the ones CompactInvocationList removes and the multicast ToString
	// skips.
	return FunctionName.IsNone() || Object.Get(true) == nullptr;
}

void FScriptDelegate::Unbind()
{
	Object.Reset();
	FunctionName = FName();
}

UObject* FScriptDelegate::GetUObject() const
{
	return Object.Get();
}

UObject* FScriptDelegate::GetUObjectEvenIfUnreachable() const
{
	return Object.GetEvenIfUnreachable();
}

FString FScriptDelegate::ToString() const
{
	UObject* Target = Object.Get();
	if (Target == nullptr || FunctionName.IsNone())
	{
		return TEXT("None");
	}
	// Example: an object with path /Game/Map.Map:Door bound to OnOpen gives
	// "/Game/Map.Map:Door.OnOpen"; a missing object or a None name gives "None".
	return Target->GetPathName() + TEXT(".") + FunctionName.ToString();
}

void FScriptDelegate::ProcessDelegate(void* Parameters) const
{
	UObject* Target = Object.Get();
	if (Target == nullptr)
	{
		return;
	}
	// A missing object is a silent no-op, while a missing function logs a warning. Parameters goes
	// straight to ProcessEvent with no signature check here.
	UFunction* Function = Target->FindFunction(FunctionName);
	if (Function == nullptr)
	{
		UE_LOG(LogObj, Warning, TEXT("Delegate bound to %s has no function %s"), *Target->GetFullName(), *FunctionName.ToString());
		return;
	}
	Target->ProcessEvent(Function, Parameters);
}

bool FScriptDelegate::operator==(const FScriptDelegate& Other) const
{
	// Both the weak object reference and the name must match; Contains, Add's duplicate test and
	// RemoveSingle all rely on this.
	return Object == Other.Object && FunctionName == Other.FunctionName;
}

// True if at least one entry is bound right now. A list holding only stale entries reports false.
bool FMulticastScriptDelegate::IsBound() const
{
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (Delegate.IsBound())
		{
			return true;
		}
	}
	return false;
}

bool FMulticastScriptDelegate::Contains(const FScriptDelegate& InDelegate) const
{
	return InvocationList.Contains(InDelegate);
}

bool FMulticastScriptDelegate::Contains(const UObject* InObject, FName InFunctionName) const
{
	// Uses the unreachable-tolerant object test, unlike Contains(InDelegate), which compares with
	// operator==.
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (Delegate.GetFunctionName() == InFunctionName && Delegate.IsBoundToObjectEvenIfUnreachable(InObject))
		{
			return true;
		}
	}
	return false;
}

void FMulticastScriptDelegate::Add(const FScriptDelegate& InDelegate)
{
	// Compacting first means a stale entry cannot make a fresh binding look like a duplicate. A
	// real duplicate fails the ensure and is not added, where AddUnique skips it silently.
	CompactInvocationList();
	if (!ensureMsgf(!Contains(InDelegate), TEXT("Delegate %s is already bound; it is not added twice"), *InDelegate.ToString()))
	{
		return;
	}
	InvocationList.Add(InDelegate);
}

void FMulticastScriptDelegate::AddUnique(const FScriptDelegate& InDelegate)
{
	CompactInvocationList();
	if (!Contains(InDelegate))
	{
		InvocationList.Add(InDelegate);
	}
}

void FMulticastScriptDelegate::Remove(const FScriptDelegate& InDelegate)
{
	// Only the first equal entry is removed.
	InvocationList.RemoveSingle(InDelegate);
	CompactInvocationList();
}

void FMulticastScriptDelegate::Remove(const UObject* InObject, FName InFunctionName)
{
	// Only the first match is removed; the break also avoids reading the element that RemoveAt
	// shifts into Index.
	for (int32 Index = 0; Index < InvocationList.Num(); ++Index)
	{
		if (InvocationList[Index].GetFunctionName() == InFunctionName && InvocationList[Index].IsBoundToObjectEvenIfUnreachable(InObject))
		{
			InvocationList.RemoveAt(Index);
			break;
		}
	}
	CompactInvocationList();
}

void FMulticastScriptDelegate::RemoveAll(const UObject* Object)
{
	// Removes every binding to Object, whatever its function name. A null Object matches nothing,
	// because the object test rejects null.
	InvocationList.RemoveAll([Object](const FScriptDelegate& Delegate) { return Delegate.IsBoundToObjectEvenIfUnreachable(Object); });
	CompactInvocationList();
}

void FMulticastScriptDelegate::Clear()
{
	InvocationList.Empty();
}

FString FMulticastScriptDelegate::ToString() const
{
	// Example: two live bindings and one stale one give "(A.F,B.G)"; an empty or all-stale list
	// gives "()".
	FString Result = TEXT("(");
	bool bFirst = true;
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (!Delegate.IsCompactable())
		{
			if (!bFirst)
			{
				Result += TEXT(",");
			}
			bFirst = false;
			Result += Delegate.ToString();
		}
	}
	return Result + TEXT(")");
}

TArray<UObject*> FMulticastScriptDelegate::GetAllObjects() const
{
	TArray<UObject*> Objects;
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (UObject* Object = Delegate.GetUObject())
		{
			Objects.Add(Object);
		}
	}
	return Objects;
}

TArray<UObject*> FMulticastScriptDelegate::GetAllObjectsEvenIfUnreachable() const
{
	TArray<UObject*> Objects;
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (UObject* Object = Delegate.GetUObjectEvenIfUnreachable())
		{
			Objects.Add(Object);
		}
	}
	return Objects;
}

void FMulticastScriptDelegate::ProcessMulticastDelegate(void* Parameters) const
{
	// A handler may add or remove bindings; the call goes to the bindings there were when it started.
	const TArray<FScriptDelegate> Snapshot = InvocationList;
	for (const FScriptDelegate& Delegate : Snapshot)
	{
		Delegate.ProcessDelegate(Parameters);
	}
	// Drops entries that went stale during the calls, including ones whose objects were destroyed
	// by a handler.
	CompactInvocationList();
}

void FMulticastScriptDelegate::CompactInvocationList() const
{
	InvocationList.RemoveAll([](const FScriptDelegate& Delegate) { return Delegate.IsCompactable(); });
}

bool CheckDynamicDelegateBinding(UObject* Object, FName FunctionName, int32 NumParms, int32 ParmsSize, const TCHAR* DelegateName)
{
	if (Object == nullptr || FunctionName.IsNone())
	{
		UE_LOG(LogObj, Error, TEXT("Cannot bind %s: no object or function name"), DelegateName);
		return false;
	}
	UFunction* Function = Object->FindFunction(FunctionName);
	if (Function == nullptr)
	{
		UE_LOG(LogObj, Error, TEXT("Unable to bind %s to '%s' of %s (the function might not be marked as a UFUNCTION)"), DelegateName, *FunctionName.ToString(), *Object->GetFullName());
		return false;
	}
	// Only the count and total size of parameters are compared, not their types. The size is
	// checked only when the delegate has parameters, so a delegate with no parameters matches any
	// function with no parameters.
	if (Function->NumParms != NumParms || (NumParms > 0 && (int32)Function->ParmsSize != ParmsSize))
	{
		UE_LOG(LogObj, Error, TEXT("Cannot bind %s to %s: its parameters do not match the delegate's"), DelegateName, *Function->GetPathName());
		return false;
	}
	return true;
}

FName UE4Delegates_Private::GetTrimmedMemberFunctionName(const TCHAR* InMacroFunctionName)
{
	const TCHAR* Name = InMacroFunctionName;
	// Keeps what follows the last ':', then skips leading '&' and spaces. Example:
	// "&AMyActor::OnHit" gives "OnHit", and "&OnHit" with no scope also gives "OnHit".
	for (const TCHAR* Cursor = InMacroFunctionName; *Cursor; ++Cursor)
	{
		if (*Cursor == TEXT(':'))
		{
			Name = Cursor + 1;
		}
	}
	while (*Name == TEXT('&') || *Name == TEXT(' '))
	{
		++Name;
	}
	return FName(Name);
}
