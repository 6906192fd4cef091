#include "IPAddress.h"

bool FInternetAddr::CompareEndpoints(const FInternetAddr& InAddr) const
{
	uint32 Ip = 0;
	uint32 OtherIp = 0;
	GetIp(Ip);
	InAddr.GetIp(OtherIp);
	return Ip == OtherIp && GetPort() == InAddr.GetPort() && GetProtocolType() == InAddr.GetProtocolType();
}
