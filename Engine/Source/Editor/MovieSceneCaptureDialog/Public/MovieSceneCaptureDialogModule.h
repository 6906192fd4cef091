#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"
#include "UObject/StrongObjectPtr.h"

class FTabManager;
class UMovieSceneCapture;
class UWorld;

/** A movie capture under way: started with its settings, it runs until it finishes or is cancelled. */
struct MOVIESCENECAPTUREDIALOG_API FMovieSceneCaptureBase : TSharedFromThis<FMovieSceneCaptureBase>
{
	explicit FMovieSceneCaptureBase(UMovieSceneCapture* InCaptureObject);
	virtual ~FMovieSceneCaptureBase() = default;

	virtual void Start();
	/** Ends the capture without finishing it. */
	virtual void Cancel();
	virtual UMovieSceneCapture* GetCaptureObject() const { return CaptureObject.Get(); }

	virtual void OnCaptureStarted() {}
	virtual void OnCaptureFinished(bool bSuccess);

	DECLARE_DELEGATE_OneParam(FOnCaptureFinished, bool /*bSuccess*/);
	/** The module's hook: the capture is over and stops being current. */
	FOnCaptureFinished OnFinished;

protected:
	TStrongObjectPtr<UMovieSceneCapture> CaptureObject;
	bool bRunning = false;
};

/**
 * The editor's movie capture ("Render Movie"): at most one capture is current at a time. The stand-in records none
 * of the frames; it keeps the capture as current from StartCapture until the capture is cancelled or finishes.
 */
class IMovieSceneCaptureDialogModule : public IModuleInterface
{
public:
	static IMovieSceneCaptureDialogModule& Get()
	{
		return FModuleManager::LoadModuleChecked<IMovieSceneCaptureDialogModule>(TEXT("MovieSceneCaptureDialog"));
	}

	virtual void OpenDialog(const TSharedRef<FTabManager>& TabManager, UMovieSceneCapture* CaptureObject) = 0;
	/** The world an in-editor capture records from (the play world); null when none runs. */
	virtual UWorld* GetCurrentlyRecordingWorld() = 0;
	/** The capture under way; null when none runs. */
	virtual TSharedPtr<FMovieSceneCaptureBase> GetCurrentCapture() const = 0;
	/** Starts a capture with these settings; refused (and logged) while another runs. */
	virtual void StartCapture(UMovieSceneCapture* InCaptureSettings) = 0;
};
