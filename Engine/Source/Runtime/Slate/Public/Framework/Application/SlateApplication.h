#pragma once

#include "CoreMinimal.h"

/**
 * The user interface's application: made once when the engine starts (not for a process without a user interface),
 * shut down when it exits. The stand-in draws nothing; it exists so code can ask whether the user interface is up.
 */
class SLATE_API FSlateApplication
{
public:
	/** Makes the application; a second call keeps the first. */
	static void Create();
	static void Shutdown();
	static bool IsInitialized();
	/** The application; only while IsInitialized. */
	static FSlateApplication& Get();

private:
	FSlateApplication() = default;
};
