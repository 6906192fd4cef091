/*
 * Blueprint functions in front of the plugin's parts: multi-engine broadcasts (sent only when the
 * settings mark this engine master), recorder, timecode and camera control, device lists, lens
 * metadata, key presses and text files under Content. Most functions fetch a singleton, module or
 * settings object on each call and return false or do nothing when it is missing. Key presses are
 * queued to the game thread and run after the call returns. Text file names are checked through
 * NorvoCallerPaths and written by NorvoCallerFiles, and only a complete write reports success.
 */
#include "NorvoFunctionLibrary.h"

#include "Async/Async.h"
#include "Camera/CameraComponent.h"
#include "Cameras/NorvoCameraBase.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Framework/Docking/TabManager.h"
#include "HttpModule.h"
#include "INorvoVirtualProduction.h"
#if WITH_EDITOR
#include "INorvoVirtualProductionEditor.h"
#endif
#include "InputCoreTypes.h"
#include "Interfaces/IHttpRequest.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/App.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Levels/NorvoLevelSubsystem.h"
#include "NorvoCallerFiles.h"
#include "NorvoCallerPaths.h"
#include "NorvoKynmar.h"
#include "NorvoManager.h"
#include "NorvoRecorder.h"
#include "NorvoRemoteInput.h"
#include "NorvoVirtualProductionServer.h"
#include "NorvoVirtualProductionSettings.h"
#include "Stage/NorvoScreenshotCapture.h"
#include "Timecode/NorvoTimecodeManager.h"

#include "NorvoVirtualProductionAPI/CameraManager.h"

#include <iomanip>
#include <sstream>

namespace
{
	bool IsMaster()
	{
		// Reads the settings' class default object, so the result follows the loaded config rather
		// than any placed instance.
		const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
		return Settings && Settings->bMultiEngineMaster;
	}

	/** The newest device firmware build; a version text of a lower build is out of date. */
	constexpr int32 LatestKynmarBuild = 2663;

	/** Every float is exact within this many decimal places (its smallest step is 2 to the power -149): more only add zeros. */
	constexpr int32 MaxFloatDecimalPlaces = 149;
}

bool UNorvoFunctionLibrary::Parse(const FString& Text, FIPv4Address& OutAddress)
{
	TArray<FString> Parts;
	// Empty parts are kept, so "1..2.3" splits into four parts and is then refused for its empty
	// one, while "1.2.3" or "1.2.3.4.5" fail here.
	if (Text.ParseIntoArray(Parts, TEXT("."), false) != 4)
	{
		return false;
	}
	uint8 Octets[4];
	for (int32 PartIndex = 0; PartIndex < 4; ++PartIndex)
	{
		const FString& Part = Parts[PartIndex];
		if (Part.IsEmpty())
		{
			return false;
		}
		int32 Value = 0;
		for (int32 Index = 0; Index < Part.Len(); ++Index)
		{
			if (!FChar::IsDigit(Part[Index]))
			{
				return false;
			}
			// Digits only, with no sign or blanks; leading zeros are read as decimal ("010" is
			// 10).
			Value = Value * 10 + FChar::ConvertCharDigitToInt(Part[Index]);
			if (Value > 255)
			{
				// Checked after each digit, so a long run of digits stops at once and cannot
				// overflow.
				return false;
			}
		}
		Octets[PartIndex] = (uint8)Value;
	}
	OutAddress = FIPv4Address(Octets[0], Octets[1], Octets[2], Octets[3]);
	return true;
}

bool UNorvoFunctionLibrary::BroadcastPlayEditor()
{
	// A non-master sends nothing and returns false, the same as a failed send.
	return IsMaster() && FNorvoVirtualProductionServer::BroadcastPlay();
}

bool UNorvoFunctionLibrary::BroadcastStopEditor()
{
	return IsMaster() && FNorvoVirtualProductionServer::BroadcastStop();
}

bool UNorvoFunctionLibrary::BroadcastStartRecord()
{
	return IsMaster() && FNorvoVirtualProductionServer::BroadcastStartRecord();
}

bool UNorvoFunctionLibrary::BroadcastStopRecord()
{
	return IsMaster() && FNorvoVirtualProductionServer::BroadcastStopRecord();
}

bool UNorvoFunctionLibrary::BroadcastSelectCamera(int32 CameraIndex)
{
	return IsMaster() && FNorvoVirtualProductionServer::BroadcastSelectCamera(CameraIndex);
}

void UNorvoFunctionLibrary::MultiEngineBroadcast(uint8 Value)
{
	if (IsMaster())
	{
		FNorvoVirtualProductionServer::BroadcastTriggerCustom(Value);
	}
}

