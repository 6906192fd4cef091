#pragma once

#include "CoreMinimal.h"

/** How a video sample's texels are laid out. */
enum class EMediaTextureSampleFormat
{
	Undefined,
	/** 8 bits per channel in B, G, R, A order (the engine's FColor). */
	CharBGRA,
	/** 10 bits per colour channel and 2 for alpha. */
	CharBGR10A2,
};

/** One video frame handed from a player to the textures that show it. */
class IMediaTextureSample
{
public:
	virtual ~IMediaTextureSample() {}

	/** The texels, row after row (GetStride bytes apart); null when the sample holds none. */
	virtual const void* GetBuffer() = 0;
	/** Width and height of the buffer in texels. */
	virtual FIntPoint GetDim() const = 0;
	/** The size the frame is shown at. */
	virtual FIntPoint GetOutputDim() const { return GetDim(); }
	virtual EMediaTextureSampleFormat GetFormat() const = 0;
	virtual uint32 GetStride() const = 0;
	/** When the frame is shown, on the player's clock. */
	virtual FTimespan GetTime() const = 0;
	virtual FTimespan GetDuration() const = 0;
	/** The timecode the frame carried, if any. */
	virtual TOptional<FTimecode> GetTimecode() const { return TOptional<FTimecode>(); }
	virtual bool IsOutputSrgb() const { return true; }
};
