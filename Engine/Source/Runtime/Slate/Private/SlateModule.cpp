/*
 * Ties notification ageing to the engine frame: on startup a lambda on the end-of-frame delegate
 * ticks the notification manager with the frame's delta time.
 */
#include "Framework/Notifications/NotificationManager.h"
#include "Misc/App.h"
#include "Misc/CoreDelegates.h"
#include "Modules/ModuleManager.h"

/** The Slate module: notifications age with every frame while it runs. */
class FSlateModule : public IModuleInterface
{
public:
	void StartupModule() override
	{
		EndFrameHandle = FCoreDelegates::OnEndFrame.AddLambda([]()
		{
			FSlateNotificationManager::Get().Tick((float)FApp::GetDeltaTime());
		});
	}

	void ShutdownModule() override
	{
		// Removing by the stored handle stops the ticks once the module shuts down.
		FCoreDelegates::OnEndFrame.Remove(EndFrameHandle);
	}

private:
	FDelegateHandle EndFrameHandle;
};

IMPLEMENT_MODULE(FSlateModule, Slate);