void UNorvoFunctionLibrary::MultiEngineBroadcastInt(int32 value)
{
	if (IsMaster())
	{
		FNorvoVirtualProductionServer::BroadcastTriggerCustomInt(value);
	}
}

void UNorvoFunctionLibrary::MultiEngineBroadcastEightBytes(FEightBytes Bytes)
{
	if (IsMaster())
	{
		// The eight bytes go out as the single value ToValue gives.
		FNorvoVirtualProductionServer::BroadcastTriggerCustomEight(Bytes.ToValue());
	}
}

void UNorvoFunctionLibrary::SubscribeStreamingLevel(UObject* InDelegate)
{
	if (UNorvoLevelSubsystem* Levels = UNorvoLevelSubsystem::Get())
	{
		Levels->SetLevelDelegate(InDelegate);
	}
}

void UNorvoFunctionLibrary::UnSubscribeStreamingLevel()
{
	if (UNorvoLevelSubsystem* Levels = UNorvoLevelSubsystem::Get())
	{
		Levels->UnsetLevelDelegate();
	}
}

void UNorvoFunctionLibrary::SetBroadcastIps(const TArray<FString>& Ips)
{
	// Every broadcast goes to each address: a list without end would make one call a flood.
	if (Ips.Num() > NorvoRemoteInput::MaxListEntries)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("SetBroadcastIps: %d addresses given, at most %d are taken; the broadcast addresses stay as they were."), Ips.Num(), NorvoRemoteInput::MaxListEntries);
		return;
	}
	TArray<FIPv4Address> Addresses;
	// Addresses that do not parse are dropped without a log, and repeats collapse into one; a list
	// with none valid clears the addresses.
	for (const FString& Ip : Ips)
	{
		FIPv4Address Address;
		if (Parse(Ip, Address))
		{
			Addresses.AddUnique(Address);
		}
	}
	FNorvoVirtualProductionServer::Get().SetIps(Addresses);
}

bool UNorvoFunctionLibrary::CaptureScreenshot(UObject* InWorldContext, ANorvoScreenshotCapture* ExistingScreenshotCapture)
{
	if (ExistingScreenshotCapture)
	{
		// A capture actor already placed is used as it is, and no world is looked up.
		return ExistingScreenshotCapture->Capture();
	}
	UWorld* World = nullptr;
	if (InWorldContext)
	{
		// With a context the world comes only from it; the editor's world is tried only when no
		// context is given.
		World = GEngine ? GEngine->GetWorldFromContextObject(InWorldContext, EGetWorldErrorMode::ReturnNull) : nullptr;
	}
	else
	{
#if WITH_EDITOR
		if (INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded())
		{
			World = Editor->GetWorld();
		}
#endif
	}
	if (!World)
	{
		return false;
	}
	// A temporary capture actor is spawned for this one capture and destroyed straight after,
	// whether or not the capture worked.
	ANorvoScreenshotCapture* Capture = World->SpawnActor<ANorvoScreenshotCapture>();
	if (!Capture)
	{
		return false;
	}
	const bool bCaptured = Capture->Capture();
	Capture->Destroy();
	return bCaptured;
}

bool UNorvoFunctionLibrary::StartNorvoRecorder()
{
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	// StartStopRecordActors also ends a running take (StopRecord in the multi-engine commands uses
	// it so), so it is called only when no take records and a start never ends one.
	return Recorder && !Recorder->IsTakeRecording() && Recorder->StartStopRecordActors(FApp::GetTimecode(), false);
}

bool UNorvoFunctionLibrary::StopNorvoRecorder()
{
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	// A stop with no take says why there is none (a take the Take Recorder cancelled among them).
	return Recorder && Recorder->StopRecordActor(false);
}

bool UNorvoFunctionLibrary::StartStopNorvoRecorder()
{
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	// Toggles: starts a take when none records and ends the running one otherwise, stamped with
	// the app's current timecode.
	return Recorder && Recorder->StartStopRecordActors(FApp::GetTimecode(), false);
}

void UNorvoFunctionLibrary::SubscribeMultiEngineBroadcasts(UObject* Delegate)
{
	// The listener set here is the one the multi-engine commands notify of the commands they
	// receive.
	FNorvoVirtualProductionServer::Get().SetListener(Delegate);
}

void UNorvoFunctionLibrary::UnsubscribeMultiEngineBroadcasts()
{
	FNorvoVirtualProductionServer::Get().ClearListener();
}

bool UNorvoFunctionLibrary::IsMultiEngineMaster()
{
	return IsMaster();
}

