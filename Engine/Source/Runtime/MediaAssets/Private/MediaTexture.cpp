#include "MediaTexture.h"

UMediaTexture::UMediaTexture()
	: ClearColor(0.f, 0.f, 0.f, 1.f)
{
	SRGB = 1;
}
