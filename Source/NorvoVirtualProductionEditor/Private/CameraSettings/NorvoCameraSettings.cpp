#include "CameraSettings/NorvoCameraSettings.h"

#include "Async/Async.h"
#include "INorvoVirtualProductionEditor.h"
#include "CameraSettings/NorvoCameraSettingsInterface.h"
#include "CameraSettings/NorvoCameraSettingsValues.h"
#include "NorvoRemoteInput.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include "NorvoLibraryTexts.h"
#include "NorvoVirtualProductionAPI/CameraManager.h"

namespace
{
	const TCHAR* const MediaStatusKey = TEXT("mediaStatus");

	template <typename ValueType>
	using TConverter = ValueType (*)(const FString&);

	template <typename ValueType>
	using TDispatcher = void (*)(UObject*, ValueType);

	/** One key's event: the value converted anew for every listener, as a listener may change what it receives. */
	template <typename ValueType>
	TFunction<void(UObject*, const FString&)> MakeEntry(TConverter<ValueType> Convert, TDispatcher<ValueType> Dispatch)
	{
		return [Convert, Dispatch](UObject* Listener, const FString& Value) { Dispatch(Listener, Convert(Value)); };
	}
}

UNorvoCameraSettings::FPropertyHandler UNorvoCameraSettings::Init(const FString& InIPAddress, const FString& InModel, const FString& InVersion)
{
	IPAddress = InIPAddress;
	Model = InModel;
	Version = InVersion;
	BuildPropertyHandlers();
	// The library stops calling once the camera is disconnected, which BeginDestroy does before the object goes.
	return [this](const char* Key, const char* Value) { OnCameraProperty(Key, Value); };
}

void UNorvoCameraSettings::OnCameraProperty(const char* Key, const char* Value)
{
	// Only the texts are read on the library's thread; the object is touched on the game thread.
	const FString KeyText = NorvoLibraryTexts::Widen(Key);
	const FString ValueText = NorvoLibraryTexts::Widen(Value);
	TWeakObjectPtr<UNorvoCameraSettings> WeakThis(this);
	AsyncTask(ENamedThreads::GameThread, [WeakThis, KeyText, ValueText]()
	{
		UNorvoCameraSettings* Settings = WeakThis.Get();
		if (Settings && !Settings->HasAnyFlags(RF_BeginDestroyed))
		{
			Settings->ApplyCameraProperty(KeyText, ValueText);
		}
	});
}

void UNorvoCameraSettings::BuildPropertyHandlers()
{
	using namespace NorvoCameraSettingsValues;
	using I = INorvoCameraSettingsInterface;
	PropertyHandlers.Reset();
	PropertyHandlers.Add(TEXT("disconnect"), MakeEntry<bool>(&ToBool, &I::Execute_CameraDisconnected));
	PropertyHandlers.Add(TEXT("isRecording"), MakeEntry<bool>(&ToBool, &I::Execute_IsRecordingChanged));
	PropertyHandlers.Add(TEXT("timecodeFreeRun"), MakeEntry<bool>(&ToBool, &I::Execute_TimecodeModeChanged));
	PropertyHandlers.Add(TEXT("cameraId"), MakeEntry<int32>(&ToInt, &I::Execute_CameraIdChanged));
	PropertyHandlers.Add(TEXT("exposureIndex"), MakeEntry<int32>(&ToInt, &I::Execute_ExposureIndexChanged));
	PropertyHandlers.Add(TEXT("baseISO"), MakeEntry<int32>(&ToInt, &I::Execute_BaseISOChanged));
	PropertyHandlers.Add(TEXT("neutralDensity"), MakeEntry<int32>(&ToInt, &I::Execute_NeutralDensityChanged));
	PropertyHandlers.Add(TEXT("colorTemperature"), MakeEntry<int32>(&ToInt, &I::Execute_ColorTemperatureChanged));
	PropertyHandlers.Add(TEXT("recordRemainingSeconds"), MakeEntry<int32>(&ToInt, &I::Execute_RecordRemainingChanged));
	PropertyHandlers.Add(TEXT("lensZoom"), MakeEntry<int32>(&ToInt, &I::Execute_LensFocalLengthChanged));
	PropertyHandlers.Add(TEXT("lensIris"), MakeEntry<int32>(&ToInt, &I::Execute_LensApertureChanged));
	PropertyHandlers.Add(TEXT("lensFocus"), MakeEntry<int32>(&ToInt, &I::Execute_LensFocalDistanceChanged));
	PropertyHandlers.Add(TEXT("frameRate"), MakeEntry<float>(&ToFloat, &I::Execute_FrameRateChanged));
	PropertyHandlers.Add(TEXT("shutterAngle"), MakeEntry<float>(&ToFloat, &I::Execute_ShutterAngleChanged));
	PropertyHandlers.Add(TEXT("tint"), MakeEntry<float>(&ToFloat, &I::Execute_TintChanged));
	PropertyHandlers.Add(TEXT("timecode"), MakeEntry<FTimecode>(&ToTimecode, &I::Execute_TimecodeChanged));
	PropertyHandlers.Add(TEXT("projectRate"), MakeEntry<FNorvoCameraSettingsProjectFrameRate>(&ToProjectFrameRate, &I::Execute_ProjectFrameRateChanged));
	PropertyHandlers.Add(MediaStatusKey, MakeEntry<FNorvoCameraSettingsMediaStatus>(&ToMediaStatus, &I::Execute_MediaStatusChanged));
	PropertyHandlers.Add(TEXT("width"), MakeEntry<int32>(&ToInt, &I::Execute_WidthChanged));
	PropertyHandlers.Add(TEXT("height"), MakeEntry<int32>(&ToInt, &I::Execute_HeightChanged));
	PropertyHandlers.Add(TEXT("aspectRatioWidth"), MakeEntry<float>(&ToFloat, &I::Execute_AspectRatioWidthChanged));
	PropertyHandlers.Add(TEXT("aspectRatioHeight"), MakeEntry<float>(&ToFloat, &I::Execute_AspectRatioHeightChanged));
}

