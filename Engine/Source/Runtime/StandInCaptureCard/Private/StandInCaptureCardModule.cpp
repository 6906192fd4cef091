#include "CoreMinimal.h"
#include "Misc/CommandLine.h"
#include "Misc/CoreDelegates.h"
#include "Misc/Parse.h"
#include "Modules/ModuleManager.h"
#include "StandInCaptureCardLog.h"
#include "StandInCaptureCards.h"

DEFINE_LOG_CATEGORY(LogStandInCaptureCard);

/**
 * Installs the simulated cards when the card makers' plug-ins start, and lets the cards finish setting up the
 * channels opened during a frame at the start of the next one.
 */
class FStandInCaptureCardModule : public IModuleInterface
{
public:
	void StartupModule() override
	{
		FString Description = TEXT("Default");
		FParse::Value(FCommandLine::Get(), TEXT("-CaptureCards="), Description);
		FString Error;
		if (!FStandInCaptureCards::Get().LoadDescription(Description, Error))
		{
			UE_LOG(LogStandInCaptureCard, Error, TEXT("%s. No capture card is installed."), *Error);
			FStandInCaptureCards::Get().SetDescription(FStandInCaptureCardDescription());
		}
		BeginFrameHandle = FCoreDelegates::OnBeginFrame.AddLambda([]() { FStandInCaptureCards::Get().CompletePendingInitializations(); });
	}

	void ShutdownModule() override
	{
		FCoreDelegates::OnBeginFrame.Remove(BeginFrameHandle);
		FStandInCaptureCards::Get().Reset();
	}

private:
	FDelegateHandle BeginFrameHandle;
};

IMPLEMENT_MODULE(FStandInCaptureCardModule, StandInCaptureCard);
