#include "AjaDeviceProvider.h"

FAjaDeviceProvider::FAjaDeviceProvider()
	: FStandInCaptureCardDeviceProvider(EStandInCaptureCardVendor::Aja, GetProviderName(), GetProtocolName())
{
}

FName FAjaDeviceProvider::GetProviderName()
{
	static const FName Name(TEXT("AJA"));
	return Name;
}

FName FAjaDeviceProvider::GetProtocolName()
{
	static const FName Name(TEXT("aja"));
	return Name;
}
