/*
 * A test listener binds its handlers to the Completed events of three asynchronous node types, one
 * Listen overload per type. Each handler stores any object it receives in a reflected array, even
 * a null one. It then adds one text line per event to Heard, a shared array that the test may keep
 * a reference to.
 */
#include "NorvoAsyncActionsTestListener.h"

#include "AsyncActions/NorvoAsyncAddKynmar.h"
#include "AsyncActions/NorvoAsyncConnectCamera.h"
#include "AsyncActions/NorvoAsyncDiscoverKynmar.h"
#include "CameraSettings/NorvoCameraSettings.h"
#include "NorvoKynmar.h"

void UNorvoAsyncActionsTestListener::Listen(UNorvoAsyncConnectCamera* Action)
{
	Action->Completed.AddDynamic(this, &UNorvoAsyncActionsTestListener::HandleCameraConnected);
}

void UNorvoAsyncActionsTestListener::Listen(UNorvoAsyncDiscoverKynmar* Action)
{
	Action->Completed.AddDynamic(this, &UNorvoAsyncActionsTestListener::HandleKynmarsDiscovered);
}

void UNorvoAsyncActionsTestListener::Listen(UNorvoAsyncAddKynmar* Action)
{
	Action->Completed.AddDynamic(this, &UNorvoAsyncActionsTestListener::HandleKynmarAdded);
}

void UNorvoAsyncActionsTestListener::HandleCameraConnected(bool Success, UNorvoCameraSettings* Settings, FString ErrorMessage)
{
	CameraSettings.Add(Settings);
	// The line is trimmed at the end, so an empty ErrorMessage leaves no trailing space: a success
	// with settings and no message gives "Connected true settings", not "Connected true settings
	// ".
	Heard->Add(FString::Printf(TEXT("Connected %s %s %s"), Success ? TEXT("true") : TEXT("false"), Settings ? TEXT("settings") : TEXT("null"), *ErrorMessage).TrimEnd());
}

void UNorvoAsyncActionsTestListener::HandleKynmarsDiscovered(bool Success, FString ErrorMessage)
{
	Heard->Add(FString::Printf(TEXT("Discovered %s %s"), Success ? TEXT("true") : TEXT("false"), *ErrorMessage).TrimEnd());
}

void UNorvoAsyncActionsTestListener::HandleKynmarAdded(UNorvoKynmar* Kynmar, bool Success, FString ErrorMessage)
{
	Kynmars.Add(Kynmar);
	Heard->Add(FString::Printf(TEXT("Added %s %s %s"), Kynmar ? *Kynmar->GetIpAddress() : TEXT("null"), Success ? TEXT("true") : TEXT("false"), *ErrorMessage).TrimEnd());
}
