#include "CoreMinimal.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "NorvoFunctionLibrary.h"
#include <gtest/gtest.h>

namespace
{
	struct FAddressCase
	{
		const TCHAR* Text;
		/** The address read, or null when the text is refused. */
		const TCHAR* Address;
	};
}

TEST(FunctionLibraryParse, ReadsFourDecimalOctetsAndRefusesAnythingElseRatherThanWrapIt)
{
	const FAddressCase Cases[] = {
		{TEXT("192.168.0.10"), TEXT("192.168.0.10")},
		{TEXT("0.0.0.0"), TEXT("0.0.0.0")},
		{TEXT("255.255.255.255"), TEXT("255.255.255.255")},
		// Leading zeros are decimal, never octal.
		{TEXT("010.000.0.001"), TEXT("10.0.0.1")},
		// Out of range: once kept the low 8 bits, so 383.0.0.1 became the trusted 127.0.0.1 and 300.0.0.1 became 44.0.0.1.
		{TEXT("383.0.0.1"), nullptr},
		{TEXT("300.0.0.1"), nullptr},
		{TEXT("256.0.0.1"), nullptr},
		{TEXT("1.2.3.256"), nullptr},
		{TEXT("4294967423.0.0.1"), nullptr},
		{TEXT("99999999999999999999.0.0.1"), nullptr},
		{TEXT("-1.0.0.1"), nullptr},
		{TEXT("+1.0.0.1"), nullptr},
		{TEXT("192.168.0"), nullptr},
		{TEXT("1..2.3"), nullptr},
		{TEXT("1.2.3.4."), nullptr},
		{TEXT("1.2.3.4.5"), nullptr},
		{TEXT("a.b.c.d"), nullptr},
		{TEXT("0x7f.0.0.1"), nullptr},
		{TEXT(" 10.0.0.1"), nullptr},
		{TEXT("10.0.0.1 "), nullptr},
		{TEXT(""), nullptr},
	};
	for (const FAddressCase& Case : Cases)
	{
		FIPv4Address Address(9, 9, 9, 9);
		const bool bRead = UNorvoFunctionLibrary::Parse(Case.Text, Address);
		EXPECT_EQ(bRead, Case.Address != nullptr) << TCHAR_TO_UTF8(Case.Text);
		EXPECT_EQ(Address.ToString(), Case.Address ? Case.Address : TEXT("9.9.9.9")) << TCHAR_TO_UTF8(Case.Text) << ": a refused text leaves the address alone";
	}
}