void UNorvoCameraSettings::ApplyCameraProperty(const FString& Key, const FString& Value)
{
	TArray<UObject*> Listeners;
	{
		FScopeLock Lock(&DelegatesLock);
		Listeners = Delegates;
	}
	if (Listeners.Num() == 0)
	{
		return;
	}

	if (Key.Equals(MediaStatusKey, ESearchCase::IgnoreCase))
	{
		TSharedPtr<FJsonObject> Parsed;
		const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Value);
		if (NorvoRemoteInput::IsJsonWithinDepth(Value) && FJsonSerializer::Deserialize(Reader, Parsed) && Parsed.IsValid())
		{
			CameraData->SetObjectField(Key, Parsed);
		}
		else
		{
			CameraData->SetField(Key, MakeShared<FJsonValueNull>());
		}
	}
	else
	{
		CameraData->SetStringField(Key, Value);
	}

	const FPropertyEntry* Entry = PropertyHandlers.Find(Key);
	if (!Entry)
	{
		return;
	}
	// Outside the lock: a listener may subscribe or leave from inside its event (it counts from the next property).
	for (UObject* Listener : Listeners)
	{
		if (Listener && Listener->GetClass()->ImplementsInterface(UNorvoCameraSettingsInterface::StaticClass()))
		{
			(*Entry)(Listener, Value);
		}
	}
}

bool UNorvoCameraSettings::AddDelegate(UObject* Delegate)
{
	FScopeLock Lock(&DelegatesLock);
	if (!Delegate || Delegates.Contains(Delegate) || !Delegate->GetClass()->ImplementsInterface(UNorvoCameraSettingsInterface::StaticClass()))
	{
		return false;
	}
	Delegates.Add(Delegate);
	return true;
}

bool UNorvoCameraSettings::RemoveDelegate(UObject* Delegate)
{
	FScopeLock Lock(&DelegatesLock);
	return Delegate && Delegates.Remove(Delegate) == 1;
}

void UNorvoCameraSettings::ForgetCamera()
{
	if (!IPAddress.IsEmpty())
	{
		norvo::Video::CameraManager::instance()->disconnectCamera(TCHAR_TO_ANSI(*IPAddress));
	}
	if (INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded())
	{
		Editor->ClearCameraSettings(this);
	}
}

void UNorvoCameraSettings::Disconnect()
{
	ForgetCamera();
}

void UNorvoCameraSettings::BeginDestroy()
{
	if (!HasAnyFlags(RF_ClassDefaultObject))
	{
		ForgetCamera();
	}
	Super::BeginDestroy();
}
