#include "Framework/Docking/LayoutService.h"
#include "Misc/ConfigCacheIni.h"

DEFINE_LOG_CATEGORY_STATIC(LogLayoutService, Log, All);

namespace LayoutServiceText
{
	const TCHAR* const EditorLayoutsSection = TEXT("EditorLayouts");

	/**
	 * A layout file keeps a layout's JSON with parentheses for braces (an ini value's braces would be read as a struct):
	 * they are turned back outside the JSON's strings, and the other way round.
	 */
	FString SwapBrackets(const FString& Text, TCHAR FromOpen, TCHAR FromClose, TCHAR ToOpen, TCHAR ToClose)
	{
		FString Result = Text;
		bool bInString = false;
		for (int32 Index = 0; Index < Result.Len(); ++Index)
		{
			const TCHAR Char = Result[Index];
			if (Char == TEXT('"') && (Index == 0 || Result[Index - 1] != TEXT('\\')))
			{
				bInString = !bInString;
			}
			else if (!bInString && Char == FromOpen)
			{
				Result[Index] = ToOpen;
			}
			else if (!bInString && Char == FromClose)
			{
				Result[Index] = ToClose;
			}
		}
		return Result;
	}
}

TSharedRef<FTabManager::FLayout> FLayoutSaveRestore::LoadFromConfig(const FString& InConfigFileName, const TSharedRef<FTabManager::FLayout>& DefaultLayout, const EOutputCanBeNullptr InPrimaryAreaOutputCanBeNullptr)
{
	const FString LayoutName = DefaultLayout->GetLayoutName().ToString();
	FString Saved;
	if (!GConfig || !GConfig->GetString(LayoutServiceText::EditorLayoutsSection, *LayoutName, Saved, InConfigFileName) || Saved.IsEmpty())
	{
		return DefaultLayout;
	}
	TSharedPtr<FTabManager::FLayout> Layout = FTabManager::FLayout::NewFromString(LayoutServiceText::SwapBrackets(Saved, TEXT('('), TEXT(')'), TEXT('{'), TEXT('}')));
	if (!Layout.IsValid() || Layout->GetLayoutName() != DefaultLayout->GetLayoutName())
	{
		UE_LOG(LogLayoutService, Warning, TEXT("The layout %s saved in %s cannot be read; the default layout is used."), *LayoutName, *InConfigFileName);
		return DefaultLayout;
	}
	return Layout.ToSharedRef();
}

void FLayoutSaveRestore::SaveToConfig(const FString& InConfigFileName, const TSharedRef<FTabManager::FLayout>& LayoutToSave)
{
	if (GConfig)
	{
		const FString Text = LayoutServiceText::SwapBrackets(LayoutToSave->ToString(), TEXT('{'), TEXT('}'), TEXT('('), TEXT(')'));
		GConfig->SetString(LayoutServiceText::EditorLayoutsSection, *LayoutToSave->GetLayoutName().ToString(), *Text, InConfigFileName);
	}
}

const FString& FLayoutSaveRestore::GetAdditionalLayoutConfigIni()
{
	static const FString AdditionalLayoutConfig(TEXT("SlateAdditionalLayoutConfig"));
	return AdditionalLayoutConfig;
}
