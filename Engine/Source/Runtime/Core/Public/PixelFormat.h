#pragma once

#include "CoreTypes.h"

/** How the texels of a texture or render target are stored; the values are the engine's. */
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
};
