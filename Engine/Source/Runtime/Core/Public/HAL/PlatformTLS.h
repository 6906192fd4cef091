#pragma once

#include "CoreTypes.h"

/** Thread identity and thread-local storage slots. */
struct CORE_API FPlatformTLS
{
	/** The operating system's id of the calling thread (what GGameThreadId and FRunnableThread::GetThreadID hold). */
	static uint32 GetCurrentThreadId();

	static uint32 AllocTlsSlot();
	static bool IsValidTlsSlot(uint32 SlotIndex) { return SlotIndex != 0xffffffffu; }
	static void SetTlsValue(uint32 SlotIndex, void* Value);
	static void* GetTlsValue(uint32 SlotIndex);
	static void FreeTlsSlot(uint32 SlotIndex);
};
