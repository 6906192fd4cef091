#pragma once

#include "CoreMinimal.h"

/** The compressed image formats a wrapper can be made for. */
enum class EImageFormat : int8
{
	Invalid = -1,
	PNG = 0,
	JPEG,
	GrayscaleJPEG,
	BMP,
	ICO,
	EXR,
	ICNS,
};

/** How the channels of raw pixel data are ordered. */
enum class ERGBFormat : int8
{
	Invalid = -1,
	RGBA = 0,
	BGRA = 1,
	Gray = 2,
};

/**
 * Encodes raw pixels into one compressed image format: SetRaw, then GetCompressed. The stand-in offers encoding only,
 * for 8-bit RGBA, BGRA and grey pixels.
 */
class IImageWrapper
{
public:
	virtual ~IImageWrapper() {}

	/**
	 * Takes the raw pixels, rows from the top, tightly packed; false, keeping nothing, when their size does not match
	 * the width, height, format and bit depth, or when the format or depth cannot be encoded.
	 */
	virtual bool SetRaw(const void* InRawData, int64 InRawSize, const int32 InWidth, const int32 InHeight, const ERGBFormat InFormat, const int32 InBitDepth) = 0;

	/** The encoded image of the pixels last set; empty when none were set or encoding failed. Quality 0 is the format's default. */
	virtual TArray64<uint8> GetCompressed(int32 Quality = 0) = 0;

	virtual int32 GetWidth() const = 0;
	virtual int32 GetHeight() const = 0;
	virtual int32 GetBitDepth() const = 0;
	virtual ERGBFormat GetFormat() const = 0;
};
