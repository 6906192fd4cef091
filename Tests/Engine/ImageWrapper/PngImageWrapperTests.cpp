#include "CoreMinimal.h"
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "LogCapture.h"
#include "Modules/ModuleManager.h"
#include <gtest/gtest.h>
#include <png.h>
#include <vector>

namespace
{
	TSharedPtr<IImageWrapper> MakePng()
	{
		IImageWrapperModule* Module = FModuleManager::LoadModulePtr<IImageWrapperModule>(TEXT("ImageWrapper"));
		return Module ? Module->CreateImageWrapper(EImageFormat::PNG) : nullptr;
	}

	/** The image decoded by libpng itself, as 8-bit RGBA; empty when it is no PNG. */
	std::vector<uint8> DecodeRgba(const TArray64<uint8>& Png, png_uint_32& OutWidth, png_uint_32& OutHeight)
	{
		png_image Image{};
		Image.version = PNG_IMAGE_VERSION;
		std::vector<uint8> Pixels;
		if (!png_image_begin_read_from_memory(&Image, Png.GetData(), Png.Num()))
		{
			return Pixels;
		}
		Image.format = PNG_FORMAT_RGBA;
		Pixels.resize(PNG_IMAGE_SIZE(Image));
		if (!png_image_finish_read(&Image, nullptr, Pixels.data(), 0, nullptr))
		{
			Pixels.clear();
		}
		OutWidth = Image.width;
		OutHeight = Image.height;
		return Pixels;
	}
}

TEST(PngImageWrapper, EncodesRawPixelsThatLibpngReadsBackUnchanged)
{
	TSharedPtr<IImageWrapper> Png = MakePng();
	ASSERT_TRUE(Png.IsValid());
	IImageWrapperModule* Module = FModuleManager::LoadModulePtr<IImageWrapperModule>(TEXT("ImageWrapper"));
	EXPECT_EQ(Module->CreateImageWrapper(EImageFormat::JPEG), nullptr) << "only PNG is built";

	// Three by two pixels, RGBA, with a transparent one.
	const uint8 Rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 0, 1, 2, 3, 4, 200, 100, 50, 128};
	ASSERT_TRUE(Png->SetRaw(Rgba, sizeof(Rgba), 3, 2, ERGBFormat::RGBA, 8));
	EXPECT_EQ(Png->GetWidth(), 3);
	const TArray64<uint8> Compressed = Png->GetCompressed();
	ASSERT_GT(Compressed.Num(), 8);
	png_uint_32 Width = 0;
	png_uint_32 Height = 0;
	const std::vector<uint8> Decoded = DecodeRgba(Compressed, Width, Height);
	EXPECT_EQ(Width, 3u);
	EXPECT_EQ(Height, 2u);
	EXPECT_EQ(Decoded, std::vector<uint8>(Rgba, Rgba + sizeof(Rgba)));

	// BGRA input comes out in the same colours.
	const uint8 Bgra[] = {0, 0, 255, 255};
	ASSERT_TRUE(Png->SetRaw(Bgra, sizeof(Bgra), 1, 1, ERGBFormat::BGRA, 8));
	EXPECT_EQ(DecodeRgba(Png->GetCompressed(), Width, Height), (std::vector<uint8>{255, 0, 0, 255}));
}

TEST(PngImageWrapper, RefusesPixelsThatDoNotMatchTheirSizeOrCannotBeEncoded)
{
	FLogCapture Log;
	TSharedPtr<IImageWrapper> Png = MakePng();
	ASSERT_TRUE(Png.IsValid());
	const uint8 Pixels[16] = {};
	const struct
	{
		const char* Name;
		int64 Size;
		int32 Width;
		int32 Height;
		ERGBFormat Format;
		int32 BitDepth;
	} Cases[] = {
		{"too few bytes", 15, 2, 2, ERGBFormat::RGBA, 8},
		{"too many bytes", 16, 1, 1, ERGBFormat::RGBA, 8},
		{"no width", 0, 0, 2, ERGBFormat::RGBA, 8},
		{"negative height", 16, 2, -2, ERGBFormat::RGBA, 8},
		{"16 bits", 16, 1, 1, ERGBFormat::RGBA, 16},
		{"no format", 16, 2, 2, ERGBFormat::Invalid, 8},
		{"beyond the largest side", 16, 16385, 1, ERGBFormat::Gray, 8},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_FALSE(Png->SetRaw(Pixels, Case.Size, Case.Width, Case.Height, Case.Format, Case.BitDepth)) << Case.Name;
		EXPECT_EQ(Png->GetCompressed().Num(), 0) << Case.Name << ": nothing is kept";
	}
	EXPECT_FALSE(Png->SetRaw(nullptr, 4, 1, 1, ERGBFormat::RGBA, 8));
	EXPECT_TRUE(Log.Contains(TEXT("PNG:")));
}
