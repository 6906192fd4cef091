#include "MovieSceneCaptureDialogModule.h"
#include "Editor.h"
#include "MovieSceneCapture.h"

DEFINE_LOG_CATEGORY_STATIC(LogMovieSceneCapture, Log, All);

FMovieSceneCaptureBase::FMovieSceneCaptureBase(UMovieSceneCapture* InCaptureObject)
	: CaptureObject(InCaptureObject)
{
}

void FMovieSceneCaptureBase::Start()
{
	bRunning = true;
	OnCaptureStarted();
}

void FMovieSceneCaptureBase::Cancel()
{
	if (bRunning)
	{
		OnCaptureFinished(false);
	}
}

void FMovieSceneCaptureBase::OnCaptureFinished(bool bSuccess)
{
	bRunning = false;
	OnFinished.ExecuteIfBound(bSuccess);
}

class FMovieSceneCaptureDialogModule : public IMovieSceneCaptureDialogModule
{
public:
	void ShutdownModule() override
	{
		// Held here: finishing the capture lets the module forget it.
		const TSharedPtr<FMovieSceneCaptureBase> Capture = CurrentCapture;
		if (Capture.IsValid())
		{
			Capture->Cancel();
		}
		CurrentCapture.Reset();
	}

	void OpenDialog(const TSharedRef<FTabManager>& TabManager, UMovieSceneCapture* CaptureObject) override
	{
		UE_LOG(LogMovieSceneCapture, Log, TEXT("The movie capture dialog has no window here; use StartCapture."));
	}

	UWorld* GetCurrentlyRecordingWorld() override
	{
		return CurrentCapture.IsValid() && GEditor ? GEditor->PlayWorld : nullptr;
	}

	TSharedPtr<FMovieSceneCaptureBase> GetCurrentCapture() const override
	{
		return CurrentCapture;
	}

	void StartCapture(UMovieSceneCapture* InCaptureSettings) override
	{
		if (!InCaptureSettings)
		{
			UE_LOG(LogMovieSceneCapture, Error, TEXT("A movie capture needs its settings."));
			return;
		}
		if (CurrentCapture.IsValid())
		{
			UE_LOG(LogMovieSceneCapture, Warning, TEXT("A movie capture runs already; %s is not started."), *InCaptureSettings->GetName());
			return;
		}
		TSharedRef<FMovieSceneCaptureBase> Capture = MakeShared<FMovieSceneCaptureBase>(InCaptureSettings);
		Capture->OnFinished.BindRaw(this, &FMovieSceneCaptureDialogModule::OnCaptureFinished);
		CurrentCapture = Capture;
		Capture->Start();
		UE_LOG(LogMovieSceneCapture, Log, TEXT("Movie capture %s started."), *InCaptureSettings->GetName());
	}

private:
	void OnCaptureFinished(bool bSuccess)
	{
		UE_LOG(LogMovieSceneCapture, Log, TEXT("Movie capture %s."), bSuccess ? TEXT("finished") : TEXT("cancelled"));
		CurrentCapture.Reset();
	}

	TSharedPtr<FMovieSceneCaptureBase> CurrentCapture;
};

IMPLEMENT_MODULE(FMovieSceneCaptureDialogModule, MovieSceneCaptureDialog)
