#pragma once

#include "CoreTypes.h"

/** How the texels of a texture, a render target or a media output are stored; the values are the engine's. */
enum EPixelFormat
{
	PF_Unknown = 0,
	PF_A32B32G32R32F = 1,
	/** Four 8-bit channels in blue, green, red, alpha byte order (FColor's layout). */
	PF_B8G8R8A8 = 2,
	PF_G8 = 3,
	PF_G16 = 4,
	PF_DXT1 = 5,
	PF_DXT3 = 6,
	PF_DXT5 = 7,
	PF_UYVY = 8,
	PF_FloatRGB = 9,
	PF_FloatRGBA = 10,
	PF_A2B10G10R10 = 31,
};

/** Bytes per texel of the uncompressed formats; 0 for an unknown or block-compressed format. */
inline int32 GetPixelFormatBlockBytes(EPixelFormat Format)
{
	switch (Format)
	{
	case PF_A32B32G32R32F:
		return 16;
	case PF_FloatRGBA:
		return 8;
	case PF_FloatRGB:
		return 12;
	case PF_B8G8R8A8:
	case PF_A2B10G10R10:
	case PF_UYVY:
		return 4;
	case PF_G16:
		return 2;
	case PF_G8:
		return 1;
	default:
		return 0;
	}
}
