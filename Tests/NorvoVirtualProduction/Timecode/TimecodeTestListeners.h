/*
 * Records what the timecode tests' listeners hear: each Record function is a native event body
 * that reads its argument from the raw Parms block and appends it to one shared
 * FTimecodeTestHeard. MakeBlueprintClass builds a transient class that implements an interface,
 * and the caller's AddEvents binds these functions as that class's events.
 */
#pragma once

#include "CoreMinimal.h"
#include "Engine/Blueprint.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "Timecode/NorvoTimecodeTypes.h"
#include "Timecode/NorvoTriggersInterface.h"
#include "UObject/GeneratedCppIncludes.h"
#include "UObject/Package.h"

/** What the Blueprint-made listeners of the timecode tests heard, in order. */
struct FTimecodeTestHeard
{
	TArray<ENorvoTimecodeSynchronizationState> SyncEvents;
	TArray<int32> SourcesChangedCounts;
	TArray<FString> Triggers;
	TArray<FString> MasterChanges;

	static FTimecodeTestHeard& Get()
	{
		/* There is one instance per process, and nothing here clears it, so fixtures reset it by
		   assigning a fresh FTimecodeTestHeard. */
		static FTimecodeTestHeard Heard;
		return Heard;
	}
};

namespace TimecodeTestListeners
{
	inline void RecordSyncEvent(UObject* Context, void* Parms)
	{
		FTimecodeTestHeard::Get().SyncEvents.Add(*static_cast<const ENorvoTimecodeSynchronizationState*>(Parms));
	}

	inline void RecordSourcesChanged(UObject* Context, void* Parms)
	{
		FTimecodeTestHeard::Get().SourcesChangedCounts.Add(static_cast<const TArray<FNorvoSynchronizationSourceData>*>(Parms)->Num());
	}

	inline void RecordMasterChanged(UObject* Context, void* Parms)
	{
		const int32* Indices = static_cast<const int32*>(Parms);
		/* Parms holds two int32 values in a row, so values 2 and 0 are recorded as "2->0". */
		FTimecodeTestHeard::Get().MasterChanges.Add(FString::Printf(TEXT("%d->%d"), Indices[0], Indices[1]));
	}

	inline void RecordTrigger(UObject* Context, void* Parms)
	{
		const FTimecodeTrigger* Trigger = static_cast<const FTimecodeTrigger*>(Parms);
		/* The engine's timecode at the call is recorded, so a test can check which frame the
		   trigger fired on. */
		FTimecodeTestHeard::Get().Triggers.Add(Trigger->Key + TEXT("@") + FApp::GetTimecode().ToString());
	}

	/** A class as a Blueprint that implements Interface and the events given makes it. */
	inline UClass* MakeBlueprintClass(const TCHAR* Name, UClass* Interface, TFunctionRef<void(UClass*)> AddEvents)
	{
		UBlueprint* Blueprint = NewObject<UBlueprint>(GetTransientPackage(), Name);
		Blueprint->ParentClass = UObject::StaticClass();
		UBlueprintGeneratedClass* Class = UBlueprintGeneratedClass::CreateFromBlueprint(Blueprint, UObject::StaticClass());
		FImplementedInterface Implemented;
		Implemented.Class = Interface;
		/* Marks the interface as implemented by the Blueprint rather than natively. */
		Implemented.bImplementedByK2 = true;
		Class->AddInterface(Implemented);
		AddEvents(Class);
		return Class;
	}
}
