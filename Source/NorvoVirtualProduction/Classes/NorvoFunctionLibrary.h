#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "MultiEngine/NorvoEightBytes.h"
#include "NorvoLensParameters.h"
#include "NorvoFunctionLibrary.generated.h"

class ANorvoCameraBase;
class ANorvoScreenshotCapture;
class UNorvoKynmar;

/** The runtime services for Blueprints and the plugin's editor widgets. The library keeps no state. */
UCLASS(ClassGroup = "Norvo")
class NORVOVIRTUALPRODUCTION_API UNorvoFunctionLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/**
	 * Parses a dotted IPv4 address: exactly four parts, each decimal digits with a value from 0 to 255. Anything else
	 * is refused rather than read as some other address, which could be another machine's. Shared by the settings
	 * application, the server bridge, the device registry and the multi-camera manager.
	 */
	static bool Parse(const FString& Text, FIPv4Address& OutAddress);

	// Multi-engine: only the master engine broadcasts.

	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Broadcast Play Editor"))
	static bool BroadcastPlayEditor();

	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Broadcast Stop Editor"))
	static bool BroadcastStopEditor();

	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Broadcast Start Record"))
	static bool BroadcastStartRecord();

	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Broadcast Stop Record"))
	static bool BroadcastStopRecord();

	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Broadcast Camera Select"))
	static bool BroadcastSelectCamera(int32 CameraIndex);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void MultiEngineBroadcast(uint8 Value);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void MultiEngineBroadcastInt(int32 value);

	/** The master sends the eight bytes to the other engines as one value, byte1 least significant. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void MultiEngineBroadcastEightBytes(FEightBytes Bytes);

	/** InDelegate hears the level subsystem's completed sub-level switches. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void SubscribeStreamingLevel(UObject* InDelegate);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void UnSubscribeStreamingLevel();

	/** Replaces the multi-engine broadcast addresses; texts that are no address and repeats are dropped. */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Set Broadcast IP addresses"))
	static void SetBroadcastIps(const TArray<FString>& Ips);

	/**
	 * Saves a still of the current view as "preview.png" in the screenshot folder, through the given capture actor or
	 * one spawned for it; without a context object the editor's world is used. True when the image was written.
	 */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (WorldContext = "InWorldContext"))
	static bool CaptureScreenshot(UObject* InWorldContext = nullptr, ANorvoScreenshotCapture* ExistingScreenshotCapture = nullptr);

	/** Starts a take at the engine's current timecode; false when one runs already or it could not start. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool StartNorvoRecorder();

	/** Stops the running take and saves it; false when none runs or it could not be saved. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool StopNorvoRecorder();

	/** Starts a take when none runs, else stops the running one. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool StartStopNorvoRecorder();

	/** Adds a line to the running take's metadata. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void AddTakeMetaData(const FString& CameraName, const FString& Data);
	/** Delegate hears the other engines' broadcasts through the multi-engine interface. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void SubscribeMultiEngineBroadcasts(UObject* Delegate);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void UnsubscribeMultiEngineBroadcasts();

	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Multi-User Master"))
	static bool IsMultiEngineMaster();

	// Recording and camera bodies.


	/** While a take runs, adds the camera's lens as Nuke reads it, keyed by the engine's timecode. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void AddNukeLensMetadata(ANorvoCameraBase* Camera, float SensorHorizontal, const FNorvoLensParameters& LensData);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static FString GetDefaultTakeLogDirectory();

	/** Starts recording on the connected camera bodies. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool RollRecord();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool StopRecord();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool ConnectCameraTest(const FString& IPAddress, const FString& Password);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool DisconnectCameraTest(const FString& IPAddress);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool SubscribeCameraSettings(UObject* Delegate);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool UnsubscribeCameraSettings(UObject* Delegate);

	// Timecode and settings.

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool StartSynchronization();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool StopSynchronization();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool IsTimecodeSyncInSettings();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool IsGenlockSyncInSettings();

	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Cameras Count"))
	static int32 GetCamerasCount();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool IsRenderer();

	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Studio Preview"))
	static bool IsStudioPreview();

	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Studio Program"))
	static bool IsStudioProgram();

	/** The maker's library version. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static FString GetNorvoTessalyVersion();

	// Tracking devices.

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static TArray<UNorvoKynmar*> GetAllKynmars();

	/** The devices in the text order of their last known addresses. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static TArray<UNorvoKynmar*> GetAllKynmarsSorted();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool RemoveKynmar(UNorvoKynmar* Kynmar);

	/** Whether a device version text ("<build> <rest>") is the latest build or newer. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool IsLatestKynmarVersion(const FString& Version);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static int32 LatestKynmarVersion();

	// Utilities.

	/** F in fixed notation with DecimalPlaces digits after the point (none below 0). */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static FString FloatToDPString(float F, int32 DecimalPlaces);

	/** Child expressed relative to Parent. */
	UFUNCTION(BlueprintPure, Category = "Norvo")
	static FTransform GetRelative(const FTransform& Parent, const FTransform& Child);

	/** Sends Data as JSON to Url with PUT; the answer is not waited for. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void HttpPutJson(const FString& Url, const FString& Data);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool OpenOutputLog();

	/**
	 * Presses Key (an engine key name such as "A" or "SpaceBar") for the player ControllerId of the context's game, as
	 * if it came in by the game's viewport; it is delivered from the game thread's queue, after this call returns,
	 * and no release follows. Outside a game or play session nothing happens.
	 */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (WorldContext = "WorldContextObject"))
	static void SimulateKeyPress(UObject* WorldContextObject, const FString& Key, int32 ControllerId = 0);

	/** Shows the frame time, frame rate and timecode statistics. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void ToggleStats();

	/**
	 * Writes SaveText to FileName inside the project's content folder, whole or not at all, making the folders it is
	 * missing. Remote callers reach this function: a name that is not a relative path of plain names, or is longer or
	 * deeper than the platform holds (see NorvoCallerPaths::Resolve), one that passes a link below the folder (checked
	 * as the write walks down, so that a folder swapped for a link meanwhile is refused too), one named like a file of
	 * the engine's (a package, .uasset or .umap, and its .uexp or .ubulk; a temporary file, .tmp; a config file,
	 * descriptor, module list or save slot) and one that would make a folder of such a name are refused with false and
	 * an error.
	 */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool WriteTextFile(const FString& SaveText, const FString& FileName);

	/** The Nuke lens-data line of a field of view, sensor width and lens. */
	static FString MakeNukeLensLine(float FOV, float SensorHorizontal, const FNorvoLensParameters& LensData);
};
