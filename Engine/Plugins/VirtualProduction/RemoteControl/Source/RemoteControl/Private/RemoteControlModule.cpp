/*
 * Lets remote callers reach engine objects. A caller names an object by path and a function or
 * property by name. ResolveCall and ResolveObject find the object, loading it for content paths,
 * look up the member, and reject it unless its flags open it to remote use, giving the reason
 * through an optional error string. InvokeCall then runs a resolved call on the game thread, using
 * a parameter frame the caller filled. The module keeps no state between calls.
 */
#include "IRemoteControlModule.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogRemoteControl, Log, All);

namespace
{
	/** Script objects (classes, their defaults) are only ever found; a path under a content root may name an asset to load. */
	UObject* FindOrLoadObject(const FString& ObjectPath)
	{
		// Finding comes first, so an object already in memory is used without touching disk.
		UObject* Object = StaticFindObject(UObject::StaticClass(), nullptr, *ObjectPath);
		// Only rooted paths outside /Script/ are loaded. A path such as "/Game/Maps/Main.Main" may
		// be loaded, while a "/Script/..." path or a relative path is only ever found.
		if (Object == nullptr && ObjectPath.StartsWith(TEXT("/")) && !ObjectPath.StartsWith(TEXT("/Script/")))
		{
			// NoWarn and Quiet keep a bad path from logging; the caller reports the failure
			// through its own error text.
			Object = StaticLoadObject(UObject::StaticClass(), nullptr, *ObjectPath, nullptr, LOAD_NoWarn | LOAD_Quiet);
		}
		return Object;
	}

	/**
	 * What the editor's details panel shows (or Blueprints see) may be read remotely, and what it lets the user edit may
	 * be written; a secret, which the panel shows masked, is never given out.
	 */
	bool IsPropertyOpenTo(const FProperty* Property, ERCAccess AccessType)
	{
		// A property that neither the details panel nor Blueprints can see, or one marked
		// PasswordField, is closed to every kind of access.
		if (Property == nullptr || !Property->HasAnyPropertyFlags(CPF_Edit | CPF_BlueprintVisible) || Property->GetBoolMetaData(TEXT("PasswordField")))
		{
			return false;
		}
		// Reading needs only visibility. Every other access type, writes included, is refused on
		// properties that are edit-const or Blueprint read-only.
		return AccessType == ERCAccess::READ_ACCESS || !Property->HasAnyPropertyFlags(CPF_EditConst | CPF_BlueprintReadOnly);
	}
}

class FRemoteControlModule : public IRemoteControlModule
{
public:
	bool ResolveCall(const FString& ObjectPath, const FString& FunctionName, FRCCallReference& OutCallRef, FString* OutErrorText) override
	{
		FString ErrorText;
		// An empty path counts as a missing object and is not searched for.
		UObject* Object = ObjectPath.IsEmpty() ? nullptr : FindOrLoadObject(ObjectPath);
		// Function is assigned inside the condition below. Names of NAME_SIZE characters or more
		// are refused, and FNAME_Find never adds a name, so an unknown name simply fails the
		// lookup.
		UFunction* Function = nullptr;
		if (Object == nullptr)
		{
			ErrorText = FString::Printf(TEXT("Object: %s does not exist."), *ObjectPath);
		}
		else if (FunctionName.IsEmpty() || FunctionName.Len() >= NAME_SIZE || (Function = Object->FindFunction(FName(*FunctionName, FNAME_Find))) == nullptr)
		{
			ErrorText = FString::Printf(TEXT("Function: %s does not exist on object: %s"), *FunctionName, *ObjectPath);
			Function = nullptr;
		}
		else if (!Function->HasAnyFunctionFlags(FUNC_BlueprintCallable) || !Function->HasAnyFunctionFlags(FUNC_Public))
		{
			// Only what Blueprints may call is open to remote callers; the rest of an object's functions stay private.
			ErrorText = FString::Printf(TEXT("Function: %s is not callable remotely on object: %s"), *FunctionName, *ObjectPath);
			Function = nullptr;
		}
		// Both rejection branches clear Function, which the lookup had already set, so this one
		// null check covers every failure.
		if (Function == nullptr)
		{
			if (OutErrorText)
			{
				*OutErrorText = ErrorText;
			}
			return false;
		}
		// Only weak references are kept, so InvokeCall's validity check notices if the object or
		// function was destroyed in between.
		OutCallRef.Object = Object;
		OutCallRef.Function = Function;
		return true;
	}

	bool ResolveObject(ERCAccess AccessType, const FString& ObjectPath, const FString& PropertyName, FRCObjectReference& OutObjectRef, FString* OutErrorText) override
	{
		FString ErrorText;
		UObject* Object = ObjectPath.IsEmpty() ? nullptr : FindOrLoadObject(ObjectPath);
		// Property stays null when PropertyName is empty, which means the whole object; no flag
		// check applies in that case.
		FProperty* Property = nullptr;
		if (Object == nullptr)
		{
			ErrorText = FString::Printf(TEXT("Object: %s does not exist."), *ObjectPath);
		}
		else if (!PropertyName.IsEmpty())
		{
			// As with functions, long names are refused and FNAME_Find adds no names. The search
			// starts at the object's class.
			Property = PropertyName.Len() < NAME_SIZE ? FindFProperty<FProperty>(Object->GetClass(), FName(*PropertyName, FNAME_Find)) : nullptr;
			if (Property == nullptr)
			{
				ErrorText = FString::Printf(TEXT("Property: %s does not exist on object: %s"), *PropertyName, *ObjectPath);
				Object = nullptr;
			}
			else if (!IsPropertyOpenTo(Property, AccessType))
			{
				ErrorText = FString::Printf(TEXT("Property: %s of object: %s is not open to remote %s."), *PropertyName, *ObjectPath, AccessType == ERCAccess::READ_ACCESS ? TEXT("reading") : TEXT("writing"));
				Object = nullptr;
			}
		}
		// Every failure above clears Object, so this single check covers a missing object, a
		// missing property, and a closed property.
		if (Object == nullptr)
		{
			if (OutErrorText)
			{
				*OutErrorText = ErrorText;
			}
			return false;
		}
		OutObjectRef.Access = AccessType;
		OutObjectRef.Object = Object;
		OutObjectRef.Property = Property;
		return true;
	}

	bool InvokeCall(FRCCall& InCall, ERCPayloadType InPayloadType, const TArray<uint8>& InInterceptPayload) override
	{
		// Calls from any other thread are refused, not queued for later.
		if (!IsInGameThread())
		{
			UE_LOG(LogRemoteControl, Error, TEXT("Remote calls run on the game thread only."));
			return false;
		}
		// The parameter frame must be built for exactly this function, or ProcessEvent would read
		// its memory with the wrong layout.
		if (!InCall.IsValid() || InCall.ParamStruct.GetStruct() != InCall.CallRef.Function.Get())
		{
			return false;
		}
		// Out parameters and the return value are written back into the same frame, where the
		// caller reads them.
		InCall.CallRef.Object->ProcessEvent(InCall.CallRef.Function.Get(), InCall.ParamStruct.GetStructMemory());
		return true;
	}
};

IMPLEMENT_MODULE(FRemoteControlModule, RemoteControl);
