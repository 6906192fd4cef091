#include "Components/TextRenderComponent.h"

UTextRenderComponent::UTextRenderComponent()
{
	Text = FText::FromString(TEXT("Text"));
}

void UTextRenderComponent::K2_SetText(const FText& Value)
{
	SetText(Value);
}

void UTextRenderComponent::SetText(const FText& Value)
{
	Text = Value;
}

void UTextRenderComponent::SetTextMaterial(UMaterialInterface* Material)
{
	TextMaterial = Material;
}

void UTextRenderComponent::SetFont(UFont* Value)
{
	Font = Value;
}

void UTextRenderComponent::SetHorizontalAlignment(EHorizTextAligment Value)
{
	HorizontalAlignment = Value;
}

void UTextRenderComponent::SetVerticalAlignment(EVerticalTextAligment Value)
{
	VerticalAlignment = Value;
}

void UTextRenderComponent::SetWorldSize(float Value)
{
	WorldSize = Value;
}

void UTextRenderComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
	if (ElementIndex == 0)
	{
		SetTextMaterial(Material);
	}
}

void UTextRenderComponent::SetTextRenderColor(FColor Value)
{
	TextRenderColor = Value;
}
