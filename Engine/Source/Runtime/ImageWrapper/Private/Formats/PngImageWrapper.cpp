#include "Formats/PngImageWrapper.h"

#include <png.h>

DEFINE_LOG_CATEGORY_STATIC(LogImageWrapper, Log, All);

namespace
{
	/** Larger sides than this are beyond what the engine's textures and render targets hold. */
	constexpr int32 MaxSide = 16384;

	int32 ChannelsOf(ERGBFormat Format)
	{
		switch (Format)
		{
		case ERGBFormat::RGBA:
		case ERGBFormat::BGRA:
			return 4;
		case ERGBFormat::Gray:
			return 1;
		default:
			return 0;
		}
	}

	png_uint_32 LibPngFormatOf(ERGBFormat Format)
	{
		switch (Format)
		{
		case ERGBFormat::RGBA:
			return PNG_FORMAT_RGBA;
		case ERGBFormat::BGRA:
			return PNG_FORMAT_BGRA;
		default:
			return PNG_FORMAT_GRAY;
		}
	}
}

bool FPngImageWrapper::SetRaw(const void* InRawData, int64 InRawSize, const int32 InWidth, const int32 InHeight, const ERGBFormat InFormat, const int32 InBitDepth)
{
	RawData.Reset();
	Width = Height = BitDepth = 0;
	Format = ERGBFormat::Invalid;
	const int32 Channels = ChannelsOf(InFormat);
	if (!InRawData || Channels == 0 || InBitDepth != 8 || InWidth <= 0 || InHeight <= 0 || InWidth > MaxSide || InHeight > MaxSide)
	{
		UE_LOG(LogImageWrapper, Warning, TEXT("PNG: %d x %d pixels of format %d at %d bits cannot be encoded."), InWidth, InHeight, (int32)InFormat, InBitDepth);
		return false;
	}
	const int64 Expected = (int64)InWidth * InHeight * Channels;
	if (InRawSize != Expected)
	{
		UE_LOG(LogImageWrapper, Warning, TEXT("PNG: %lld bytes of pixels given for %d x %d pixels, which take %lld."), InRawSize, InWidth, InHeight, Expected);
		return false;
	}
	RawData.Append((const uint8*)InRawData, (int32)InRawSize);
	Width = InWidth;
	Height = InHeight;
	BitDepth = InBitDepth;
	Format = InFormat;
	return true;
}

TArray64<uint8> FPngImageWrapper::GetCompressed(int32 Quality)
{
	TArray64<uint8> Compressed;
	if (RawData.Num() == 0)
	{
		return Compressed;
	}
	png_image Image{};
	Image.version = PNG_IMAGE_VERSION;
	Image.width = (png_uint_32)Width;
	Image.height = (png_uint_32)Height;
	Image.format = LibPngFormatOf(Format);

	// The first call measures, the second writes into a buffer of that size.
	png_alloc_size_t Size = 0;
	if (!png_image_write_to_memory(&Image, nullptr, &Size, 0, RawData.GetData(), 0, nullptr) || Size == 0 || Size > (png_alloc_size_t)INT32_MAX)
	{
		UE_LOG(LogImageWrapper, Warning, TEXT("PNG: encoding failed: %s"), UTF8_TO_TCHAR(Image.message));
		png_image_free(&Image);
		return Compressed;
	}
	Compressed.SetNumUninitialized((int32)Size);
	if (!png_image_write_to_memory(&Image, Compressed.GetData(), &Size, 0, RawData.GetData(), 0, nullptr))
	{
		UE_LOG(LogImageWrapper, Warning, TEXT("PNG: encoding failed: %s"), UTF8_TO_TCHAR(Image.message));
		Compressed.Reset();
	}
	else
	{
		Compressed.SetNum((int32)Size);
	}
	png_image_free(&Image);
	return Compressed;
}
