#include "SettingsTestObject.h"

#include "Modules/ModuleManager.h"
#include "UObject/UnrealType.h"

void USettingsTestObject::PreEditChange(FProperty* PropertyAboutToChange)
{
	Super::PreEditChange(PropertyAboutToChange);
	PreEdits.Add(PropertyAboutToChange ? PropertyAboutToChange->GetFName() : NAME_None);
}

void USettingsTestObject::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	PostEdits.Add(PropertyChangedEvent.GetPropertyName());
}

IMPLEMENT_MODULE(FDefaultModuleImpl, SettingsTestObjects);
