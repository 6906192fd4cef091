#include "CoreMinimal.h"
#include "Framework/Docking/TabManager.h"
#include "FuzzSupport.h"

// A layout's text as a layout file holds it: what reads must write back text that reads as the same layout.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Text = NorvoFuzz::FileText(Data, Size);
	const TSharedPtr<FTabManager::FLayout> Layout = FTabManager::FLayout::NewFromString(Text);
	if (!Layout.IsValid())
	{
		return 0;
	}
	NorvoFuzz::Check(!Layout->GetLayoutName().IsNone(), TEXT("a layout that reads has a name"));
	const FString Written = Layout->ToString();
	const TSharedPtr<FTabManager::FLayout> Again = FTabManager::FLayout::NewFromString(Written);
	NorvoFuzz::Check(Again.IsValid(), TEXT("a layout that reads writes text that reads"));
	NorvoFuzz::Check(Again->ToString() == Written, TEXT("a layout written and read again writes the same text"));
	return 0;
}
