#include "CoreMinimal.h"
#include "MediaAssetsLog.h"
#include "MediaPlayer.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectIterator.h"

#if WITH_EDITOR
#include "Editor.h"
#endif

DEFINE_LOG_CATEGORY(LogMediaAssets);

/**
 * In the editor, media players follow play-in-editor sessions unless they opt out (AffectedByPIEHandling): they
 * close when the session ends, so media opened for the session does not keep playing in the editor.
 */
class FMediaAssetsModule : public IModuleInterface
{
public:
	void StartupModule() override
	{
#if WITH_EDITOR
		EndPIEHandle = FEditorDelegates::EndPIE.AddRaw(this, &FMediaAssetsModule::HandleEndPIE);
#endif
	}

	void ShutdownModule() override
	{
#if WITH_EDITOR
		FEditorDelegates::EndPIE.Remove(EndPIEHandle);
#endif
	}

private:
#if WITH_EDITOR
	void HandleEndPIE(bool bIsSimulating)
	{
		for (TObjectIterator<UMediaPlayer> It; It; ++It)
		{
			if (It->AffectedByPIEHandling)
			{
				It->Close();
			}
		}
	}

	FDelegateHandle EndPIEHandle;
#endif
};

IMPLEMENT_MODULE(FMediaAssetsModule, MediaAssets);
