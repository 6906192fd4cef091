#include "NorvoTestCameras.h"

#include "NorvoLiveLinkComponentController.h"

ANorvoTestTrackedCamera::ANorvoTestTrackedCamera(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

ANorvoTestOtherCamera::ANorvoTestOtherCamera()
{
	LiveLink = CreateDefaultSubobject<UNorvoLiveLinkComponentController>(TEXT("LiveLink"));
}

ANorvoTestNotACamera::ANorvoTestNotACamera()
{
	LiveLink = CreateDefaultSubobject<UNorvoLiveLinkComponentController>(TEXT("LiveLink"));
}
