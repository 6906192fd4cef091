#include "NorvoManager.h"

#include "Cameras/NorvoCameraBase.h"
#include "Cameras/NorvoCameraPreview.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "NorvoCameraCGBase.h"
#include "NorvoCameraInterface.h"
#include "NorvoLiveLinkComponentController.h"
#include "NorvoLiveLinkRole.h"
#include "Timecode/NorvoTimecodeManager.h"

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
		if (const ANorvoCameraBase* Camera = Cast<ANorvoCameraBase>(Owner))
		{
			// The operator may choose this camera's subject by hand.
			if (Camera->bAutoSetLiveLinkSubject)
			{
				UpdateCameraSubjectName(SubjectName, Controller, Owner->GetName());
			}
		}
		else if (Owner->IsA<ANorvoCameraCGBase>())
		{
			// Tracked cameras of the tracking module always follow a subject of the maker's sources.
			UpdateCameraSubjectName(SubjectName, Controller, Owner->GetName());
		}
		else if (ANorvoCameraPreview* Preview = Cast<ANorvoCameraPreview>(Owner))
		{
			// A preview camera follows the subject of its studio camera number.
			Preview->UpdateLiveLinkSubject();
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
	// The camera's subject is a source of the timecode synchronizer.
	if (!CameraName.IsEmpty())
	{
		UNorvoTimecodeManager::Get()->RefreshSynchronizerSources();
	}
}
