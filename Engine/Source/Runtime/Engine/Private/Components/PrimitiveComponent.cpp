#include "Components/PrimitiveComponent.h"

UPrimitiveComponent::UPrimitiveComponent()
{
	bRenderCustomDepth = 0;
	CastShadow = 0;
	bCastHiddenShadow = 0;
	bReceivesDecals = 1;
}

void UPrimitiveComponent::SetRenderCustomDepth(bool bValue)
{
	bRenderCustomDepth = bValue;
}

void UPrimitiveComponent::SetCustomDepthStencilValue(int32 Value)
{
	// The stencil buffer holds one byte per pixel.
	CustomDepthStencilValue = FMath::Clamp(Value, 0, 255);
}

void UPrimitiveComponent::SetCastShadow(bool NewCastShadow)
{
	CastShadow = NewCastShadow;
}

void UPrimitiveComponent::SetCastHiddenShadow(bool NewCastHiddenShadow)
{
	bCastHiddenShadow = NewCastHiddenShadow;
}

void UPrimitiveComponent::SetLightingChannels(bool bChannel0, bool bChannel1, bool bChannel2)
{
	LightingChannels.bChannel0 = bChannel0;
	LightingChannels.bChannel1 = bChannel1;
	LightingChannels.bChannel2 = bChannel2;
}
