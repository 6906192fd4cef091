#include "NorvoVirtualProductionEditorModule.h"

#include "Blueprint/UserWidget.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/Blueprint.h"
#include "CameraSettings/NorvoCameraSettings.h"

// The connected camera body's settings object and its listeners, and the multiviewer overlay widget.

namespace
{
	const TCHAR* const MultiviewerOverlayWidgetPath = TEXT("EditorUtilityWidgetBlueprint'/NorvoTessaly/StudioPreview/MultiviewerOverlayWidget.MultiviewerOverlayWidget'");
}

void FNorvoVirtualProductionEditorModule::SetCameraSettings(UNorvoCameraSettings* InCameraSettings)
{
	CameraSettings = InCameraSettings;
}

void FNorvoVirtualProductionEditorModule::ClearCameraSettings(const UNorvoCameraSettings* InCameraSettings)
{
	// An older camera going away must not take the newer one's settings with it.
	if (CameraSettings.Get() == InCameraSettings)
	{
		CameraSettings.Reset();
	}
}

UNorvoCameraSettings* FNorvoVirtualProductionEditorModule::GetCameraSettings()
{
	return CameraSettings.Get();
}

bool FNorvoVirtualProductionEditorModule::SubscribeCameraSettings(UObject* Listener)
{
	UNorvoCameraSettings* Settings = CameraSettings.Get();
	return Settings && Listener && Settings->AddDelegate(Listener);
}

bool FNorvoVirtualProductionEditorModule::UnsubscribeCameraSettings(UObject* Listener)
{
	UNorvoCameraSettings* Settings = CameraSettings.Get();
	return Settings && Listener && Settings->RemoveDelegate(Listener);
}

TWeakObjectPtr<UUserWidget> FNorvoVirtualProductionEditorModule::GetMultiviewerOverlayWidget()
{
	if (!MultiviewerOverlayWidget.IsValid())
	{
		const UBlueprint* Blueprint = LoadObject<UBlueprint>(nullptr, MultiviewerOverlayWidgetPath);
		UClass* WidgetClass = Blueprint ? Blueprint->GeneratedClass : nullptr;
		UWorld* EditorWorld = GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
		if (WidgetClass && WidgetClass->IsChildOf(UUserWidget::StaticClass()) && EditorWorld)
		{
			MultiviewerOverlayWidget = CreateWidget<UUserWidget>(EditorWorld, WidgetClass);
		}
	}
	return MultiviewerOverlayWidget;
}

void FNorvoVirtualProductionEditorModule::ResetMultiviewerOverlayWidget()
{
	MultiviewerOverlayWidget.Reset();
}
