#pragma once

#include "CoreMinimal.h"
#include "Styling/ISlateStyle.h"

/** A style set built in code: brushes are added with Set and released with the set. */
class SLATECORE_API FSlateStyleSet : public ISlateStyle
{
public:
	explicit FSlateStyleSet(const FName& InStyleSetName);
	virtual ~FSlateStyleSet();

	const FName& GetStyleSetName() const override { return StyleSetName; }
	const FSlateBrush* GetBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const override;
	const FSlateBrush* GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr, const FSlateBrush* const DefaultBrush = nullptr) const override;
	const FSlateBrush* GetDefaultBrush() const override { return &DefaultBrush; }

	/** Where relative resource paths of this style start. */
	void SetContentRoot(const FString& InContentRootDir) { ContentRootDir = InContentRootDir; }
	FString RootToContentDir(const FString& RelativePath, const TCHAR* Extension = nullptr) const;

	/** Adds a brush; the style set owns it from then on. A brush already set under the name is replaced. */
	void Set(const FName PropertyName, FSlateBrush* InBrush);

	/** How many brushes the set holds. */
	int32 GetNumBrushes() const { return BrushResources.Num(); }

private:
	FName StyleSetName;
	FString ContentRootDir;
	FSlateBrush DefaultBrush;
	TMap<FName, FSlateBrush*> BrushResources;
};
