#include "CoreMinimal.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "Interfaces/IPv4/IPv4Endpoint.h"
#include <gtest/gtest.h>

namespace
{
	struct FAddressCase
	{
		const TCHAR* Text;
		bool bValid;
		uint32 Value;
	};
}

TEST(IPv4Address, ParseSplitsAtDotsIntoFourPartsAndReadsEachAsTheEngineDoes)
{
	// Four parts are all it asks for; each part is FCString::Atoi's value cut to a byte, as in the engine, so the
	// plugin must check text from people itself.
	const FAddressCase Cases[] = {
		{TEXT("10.0.0.2"), true, 0x0A000002u},
		{TEXT("127.0.0.1"), true, 0x7F000001u},
		{TEXT("255.255.255.255"), true, 0xFFFFFFFFu},
		{TEXT("0.0.0.0"), true, 0u},
		{TEXT("192.168.001.010"), true, 0xC0A8010Au},
		{TEXT("256.0.0.1"), true, 0x00000001u},
		{TEXT("10.0.0.300"), true, 0x0A00002Cu},
		{TEXT("1..3.4"), true, 0x01000304u},
		{TEXT(".1.2.3"), true, 0x00010203u},
		{TEXT("a.b.c.d"), true, 0u},
		{TEXT("1.2.3.-4"), true, 0x010203FCu},
		{TEXT(" 1.2.3.4"), true, 0x01020304u},
		{TEXT("1.2.3.4x"), true, 0x01020304u},
		{TEXT("1.2.3"), false, 0},
		{TEXT("1.2.3.4.5"), false, 0},
		{TEXT("1.2.3.4."), false, 0},
		{TEXT("kynmar.local"), false, 0},
		{TEXT("junk"), false, 0},
		{TEXT(""), false, 0},
	};
	for (const FAddressCase& Case : Cases)
	{
		FIPv4Address Address(9, 9, 9, 9);
		EXPECT_EQ(FIPv4Address::Parse(Case.Text, Address), Case.bValid) << TCHAR_TO_UTF8(Case.Text);
		// A failed parse must leave the caller's value alone.
		EXPECT_EQ(Address.Value, Case.bValid ? Case.Value : FIPv4Address(9, 9, 9, 9).Value) << TCHAR_TO_UTF8(Case.Text);
		if (Case.bValid)
		{
			FIPv4Address RoundTrip;
			ASSERT_TRUE(FIPv4Address::Parse(Address.ToString(), RoundTrip));
			EXPECT_EQ(RoundTrip, Address);
		}
	}
}

TEST(IPv4Address, BytesValueConstantsAndText)
{
	const FIPv4Address Address(10, 1, 2, 250);
	EXPECT_EQ(Address.A, 10);
	EXPECT_EQ(Address.D, 250);
	EXPECT_EQ(Address.Value, 0x0A0102FAu);
	EXPECT_EQ(Address.ToString(), TEXT("10.1.2.250"));
	EXPECT_EQ(FIPv4Address(0x7F000001u), FIPv4Address::InternalLoopback);
	EXPECT_EQ(FIPv4Address::Any.ToString(), TEXT("0.0.0.0"));
	EXPECT_EQ(FIPv4Address::LanBroadcast.ToString(), TEXT("255.255.255.255"));
	EXPECT_EQ(FIPv4Address(), FIPv4Address::Any);
	EXPECT_TRUE(FIPv4Address(127, 0, 0, 2).IsLoopbackAddress());
	EXPECT_FALSE(Address.IsLoopbackAddress());
	EXPECT_NE(Address, FIPv4Address(10, 1, 2, 251));
	EXPECT_NE(GetTypeHash(Address), GetTypeHash(FIPv4Address(10, 1, 2, 251)));

	TSet<FIPv4Address> Unique;
	Unique.Add(FIPv4Address(10, 0, 0, 2));
	Unique.Add(FIPv4Address(10, 0, 0, 3));
	Unique.Add(FIPv4Address(10, 0, 0, 2));
	EXPECT_EQ(Unique.Num(), 2);
}

TEST(IPv4Endpoint, ParseAndToString)
{
	struct FEndpointCase
	{
		const TCHAR* Text;
		bool bValid;
		const TCHAR* Expected;
	};
	// The port, like each address part, is FCString::Atoi's value cut to its type.
	const FEndpointCase Cases[] = {
		{TEXT("127.0.0.1:30010"), true, TEXT("127.0.0.1:30010")},
		{TEXT("10.0.0.2:0"), true, TEXT("10.0.0.2:0")},
		{TEXT("10.0.0.2:65535"), true, TEXT("10.0.0.2:65535")},
		{TEXT("10.0.0.2:65536"), true, TEXT("10.0.0.2:0")},
		{TEXT("10.0.0.2:8a"), true, TEXT("10.0.0.2:8")},
		{TEXT("10.0.0.2:"), true, TEXT("10.0.0.2:0")},
		{TEXT("10.0.0.2"), false, nullptr},
		{TEXT("10.0.0:80"), false, nullptr},
		{TEXT("10.0.0.2:80:90"), false, nullptr},
	};
	for (const FEndpointCase& Case : Cases)
	{
		FIPv4Endpoint Endpoint(FIPv4Address(1, 2, 3, 4), 5);
		EXPECT_EQ(FIPv4Endpoint::Parse(Case.Text, Endpoint), Case.bValid) << TCHAR_TO_UTF8(Case.Text);
		if (Case.bValid)
		{
			EXPECT_EQ(Endpoint.ToString(), Case.Expected);
		}
		else
		{
			EXPECT_EQ(Endpoint, FIPv4Endpoint(FIPv4Address(1, 2, 3, 4), 5));
		}
	}
}
