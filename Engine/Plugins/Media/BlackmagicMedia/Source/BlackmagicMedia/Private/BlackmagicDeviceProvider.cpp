#include "BlackmagicDeviceProvider.h"

FBlackmagicDeviceProvider::FBlackmagicDeviceProvider()
	: FStandInCaptureCardDeviceProvider(EStandInCaptureCardVendor::Blackmagic, GetProviderName(), GetProtocolName())
{
}

FName FBlackmagicDeviceProvider::GetProviderName()
{
	static const FName Name(TEXT("Blackmagic"));
	return Name;
}

FName FBlackmagicDeviceProvider::GetProtocolName()
{
	static const FName Name(TEXT("blackmagicdesign"));
	return Name;
}
