#include "Tabs/NorvoStatusLight.h"

#include "NorvoManager.h"
#include "NorvoStatus.h"
#include "Widgets/Text/STextBlock.h"

const FNorvoStatus* UNorvoStatusLight::FindStatus() const
{
	const UNorvoManager* Manager = UNorvoManager::Get();
	if (!Manager)
	{
		return nullptr;
	}
	switch (Light)
	{
	case ENorvoStatusLight::Tracking:
		return &Manager->TrackingStatus;
	case ENorvoStatusLight::Lens:
		return &Manager->LensStatus;
	case ENorvoStatusLight::Video:
		return &Manager->VideoStatus;
	case ENorvoStatusLight::Sync:
		return &Manager->SyncStatus;
	default:
		return nullptr;
	}
}

FLinearColor UNorvoStatusLight::GetLightColour() const
{
	const FNorvoStatus* Status = FindStatus();
	return Status ? Status->IndicatorColour : FLinearColor::Red;
}

FText UNorvoStatusLight::GetLightText() const
{
	const FNorvoStatus* Status = FindStatus();
	if (!Status || Status->Message.IsEmpty())
	{
		return Label;
	}
	return FText::FromString(FString::Printf(TEXT("%s: %s"), *Label.ToString(), *Status->Message));
}

TSharedRef<SWidget> UNorvoStatusLight::RebuildWidget()
{
	// Bound weakly to this widget: the text follows the manager's light each time it is drawn.
	const TWeakObjectPtr<UNorvoStatusLight> WeakThis(this);
	return SNew(STextBlock)
		.Text(TAttribute<FText>::CreateLambda([WeakThis]() { return WeakThis.IsValid() ? WeakThis->GetLightText() : FText::GetEmpty(); }))
		.ColorAndOpacity(TAttribute<FSlateColor>::CreateLambda([WeakThis]() { return FSlateColor(WeakThis.IsValid() ? WeakThis->GetLightColour() : FLinearColor::Red); }));
}
