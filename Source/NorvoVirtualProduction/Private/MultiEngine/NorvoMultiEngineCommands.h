#pragma once

#include "CoreMinimal.h"
#include "MultiEngine/NorvoEightBytes.h"

/**
 * The engine work behind the commands other engines send, run on the game thread (the server bridge posts each one
 * there). Listener events go to the object the bridge holds, when it still lives and implements the broadcast interface.
 */
struct FNorvoMultiEngineCommands
{
	static void StartRecord();
	static void StopRecord();
	static void SelectCamera(int32 CameraIndex);
	static void SelectLevel(int32 LevelIndex);
	/** Plays the animation of that key, without sending the trigger on, and tells the listener. */
	static void TriggerAnimation(const FString& Key);
	static void NotifyCustom(UObject* Listener, uint8 Value);
	static void NotifyCustomEight(UObject* Listener, const FEightBytes& Bytes);
	static void NotifyCustomInt(UObject* Listener, int32 Value);
};
