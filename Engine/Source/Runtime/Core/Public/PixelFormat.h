#pragma once

#include "CoreTypes.h"

/** The texel formats a texture, a render target or a media output can ask for; only those the stand-in uses. */
enum EPixelFormat
{
	PF_Unknown = 0,
	PF_A32B32G32R32F = 1,
	PF_B8G8R8A8 = 2,
	PF_FloatRGBA = 10,
	PF_A2B10G10R10 = 31,
	PF_MAX = 85,
};

/** Bytes per texel of the formats above; 0 for an unknown format. */
inline int32 GetPixelFormatBlockBytes(EPixelFormat Format)
{
	switch (Format)
	{
	case PF_A32B32G32R32F:
		return 16;
	case PF_FloatRGBA:
		return 8;
	case PF_B8G8R8A8:
	case PF_A2B10G10R10:
		return 4;
	default:
		return 0;
	}
}