void UNorvoFunctionLibrary::AddTakeMetaData(const FString& CameraName, const FString& Data)
{
	if (UNorvoRecorder* Recorder = UNorvoRecorder::Get())
	{
		Recorder->AddTakeMetaData(CameraName, Data);
	}
}

FString UNorvoFunctionLibrary::MakeNukeLensLine(float FOV, float SensorHorizontal, const FNorvoLensParameters& LensData)
{
	// Half the angle, in radians.
	const float HalfAngleTan = FMath::Tan(FOV * 0.008726646f);
	// Pinhole model: focal length is half the sensor width over the tangent of half the FOV. For
	// example, FOV 90 gives a tangent of 1, so a 36 mm sensor gives 18 mm and fx is 960 px.
	const float FocalLength = 0.5f / HalfAngleTan * SensorHorizontal;
	// Nuke's lens data is in pixels of a 1920 wide image whatever the project's frame size.
	const float FocalLengthPixels = 0.5f / HalfAngleTan * 1920.f;
	return FString(TEXT("Nuke Lens Data: Sensor: (")) + FString::SanitizeFloat(SensorHorizontal) + TEXT(" mm) F: (") + FString::SanitizeFloat(FocalLength) + TEXT(" mm)")
		+ TEXT(" FOV: (") + FString::SanitizeFloat(FOV) + TEXT(" deg) ")
		+ TEXT(" fx: (") + FString::SanitizeFloat(FocalLengthPixels) + TEXT(" px) ")
		+ TEXT(" Cx: (") + FString::SanitizeFloat(LensData.Cx) + TEXT(") Cy: (") + FString::SanitizeFloat(LensData.Cy) + TEXT(") k1: (") + FString::SanitizeFloat(LensData.K1)
		+ TEXT(") k2: (") + FString::SanitizeFloat(LensData.K2) + TEXT(")");
}

void UNorvoFunctionLibrary::AddNukeLensMetadata(ANorvoCameraBase* Camera, float SensorHorizontal, const FNorvoLensParameters& LensData)
{
	const UCameraComponent* CameraComponent = Camera ? Camera->FindComponentByClass<UCameraComponent>() : nullptr;
	if (!CameraComponent)
	{
		return;
	}
	// The FOV is the camera component's at this moment, and the line is keyed by the app's current
	// timecode as text.
	const FString Line = MakeNukeLensLine(CameraComponent->FieldOfView, SensorHorizontal, LensData);
	const FString Key = FApp::GetTimecode().ToString();
	if (UNorvoRecorder* Recorder = UNorvoRecorder::Get())
	{
		Recorder->AddTakeMetaData(Key, Line);
	}
}

FString UNorvoFunctionLibrary::GetDefaultTakeLogDirectory()
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	return Settings ? Settings->DefaultTakeLogDirectory : FString();
}

bool UNorvoFunctionLibrary::RollRecord()
{
	return norvo::Video::CameraManager::instance()->rollRecord();
}

bool UNorvoFunctionLibrary::StopRecord()
{
	return norvo::Video::CameraManager::instance()->stopRecord();
}

bool UNorvoFunctionLibrary::ConnectCameraTest(const FString& IPAddress, const FString& Password)
{
	// The ANSI copies made by TCHAR_TO_ANSI live only until this statement ends. A Sony camera
	// type and an empty connect callback are always passed.
	return norvo::Video::CameraManager::instance()->connectCamera(norvo::Video::CameraType::Sony, TCHAR_TO_ANSI(*IPAddress), TCHAR_TO_ANSI(*Password), norvo::Video::CameraConnectCallback(), true);
}

bool UNorvoFunctionLibrary::DisconnectCameraTest(const FString& IPAddress)
{
	return norvo::Video::CameraManager::instance()->disconnectCamera(TCHAR_TO_ANSI(*IPAddress));
}

bool UNorvoFunctionLibrary::SubscribeCameraSettings(UObject* Delegate)
{
#if WITH_EDITOR
	if (INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded())
	{
		// Both subscription calls return false in a build without the editor, and also when the
		// editor module is not loaded.
		return Editor->SubscribeCameraSettings(Delegate);
	}
#endif
	return false;
}

bool UNorvoFunctionLibrary::UnsubscribeCameraSettings(UObject* Delegate)
{
#if WITH_EDITOR
	if (INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded())
	{
		return Editor->UnsubscribeCameraSettings(Delegate);
	}
#endif
	return false;
}

