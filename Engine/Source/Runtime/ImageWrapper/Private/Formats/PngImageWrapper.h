#pragma once

#include "CoreMinimal.h"
#include "IImageWrapper.h"

/** PNG encoding through libpng. */
class FPngImageWrapper : public IImageWrapper
{
public:
	bool SetRaw(const void* InRawData, int64 InRawSize, const int32 InWidth, const int32 InHeight, const ERGBFormat InFormat, const int32 InBitDepth) override;
	TArray64<uint8> GetCompressed(int32 Quality = 0) override;

	int32 GetWidth() const override { return Width; }
	int32 GetHeight() const override { return Height; }
	int32 GetBitDepth() const override { return BitDepth; }
	ERGBFormat GetFormat() const override { return Format; }

private:
	TArray64<uint8> RawData;
	int32 Width = 0;
	int32 Height = 0;
	int32 BitDepth = 0;
	ERGBFormat Format = ERGBFormat::Invalid;
};
