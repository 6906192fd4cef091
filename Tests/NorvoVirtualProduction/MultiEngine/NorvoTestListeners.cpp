/*
 * Builds, at run time, listener classes shaped like Blueprints that implement the plugin's
 * multi-engine broadcast or level interface, with one native function per event. Each function
 * appends one line to GHeardEvents, such as "Custom 7" or "AnimationKey A". Tests make a class,
 * create an object of it, hand it to the server, and compare GHeardEvents after pumping the game
 * thread.
 */
#include "NorvoTestListeners.h"

#include "Engine/Blueprint.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "Levels/NorvoLevelInterface.h"
#include "MultiEngine/NorvoMultiEngineBroadcastInterface.h"
#include "UObject/GeneratedCppIncludes.h"
#include "UObject/Package.h"

namespace NorvoTestListeners
{
	// Never cleared here: tests call Reset before each case, so lines from earlier cases don't
	// linger.
	TArray<FString> GHeardEvents;

	namespace
	{
		// The parameter size and alignment come from TParms, so each lambda reads its one argument
		// by casting Parms to that type.
		template <typename TParms>
		void AddEvent(UClass* Class, const TCHAR* Name, FNativeFuncPtr Func)
		{
			AddNativeFunction(Class, FNativeFunctionParams{Name, (EFunctionFlags)(FUNC_Event | FUNC_BlueprintEvent), Func, (int32)sizeof(TParms), (int32)alignof(TParms)});
		}

		void AddEventWithoutParameters(UClass* Class, const TCHAR* Name, FNativeFuncPtr Func)
		{
			// A size of zero with alignment 1 declares an event with no parameter block at all.
			AddNativeFunction(Class, FNativeFunctionParams{Name, (EFunctionFlags)(FUNC_Event | FUNC_BlueprintEvent), Func, 0, 1});
		}

		UClass* MakeClass(const TCHAR* Name, UClass* Interface)
		{
			UBlueprint* Blueprint = NewObject<UBlueprint>(GetTransientPackage(), Name);
			Blueprint->ParentClass = UObject::StaticClass();
			UBlueprintGeneratedClass* Class = UBlueprintGeneratedClass::CreateFromBlueprint(Blueprint, UObject::StaticClass());
			FImplementedInterface Implemented;
			Implemented.Class = Interface;
			// Marking the interface as implemented by K2 is what lets the interface's events reach
			// these native functions.
			Implemented.bImplementedByK2 = true;
			Class->AddInterface(Implemented);
			return Class;
		}
	}

	UClass* MakeMultiEngineListenerClass()
	{
		UClass* Class = MakeClass(TEXT("BP_MultiEngineListener"), UNorvoMultiEngineBroadcastInterface::StaticClass());
		AddEvent<FString>(Class, TEXT("OnReceivedAnimationKey"), [](UObject*, void* Parms) { GHeardEvents.Add(TEXT("AnimationKey ") + *static_cast<FString*>(Parms)); });
		AddEvent<uint8>(Class, TEXT("OnReceivedMultiEngineBroadcast"), [](UObject*, void* Parms) { GHeardEvents.Add(FString::Printf(TEXT("Custom %d"), *static_cast<uint8*>(Parms))); });
		AddEvent<FEightBytes>(Class, TEXT("OnReceivedMultiEngineBroadcastEight"), [](UObject*, void* Parms)
		{
			const FEightBytes& Bytes = *static_cast<FEightBytes*>(Parms);
			// The bytes print byte1 first, so the value 578437695752307201 prints as "Eight 1 2 3
			// 4 5 6 7 8".
			GHeardEvents.Add(FString::Printf(TEXT("Eight %d %d %d %d %d %d %d %d"), Bytes.byte1, Bytes.byte2, Bytes.byte3, Bytes.byte4, Bytes.byte5, Bytes.byte6, Bytes.byte7, Bytes.byte8));
		});
		AddEvent<int32>(Class, TEXT("OnReceivedMultiEngineBroadcastInt"), [](UObject*, void* Parms) { GHeardEvents.Add(FString::Printf(TEXT("Int %d"), *static_cast<int32*>(Parms))); });
		AddEventWithoutParameters(Class, TEXT("OnReceivedStartRecord"), [](UObject*, void*) { GHeardEvents.Add(TEXT("StartRecord")); });
		AddEventWithoutParameters(Class, TEXT("OnReceivedStopRecord"), [](UObject*, void*) { GHeardEvents.Add(TEXT("StopRecord")); });
		return Class;
	}

	UClass* MakeLevelListenerClass()
	{
		UClass* Class = MakeClass(TEXT("BP_LevelListener"), UNorvoLevelInterface::StaticClass());
		AddEventWithoutParameters(Class, TEXT("OnReceivedStreamingLevelChanged"), [](UObject*, void*) { GHeardEvents.Add(TEXT("LevelChanged")); });
		return Class;
	}
}
