#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

/** One file of a tracking upload: its path relative to the project's parent folder, and its bytes as base64. */
struct FNorvoTrackingUploadFile
{
	FString Name;
	FString Data;
};

/** The files a render job's tracking upload sends, and the camera's take metadata. */
struct FNorvoTrackingUpload
{
	FNorvoTrackingUploadFile Main;
	TArray<FNorvoTrackingUploadFile> Sub;
	TArray<FNorvoTrackingUploadFile> Anim;
	FNorvoTrackingUploadFile Queue;
	FNorvoTrackingUploadFile Meta;
	/** Held by value, so a stored upload never shares its object with a request body. */
	FJsonObject CameraMetadata;
};
