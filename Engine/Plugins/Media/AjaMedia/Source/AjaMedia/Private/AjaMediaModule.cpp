#include "IAjaMediaModule.h"
#include "AjaDeviceProvider.h"
#include "AjaMediaLog.h"
#include "StandInCaptureCardMedia.h"

DEFINE_LOG_CATEGORY(LogAjaMedia);

#define LOCTEXT_NAMESPACE "AjaMediaModule"

/** Registers the AJA device provider with MediaIOCore and the AJA player with the media framework. */
class FAjaMediaModule : public TStandInCaptureCardMediaModule<IAjaMediaModule, FAjaDeviceProvider>
{
public:
	FAjaMediaModule()
		: TStandInCaptureCardMediaModule(EStandInCaptureCardVendor::Aja, TEXT("AjaMedia"), LOCTEXT("PlayerName", "AJA Media"))
	{
	}
};

#undef LOCTEXT_NAMESPACE

IMPLEMENT_MODULE(FAjaMediaModule, AjaMedia);
