#include "Editor.h"
#include "HAL/IConsoleManager.h"
#include "Misc/Parse.h"
#include "Modules/ModuleManager.h"
#include "StandInEngineLoop.h"
#include "TickableEditorObject.h"
#include "UnrealEdLog.h"

DEFINE_LOG_CATEGORY(LogEditor);

/**
 * The editor module: while it runs, editor-only tickable objects tick with every editor frame, and the console knows
 * the play-in-editor commands "PIE.Start [Frames]" and "PIE.Stop". With a frame count, a started session ends by
 * itself after that many frames of play, so one -ExecCmds can run a whole session.
 */
class FUnrealEdModule : public IModuleInterface
{
public:
	void StartupModule() override
	{
		EditorTickHandle = FStandInEngineLoop::OnEditorTick().AddStatic(&FTickableEditorObject::TickObjects);
		CountdownHandle = FStandInEngineLoop::OnEditorTick().AddRaw(this, &FUnrealEdModule::CountPlayFrames);
		StartCommand = IConsoleManager::Get().RegisterConsoleCommand(TEXT("PIE.Start"),
			TEXT("Starts a play-in-editor session with the next editor frame; with a number, ends it after that many frames of play."),
			FConsoleCommandWithArgsDelegate::CreateRaw(this, &FUnrealEdModule::StartPlayInEditor));
		StopCommand = IConsoleManager::Get().RegisterConsoleCommand(TEXT("PIE.Stop"),
			TEXT("Ends the running play-in-editor session with the next editor frame."),
			FConsoleCommandWithArgsDelegate::CreateRaw(this, &FUnrealEdModule::StopPlayInEditor));
	}

	void ShutdownModule() override
	{
		FStandInEngineLoop::OnEditorTick().Remove(EditorTickHandle);
		FStandInEngineLoop::OnEditorTick().Remove(CountdownHandle);
		IConsoleManager::Get().UnregisterConsoleObject(StartCommand, false);
		IConsoleManager::Get().UnregisterConsoleObject(StopCommand, false);
	}

private:
	void StartPlayInEditor(const TArray<FString>& Arguments)
	{
		if (!GEditor)
		{
			UE_LOG(LogPlayLevel, Warning, TEXT("PIE.Start: the process runs as a game; there is no editor to play in."));
			return;
		}
		if (GEditor->PlayWorld)
		{
			UE_LOG(LogPlayLevel, Warning, TEXT("PIE.Start: a play session runs already."));
			return;
		}
		FramesToPlay = -1;
		if (Arguments.Num() > 0)
		{
			if (!Arguments[0].IsNumeric() || FCString::Atoi(*Arguments[0]) <= 0)
			{
				UE_LOG(LogPlayLevel, Warning, TEXT("PIE.Start: '%s' is not a number of frames; the session runs until PIE.Stop."), *Arguments[0]);
			}
			else
			{
				FramesToPlay = FCString::Atoi(*Arguments[0]);
			}
		}
		GEditor->RequestPlaySession(FRequestPlaySessionParams());
	}

	void StopPlayInEditor(const TArray<FString>& Arguments)
	{
		if (!GEditor || !GEditor->PlayWorld)
		{
			UE_LOG(LogPlayLevel, Warning, TEXT("PIE.Stop: no play session runs."));
			return;
		}
		FramesToPlay = -1;
		GEditor->RequestEndPlayMap();
	}

	void CountPlayFrames(float DeltaSeconds)
	{
		if (FramesToPlay < 0 || !GEditor || !GEditor->PlayWorld)
		{
			return;
		}
		if (--FramesToPlay <= 0)
		{
			FramesToPlay = -1;
			GEditor->RequestEndPlayMap();
		}
	}

	FDelegateHandle EditorTickHandle;
	FDelegateHandle CountdownHandle;
	IConsoleObject* StartCommand = nullptr;
	IConsoleObject* StopCommand = nullptr;
	/** Frames of play left before a "PIE.Start N" session ends; -1 when it runs until stopped. */
	int32 FramesToPlay = -1;
};

IMPLEMENT_MODULE(FUnrealEdModule, UnrealEd);
