#pragma once

#include "CoreMinimal.h"
#include "Styling/ISlateStyle.h"

/** The editor's own style set ("EditorStyle"): editor commands name it for their icons. */
class EDITORSTYLE_API FEditorStyle
{
public:
	/** The editor style set, made and registered with the style registry on first use. */
	static const ISlateStyle& Get();
	static const FName& GetStyleSetName();
	static const FSlateBrush* GetBrush(FName PropertyName, const ANSICHAR* Specifier = nullptr) { return Get().GetBrush(PropertyName, Specifier); }
};
