#include "Engine/Texture.h"

UTexture::UTexture()
{
	SRGB = 1;
}
