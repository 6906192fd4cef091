#pragma once

#include "CoreMinimal.h"
#include "NorvoRenderJobData.generated.h"

/** One job of the render manager's job list, as the plugin's tools show it. */
USTRUCT(BlueprintType)
struct NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoRenderJobData
{
	GENERATED_BODY()

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	int32 Id = 0;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FString Name;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FString Project;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FString Camera;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	int32 Progress = -1;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	int32 Frames = -1;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	float TimeElapsed = -1.0f;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	float TimeRemaining = -1.0f;

	/** When the render manager received the job, as it wrote it. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FString ReceiveDate;

	/** The status's name ("Rendering", "Complete", ...; "Unknown" for a code the plugin does not know). */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FString Status;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	int32 User = 0;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FString PreviewImageUri;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FString RendererIp;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FString RendererName;
};

/** How a job-list request ends: its success, the jobs (the first six at most) and, on failure, why. */
using FNorvoRenderJobsCallback = TFunction<void(bool bSuccess, const TArray<FNorvoRenderJobData>& Jobs, const FString& ErrorMessage)>;