bool UNorvoFunctionLibrary::StartSynchronization()
{
	UNorvoTimecodeManager* Manager = UNorvoTimecodeManager::Get();
	// False when there is no timecode manager, as well as when the manager refuses.
	return Manager && Manager->StartSynchronization();
}

bool UNorvoFunctionLibrary::StopSynchronization()
{
	UNorvoTimecodeManager* Manager = UNorvoTimecodeManager::Get();
	return Manager && Manager->StopSynchronization();
}

bool UNorvoFunctionLibrary::IsTimecodeSyncInSettings()
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	return Settings && Settings->bHasTimecodeSync;
}

bool UNorvoFunctionLibrary::IsGenlockSyncInSettings()
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	return Settings && Settings->bHasGenlockSync;
}

int32 UNorvoFunctionLibrary::GetCamerasCount()
{
	return 1;
}

bool UNorvoFunctionLibrary::IsRenderer()
{
	return false;
}

bool UNorvoFunctionLibrary::IsStudioPreview()
{
	return false;
}

bool UNorvoFunctionLibrary::IsStudioProgram()
{
	return false;
}

FString UNorvoFunctionLibrary::GetNorvoTessalyVersion()
{
	return INorvoVirtualProduction::Get().GetApiVersion();
}

TArray<UNorvoKynmar*> UNorvoFunctionLibrary::GetAllKynmars()
{
	return INorvoVirtualProduction::Get().GetAllKynmars();
}

TArray<UNorvoKynmar*> UNorvoFunctionLibrary::GetAllKynmarsSorted()
{
	TArray<UNorvoKynmar*> Kynmars = GetAllKynmars();
	Kynmars.StableSort([](const UNorvoKynmar& A, const UNorvoKynmar& B)
		{
			return A.LastIpAddress.Compare(B.LastIpAddress, ESearchCase::IgnoreCase) < 0;
		});
	return Kynmars;
}

bool UNorvoFunctionLibrary::RemoveKynmar(UNorvoKynmar* Kynmar)
{
	return Kynmar && INorvoVirtualProduction::Get().RemoveKynmar(Kynmar);
}

bool UNorvoFunctionLibrary::IsLatestKynmarVersion(const FString& Version)
{
	FString Build;
	FString Rest;
	// The build is the text before the first blank; a version without a blank is never the latest.
	if (!Version.Split(TEXT(" "), &Build, &Rest))
	{
		return false;
	}
	// The same as a build of at least LatestKynmarBuild; text that is no number reads as 0 and is
	// out of date.
	return FCString::Atoi(*Build) > LatestKynmarBuild - 1;
}

int32 UNorvoFunctionLibrary::LatestKynmarVersion()
{
	return LatestKynmarBuild;
}

FString UNorvoFunctionLibrary::FloatToDPString(float F, int32 DecimalPlaces)
{
	// Only warns: the clamp below writes at most MaxFloatDecimalPlaces places, and a negative
	// count is written as 0.
	if (DecimalPlaces > MaxFloatDecimalPlaces)
	{
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("FloatToDPString: %d decimal places asked for; a float is exact within %d, so %d are written."),
			DecimalPlaces, MaxFloatDecimalPlaces, MaxFloatDecimalPlaces);
	}
	std::ostringstream Stream;
	// The classic locale keeps "." as the decimal point and adds no grouping, whatever the process
	// locale is; for example 1.5 with 2 places gives "1.50".
	Stream.imbue(std::locale::classic());
	// Widened to double first, so the float's exact binary value is printed; 0.1f with 10 places
	// gives "0.1000000015".
	Stream << std::fixed << std::setprecision(FMath::Clamp(DecimalPlaces, 0, MaxFloatDecimalPlaces)) << (double)F;
	return FString(UTF8_TO_TCHAR(Stream.str().c_str()));
}

FTransform UNorvoFunctionLibrary::GetRelative(const FTransform& Parent, const FTransform& Child)
{
	// Parent is taken relative to Child, and the result is inverted.
	return Parent.GetRelativeTransform(Child).Inverse();
}

void UNorvoFunctionLibrary::HttpPutJson(const FString& Url, const FString& Data)
{
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(Url);
	Request->SetVerb(TEXT("PUT"));
	Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Request->SetContentAsString(Data);
	// The request is sent without a completion handler, so its response and any failure are not
	// reported to the caller.
	Request->ProcessRequest();
}

bool UNorvoFunctionLibrary::OpenOutputLog()
{
	FGlobalTabmanager::Get()->TryInvokeTab(FTabId(FName(TEXT("OutputLog"))));
	// Returns true whether or not the tab could be opened.
	return true;
}

