#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtr.h"

class UFunction;

/** How a call's parameters came. */
enum class ERCPayloadType : uint8
{
	Cbor,
	Json,
};

/** What a remote caller asks to do with an object's properties. */
enum class ERCAccess : uint8
{
	NO_ACCESS,
	READ_ACCESS,
	WRITE_ACCESS,
	WRITE_TRANSACTION_ACCESS,
};

/** An object, and one of its properties or none (the whole object), that a remote caller may access. */
struct FRCObjectReference
{
	ERCAccess Access = ERCAccess::NO_ACCESS;
	TWeakObjectPtr<UObject> Object;
	/** Null when the whole object is meant. */
	FProperty* Property = nullptr;

	bool IsValid() const { return Object.IsValid(); }
};

/** An object and one of its functions that a remote caller may call. */
struct FRCCallReference
{
	TWeakObjectPtr<UObject> Object;
	TWeakObjectPtr<UFunction> Function;

	bool IsValid() const { return Object.IsValid() && Function.IsValid(); }
};

/** A call ready to run: what to call and its parameter frame (filled by the caller, results read back from it). */
struct FRCCall
{
	FRCCallReference CallRef;
	FStructOnScope ParamStruct;
	/** Whether the call is undoable in the editor (an editor transaction around it). */
	bool bGenerateTransaction = false;

	bool IsValid() const { return CallRef.IsValid() && ParamStruct.IsValid(); }
};

/**
 * Finds and calls the functions remote callers ask for by an object's path and a function's name. Only functions that
 * Blueprints may call are callable; every call runs on the game thread.
 */
class IRemoteControlModule : public IModuleInterface
{
public:
	static IRemoteControlModule& Get()
	{
		return FModuleManager::LoadModuleChecked<IRemoteControlModule>(TEXT("RemoteControl"));
	}

	static bool IsAvailable()
	{
		return FModuleManager::Get().IsModuleLoaded(TEXT("RemoteControl"));
	}

	/**
	 * Finds the object (loading it when it is an asset not yet loaded) and its function. False, with the reason in
	 * OutErrorText, when there is no such object, no such function, or the function is not callable from Blueprints.
	 */
	virtual bool ResolveCall(const FString& ObjectPath, const FString& FunctionName, FRCCallReference& OutCallRef, FString* OutErrorText = nullptr) = 0;

	/**
	 * Finds the object and, when PropertyName is not empty, its property, for the access asked. False, with the reason
	 * in OutErrorText, when there is no such object or property, or the property is not open to remote callers (one
	 * the editor's details panel does not show, or a secret shown masked there).
	 */
	virtual bool ResolveObject(ERCAccess AccessType, const FString& ObjectPath, const FString& PropertyName, FRCObjectReference& OutObjectRef, FString* OutErrorText = nullptr) = 0;

	/** Calls the function with the call's parameter frame; false when the call is no longer valid or not on the game thread. */
	virtual bool InvokeCall(FRCCall& InCall, ERCPayloadType InPayloadType = ERCPayloadType::Json, const TArray<uint8>& InInterceptPayload = TArray<uint8>()) = 0;
};
