#pragma once

#include "CoreMinimal.h"

/**
 * An IPv4 address. A is the first byte of the dotted form (A.B.C.D); Value holds the whole address in host byte
 * order, so the bytes and the value are two views of the same four bytes.
 */
struct NETWORKING_API FIPv4Address
{
	union
	{
		struct
		{
#if PLATFORM_LITTLE_ENDIAN
			uint8 D;
			uint8 C;
			uint8 B;
			uint8 A;
#else
			uint8 A;
			uint8 B;
			uint8 C;
			uint8 D;
#endif
		};

		uint32 Value;
	};

	/** The wild-card address 0.0.0.0, which is also what a default-constructed address holds. */
	FIPv4Address()
		: Value(0)
	{
	}

	FIPv4Address(uint8 InA, uint8 InB, uint8 InC, uint8 InD)
		: Value(((uint32)InA << 24) | ((uint32)InB << 16) | ((uint32)InC << 8) | (uint32)InD)
	{
	}

	explicit FIPv4Address(uint32 InValue)
		: Value(InValue)
	{
	}

	bool operator==(const FIPv4Address& Other) const { return Value == Other.Value; }
	bool operator!=(const FIPv4Address& Other) const { return Value != Other.Value; }
	FIPv4Address operator|(const FIPv4Address& Other) const { return FIPv4Address(Value | Other.Value); }
	FIPv4Address operator&(const FIPv4Address& Other) const { return FIPv4Address(Value & Other.Value); }
	FIPv4Address operator~() const { return FIPv4Address(~Value); }

	/** 224.0.0.0 to 239.255.255.255. */
	bool IsMulticastAddress() const { return A >= 224 && A <= 239; }
	bool IsGlobalMulticast() const { return A >= 224 && A <= 238 && !IsLinkLocalMulticast(); }
	bool IsLinkLocalMulticast() const { return A == 224 && B == 0 && C == 0; }
	bool IsOrganizationLocalMulticast() const { return A == 239 && B >= 192 && B <= 195; }
	bool IsSiteLocalMulticast() const { return A == 239 && B == 255; }
	/** 169.254.x.x. */
	bool IsLinkLocal() const { return A == 169 && B == 254; }
	/** 127.x.x.x. */
	bool IsLoopbackAddress() const { return A == 127; }
	/** The private ranges 10/8, 172.16/12 and 192.168/16. */
	bool IsSiteLocalAddress() const { return A == 10 || (A == 172 && (B & 0xF0) == 16) || (A == 192 && B == 168); }

	/** The dotted decimal form, for example "10.0.0.2". */
	FString ToString() const;
	FText ToText() const;

	/**
	 * Reads the dotted form as the engine does: the text must split at its dots into exactly four parts (empty parts
	 * count), otherwise it fails and leaves OutAddress as it was. Each part is read with FCString::Atoi and keeps its
	 * low byte, so "a.b.c.d" reads as 0.0.0.0 and "10.0.0.300" as 10.0.0.44: callers that take addresses from
	 * people check the text themselves.
	 */
	static bool Parse(const FString& AddressString, FIPv4Address& OutAddress);

	friend uint32 GetTypeHash(const FIPv4Address& Address)
	{
		return Address.Value;
	}

	/** 0.0.0.0: bind to every interface. */
	static const FIPv4Address Any;
	/** 127.0.0.1. */
	static const FIPv4Address InternalLoopback;
	/** 255.255.255.255: the broadcast address of the local network. */
	static const FIPv4Address LanBroadcast;
};