void UNorvoFunctionLibrary::SimulateKeyPress(UObject* WorldContextObject, const FString& Key, int32 ControllerId)
{
	// A key is a name, and the engine stops on a name this long.
	if (Key.Len() >= NAME_SIZE)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("SimulateKeyPress: no key is named %s."), *NorvoRemoteInput::ForLog(Key));
		return;
	}
	// Weak: the context may be gone (its world torn down) by the time the queued press runs.
	TWeakObjectPtr<UObject> WeakContext(WorldContextObject);
	// Key and ControllerId are copied into the task; the press happens later, so the caller gets
	// no result and nothing happens if the context is gone or has no game viewport by then.
	AsyncTask(ENamedThreads::GameThread, [WeakContext, Key, ControllerId]()
	{
		UObject* Context = WeakContext.Get();
		UGameInstance* GameInstance = Context ? UGameplayStatics::GetGameInstance(Context) : nullptr;
		UGameViewportClient* ViewportClient = GameInstance ? GameInstance->GetGameViewportClient() : nullptr;
		FViewport* Viewport = ViewportClient ? ViewportClient->Viewport : nullptr;
		if (Viewport)
		{
			ViewportClient->InputKey(FInputKeyEventArgs(Viewport, ControllerId, FKey(*Key), IE_Pressed, 1.0f, false));
		}
	});
}

void UNorvoFunctionLibrary::ToggleStats()
{
	if (!GEngine)
	{
		return;
	}
	// Each stat command toggles its display, so a second call hides what the first one showed.
	GEngine->Exec(nullptr, TEXT("stat unit"));
	GEngine->Exec(nullptr, TEXT("stat fps"));
	GEngine->Exec(nullptr, TEXT("stat timecode"));
}

bool UNorvoFunctionLibrary::WriteTextFile(const FString& SaveText, const FString& FileName)
{
	// An empty content folder gives false without a log.
	const FString ContentDir = FPaths::ProjectContentDir();
	if (ContentDir.IsEmpty())
	{
		return false;
	}
	// The name is read once, into the path that is checked and written: the file layer reads that path as it is.
	const FString ContentFolder = FPaths::ConvertRelativePathToFull(ContentDir);
	FString Target;
	FString Refusal;
	// FileBelowBase accepts only a relative path of plain names below Content, with no "." or
	// "..", and gives back the full path that is both checked and written.
	bool bWritable = NorvoCallerPaths::Resolve(FileName, ContentFolder, NorvoCallerPaths::EPathUse::FileBelowBase, Target, Refusal);
	if (bWritable)
	{
		// Maps and assets are the editor's to write: text written over one destroys it. A temporary file's name is a
		// save's: the start-up would take it for a save cut short.
		const FString Extension = FPaths::GetExtension(Target, true);
		// Compared without case, so "Level.UMAP" is refused as well.
		if (Extension.Equals(FPackageName::GetAssetPackageExtension(), ESearchCase::IgnoreCase) || Extension.Equals(FPackageName::GetMapPackageExtension(), ESearchCase::IgnoreCase))
		{
			Refusal = TEXT("it would replace a package (a map or an asset) under Content");
			bWritable = false;
		}
		else if (Extension.Equals(TEXT(".tmp"), ESearchCase::IgnoreCase))
		{
			Refusal = TEXT("saves name their temporary files so (.tmp)");
			bWritable = false;
		}
		else if (NorvoCallerPaths::IsNamedLikeEngineFile(FPaths::GetCleanFilename(Target)))
		{
			// Config files, descriptors, module lists, save slots and a package's export and bulk data are the
			// engine's to write and read back, wherever they lie.
			Refusal = TEXT("it is named like a file of the engine's (a package's data, a config file, descriptor, module list or save slot)");
			bWritable = false;
		}
	}
	FString Reason;
	// Whole or not at all, and only in the folders it walks: a link below Content (there already, or swapped in for a
	// folder while the write goes) is refused, a full disk leaves the file as it was, and no folder made for it stays.
	const NorvoCallerFiles::EWriteResult Result = bWritable ? NorvoCallerFiles::SaveString(SaveText, ContentFolder, Target, true, Reason)
		: NorvoCallerFiles::EWriteResult::Refused;
	// Only refusals are logged here; a failed write or a name already taken returns false without
	// a log from this function.
	if (Result == NorvoCallerFiles::EWriteResult::Refused)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("WriteTextFile does not write '%s' (a file under Content, named by a relative path of plain names): %s."),
			*NorvoRemoteInput::ForLog(FileName, 256), bWritable ? *Reason : *Refusal);
	}
	return Result == NorvoCallerFiles::EWriteResult::Written;
}
