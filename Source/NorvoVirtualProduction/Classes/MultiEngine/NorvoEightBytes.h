#pragma once

#include "CoreMinimal.h"
#include "NorvoEightBytes.generated.h"

/**
 * The eight bytes of the eight-byte multi-engine command. As one 64-bit value the bytes are taken in memory order:
 * byte1 is the least significant, byte8 the most significant.
 */
USTRUCT(BlueprintType)
struct NORVOVIRTUALPRODUCTION_API FEightBytes
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	uint8 byte1 = 0;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	uint8 byte2 = 0;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	uint8 byte3 = 0;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	uint8 byte4 = 0;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	uint8 byte5 = 0;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	uint8 byte6 = 0;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	uint8 byte7 = 0;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	uint8 byte8 = 0;

	/** The bytes of Value, least significant first. */
	static FEightBytes FromValue(uint64 Value)
	{
		FEightBytes Bytes;
		uint8* const Fields[] = {&Bytes.byte1, &Bytes.byte2, &Bytes.byte3, &Bytes.byte4, &Bytes.byte5, &Bytes.byte6, &Bytes.byte7, &Bytes.byte8};
		for (int32 Index = 0; Index < 8; ++Index)
		{
			*Fields[Index] = (uint8)(Value >> (8 * Index));
		}
		return Bytes;
	}

	uint64 ToValue() const
	{
		const uint8 Fields[] = {byte1, byte2, byte3, byte4, byte5, byte6, byte7, byte8};
		uint64 Value = 0;
		for (int32 Index = 0; Index < 8; ++Index)
		{
			Value |= (uint64)Fields[Index] << (8 * Index);
		}
		return Value;
	}
};
