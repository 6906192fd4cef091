#include "NorvoManager.h"

#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "NorvoCameraCGBase.h"
#include "NorvoCameraInterface.h"
#include "NorvoLiveLinkComponentController.h"
#include "NorvoLiveLinkRole.h"

TArray<UNorvoLiveLinkComponentController*> UNorvoManager::GetNorvoLiveLinkComponents()
{
	TArray<UNorvoLiveLinkComponentController*> Controllers;
	UWorld* World = FindWorld();
	if (!World)
	{
		return Controllers;
	}
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		AActor* Actor = *It;
		if (Actor && Actor->GetClass()->ImplementsInterface(UNorvoCameraInterface::StaticClass()))
		{
			if (UNorvoLiveLinkComponentController* Controller = Actor->FindComponentByClass<UNorvoLiveLinkComponentController>())
			{
				Controllers.Add(Controller);
			}
		}
	}
	return Controllers;
}

void UNorvoManager::UpdateAllNorvoCamerasSubjectNames(const TArray<UNorvoLiveLinkComponentController*>& Controllers)
{
	for (UNorvoLiveLinkComponentController* Controller : Controllers)
	{
		AActor* Owner = Controller ? Controller->GetOwner() : nullptr;
		if (!Owner)
		{
			continue;
		}
		const FName SubjectName = Controller->SubjectRepresentation.Subject.Name;
		// Tracked cameras of the tracking module always follow a subject of the maker's sources. The plugin's own
		// camera kinds, which may opt out, answer through their classes once they exist.
		if (Owner->IsA<ANorvoCameraCGBase>())
		{
			UpdateCameraSubjectName(SubjectName, Controller, Owner->GetName());
		}
		CameraSubjectName = SubjectName.ToString();
	}
}

void UNorvoManager::UpdateCameraSubjectName(FName SubjectName, UNorvoLiveLinkComponentController* Controller, const FString& CameraName)
{
	if (!Controller)
	{
		return;
	}
	if (!SubjectName.IsNone() && SubjectNames.Contains(SubjectName))
	{
		return;
	}
	if (SubjectNames.Num() == 0)
	{
		return;
	}
	FLiveLinkSubjectRepresentation Representation;
	Representation.Subject = FLiveLinkSubjectName(SubjectNames[0]);
	Representation.Role = UNorvoLiveLinkRole::StaticClass();
	Controller->SubjectRepresentation = Representation;
	Controller->OnSubjectRoleChanged();
}
