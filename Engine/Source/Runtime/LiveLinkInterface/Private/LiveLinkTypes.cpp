#include "LiveLinkTypes.h"

#include "HAL/PlatformTime.h"

FLiveLinkWorldTime::FLiveLinkWorldTime()
	: Time(FPlatformTime::Seconds())
	, Offset(0.0)
{
}

FLiveLinkWorldTime::FLiveLinkWorldTime(double InTime, double InOffset)
	: Time(InTime)
	, Offset(InOffset)
{
}
