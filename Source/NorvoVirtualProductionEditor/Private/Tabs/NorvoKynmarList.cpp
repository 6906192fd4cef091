#include "Tabs/NorvoKynmarList.h"

#include "AsyncActions/NorvoAsyncDiscoverKynmar.h"
#include "INorvoVirtualProduction.h"
#include "NorvoKynmar.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "NorvoKynmarList"

FText UNorvoKynmarList::GetListText() const
{
	if (bDiscovering)
	{
		return LOCTEXT("Discovering", "Discovering Kynmars...");
	}
	TArray<FString> Lines;
	for (const UNorvoKynmar* Kynmar : INorvoVirtualProduction::Get().GetAllKynmars())
	{
		if (Kynmar)
		{
			Lines.Add(FString::Printf(TEXT("%s (subject %s)"), *Kynmar->LastIpAddress, *Kynmar->SubjectName.ToString()));
		}
	}
	if (Lines.Num() == 0)
	{
		return DiscoveryError.IsEmpty() ? LOCTEXT("NoKynmars", "No Kynmars found")
			: FText::Format(LOCTEXT("DiscoveryFailed", "No Kynmars found: {0}"), FText::FromString(DiscoveryError));
	}
	return FText::FromString(FString::Join(Lines, TEXT("\n")));
}

TSharedRef<SWidget> UNorvoKynmarList::RebuildWidget()
{
	// Once per panel: the discovery holds this widget weakly and tells it when the list is in.
	if (!bDiscoveryStarted)
	{
		bDiscoveryStarted = true;
		bDiscovering = true;
		UNorvoAsyncDiscoverKynmar* Discovery = UNorvoAsyncDiscoverKynmar::AsyncDiscoverKynmars(this);
		Discovery->Completed.AddDynamic(this, &UNorvoKynmarList::OnDiscoveryCompleted);
		Discovery->Activate();
	}
	const TWeakObjectPtr<UNorvoKynmarList> WeakThis(this);
	return SNew(STextBlock)
		.Text(TAttribute<FText>::CreateLambda([WeakThis]() { return WeakThis.IsValid() ? WeakThis->GetListText() : FText::GetEmpty(); }));
}

void UNorvoKynmarList::OnDiscoveryCompleted(bool Success, FString ErrorMessage)
{
	bDiscovering = false;
	DiscoveryError = Success ? FString() : ErrorMessage;
}

#undef LOCTEXT_NAMESPACE
