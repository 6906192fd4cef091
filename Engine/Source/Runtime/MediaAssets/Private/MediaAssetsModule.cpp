#include "CoreMinimal.h"
#include "Engine/World.h"
#include "MediaAssetsLog.h"
#include "MediaPlayer.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectIterator.h"

DEFINE_LOG_CATEGORY(LogMediaAssets);

/**
 * In the editor, media players follow play-in-editor sessions unless they opt out (AffectedByPIEHandling): they
 * close when the session's world goes, so media opened for the session does not keep playing in the editor.
 */
class FMediaAssetsModule : public IModuleInterface
{
public:
	void StartupModule() override
	{
		WorldCleanupHandle = FWorldDelegates::OnWorldCleanup.AddRaw(this, &FMediaAssetsModule::HandleWorldCleanup);
	}

	void ShutdownModule() override
	{
		FWorldDelegates::OnWorldCleanup.Remove(WorldCleanupHandle);
	}

private:
	void HandleWorldCleanup(UWorld* World, bool bSessionEnded, bool bCleanupResources)
	{
#if WITH_EDITORONLY_DATA
		if (!GIsEditor || !World || World->WorldType != EWorldType::PIE)
		{
			return;
		}
		for (TObjectIterator<UMediaPlayer> It; It; ++It)
		{
			if (It->AffectedByPIEHandling)
			{
				It->Close();
			}
		}
#endif
	}

	FDelegateHandle WorldCleanupHandle;
};

IMPLEMENT_MODULE(FMediaAssetsModule, MediaAssets);
