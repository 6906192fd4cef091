#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "TextRenderComponent.generated.h"

class UFont;
class UMaterialInterface;

UENUM()
enum EHorizTextAligment
{
	EHTA_Left,
	EHTA_Center,
	EHTA_Right,
};

UENUM()
enum EVerticalTextAligment
{
	EVRTA_TextTop,
	EVRTA_TextCenter,
	EVRTA_TextBottom,
	EVRTA_QuadTop,
};

/** A text drawn in the world with a font and a material. */
UCLASS(ClassGroup = Rendering, meta = (BlueprintSpawnableComponent))
class ENGINE_API UTextRenderComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	UTextRenderComponent();

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Text, meta = (MultiLine = "true"))
	FText Text;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Text)
	UMaterialInterface* TextMaterial = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Text)
	UFont* Font = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Text, meta = (DisplayName = "Horizontal Alignment"))
	TEnumAsByte<EHorizTextAligment> HorizontalAlignment = EHTA_Left;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Text, meta = (DisplayName = "Vertical Alignment"))
	TEnumAsByte<EVerticalTextAligment> VerticalAlignment = EVRTA_TextBottom;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Text)
	float WorldSize = 26.f;

	/** The colour the text is drawn in (the material's "Color" where it reads one). */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Text)
	FColor TextRenderColor = FColor(255, 255, 255, 255);

	UFUNCTION(BlueprintCallable, Category = "Rendering|Components|TextRender", meta = (DisplayName = "Set Text"))
	void K2_SetText(const FText& Value);
	void SetText(const FText& Value);

	UFUNCTION(BlueprintCallable, Category = "Rendering|Components|TextRender")
	void SetTextMaterial(UMaterialInterface* Material);

	UFUNCTION(BlueprintCallable, Category = "Rendering|Components|TextRender")
	void SetFont(UFont* Value);

	UFUNCTION(BlueprintCallable, Category = "Rendering|Components|TextRender")
	void SetHorizontalAlignment(EHorizTextAligment Value);

	UFUNCTION(BlueprintCallable, Category = "Rendering|Components|TextRender")
	void SetVerticalAlignment(EVerticalTextAligment Value);

	UFUNCTION(BlueprintCallable, Category = "Rendering|Components|TextRender")
	void SetWorldSize(float Value);

	UFUNCTION(BlueprintCallable, Category = "Rendering|Components|TextRender")
	void SetTextRenderColor(FColor Value);

	int32 GetNumMaterials() const override { return 1; }
	UMaterialInterface* GetMaterial(int32 ElementIndex) const override { return ElementIndex == 0 ? TextMaterial : nullptr; }
	void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) override;
};
