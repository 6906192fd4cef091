/*
 * Constructs world times and compares subject representations.
 */
#include "LiveLinkTypes.h"

#include "HAL/PlatformTime.h"
#include "LiveLinkRole.h"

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

bool FLiveLinkSubjectRepresentation::operator==(const FLiveLinkSubjectRepresentation& Other) const
{
	// Roles compare by class, so two representations match only for the same name and exactly the
	// same role class.
	return Subject == Other.Subject && Role.Get() == Other.Role.Get();
}
