#include "IBlackmagicMediaModule.h"
#include "BlackmagicDeviceProvider.h"
#include "BlackmagicMediaLog.h"
#include "StandInCaptureCardMedia.h"

DEFINE_LOG_CATEGORY(LogBlackmagicMedia);

#define LOCTEXT_NAMESPACE "BlackmagicMediaModule"

/** Registers the Blackmagic device provider with MediaIOCore and the Blackmagic player with the media framework. */
class FBlackmagicMediaModule : public TStandInCaptureCardMediaModule<IBlackmagicMediaModule, FBlackmagicDeviceProvider>
{
public:
	FBlackmagicMediaModule()
		: TStandInCaptureCardMediaModule(EStandInCaptureCardVendor::Blackmagic, TEXT("BlackmagicMedia"), LOCTEXT("PlayerName", "Blackmagic Media"))
	{
	}
};

#undef LOCTEXT_NAMESPACE

IMPLEMENT_MODULE(FBlackmagicMediaModule, BlackmagicMedia);
