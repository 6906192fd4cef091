#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.generated.h"

/** What happened to a key. */
UENUM(BlueprintType)
enum EInputEvent
{
	IE_Pressed = 0,
	IE_Released = 1,
	IE_Repeat = 2,
	IE_DoubleClick = 3,
	IE_Axis = 4,
	IE_MAX = 5,
};

/** A key of a keyboard, mouse or gamepad, by its engine name ("A", "One", "SpaceBar"). */
USTRUCT(BlueprintType)
struct INPUTCORE_API FKey
{
	GENERATED_BODY()

	FKey() {}
	FKey(const FName InName) : KeyName(InName) {}
	FKey(const TCHAR* InName) : KeyName(InName) {}
	FKey(const ANSICHAR* InName) : KeyName(InName) {}

	/** Whether the name is one of the engine's keys. */
	bool IsValid() const;
	/** Whether the key is on a gamepad. */
	bool IsGamepadKey() const;
	FName GetFName() const { return KeyName; }
	FString ToString() const { return KeyName.ToString(); }

	friend bool operator==(const FKey& A, const FKey& B) { return A.KeyName == B.KeyName; }
	friend bool operator!=(const FKey& A, const FKey& B) { return !(A == B); }
	friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

private:
	UPROPERTY()
	FName KeyName;
};

/** The engine's keys (those the plugin's and the host's code name). */
struct INPUTCORE_API EKeys
{
	static const FKey AnyKey;
	static const FKey SpaceBar;
	static const FKey Enter;
	static const FKey Zero;
	static const FKey One;
	static const FKey Two;
	static const FKey Three;
	static const FKey A;
	static const FKey B;
	static const FKey Invalid;

	/** Every key name the engine knows, letters, digits, function keys and the common named keys among them. */
	static void GetAllKeys(TArray<FKey>& OutKeys);
};
