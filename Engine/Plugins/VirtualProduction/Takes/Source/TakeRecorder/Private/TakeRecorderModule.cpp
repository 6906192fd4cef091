/*
 * Module startup creates a ticker that drives the active recorder every frame and registers the
 * nomad tab spawner. Spawning the tab creates a panel that a strong pointer in shared static state
 * keeps alive, and closing the tab releases it; both notify scripts. GetOpenPanel reports the
 * stored panel only while it is still open. External objects stay alive through strong pointers,
 * each keyed by a fresh handle, until unregistered or shutdown. Shutdown cancels the recorder,
 * closes the tab, releases the panel and objects, unregisters the spawner, then destroys the
 * ticker.
 */
#include "ITakeRecorderModule.h"
#include "Framework/Docking/TabManager.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Recorder/TakeRecorder.h"
#include "Recorder/TakeRecorderBlueprintLibrary.h"
#include "Recorder/TakeRecorderPanel.h"
#include "TakePreset.h"
#include "TakeRecorderModuleInternal.h"
#include "Tickable.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Notifications/SNotificationList.h"

DEFINE_LOG_CATEGORY(LogTakeRecorder);

#define LOCTEXT_NAMESPACE "TakeRecorder"

FName ITakeRecorderModule::TakeRecorderTabName(TEXT("TakeRecorder"));
FText ITakeRecorderModule::TakeRecorderTabLabel(NSLOCTEXT("TakeRecorder", "TakeRecorderTab_Label", "Take Recorder"));

/** Ticks the active recorder with every engine frame, in the editor and in play alike. */
class FTakeRecorderTicker : public FTickableGameObject
{
public:
	// Does nothing when no recorder is active.
	void Tick(float DeltaTime) override
	{
		if (UTakeRecorder* Recorder = UTakeRecorder::GetActiveRecorder())
		{
			Recorder->InternalTick(DeltaTime);
		}
	}
	// Ticks in the editor, during play and while paused, so a recording keeps advancing in each
	// case.
	ETickableTickType GetTickableTickType() const override { return ETickableTickType::Always; }
	bool IsTickableInEditor() const override { return true; }
	bool IsTickableWhenPaused() const override { return true; }
	TStatId GetStatId() const override { return TStatId(); }
};

namespace
{
	/** The module's panel and external objects: kept alive while the module runs. */
	struct FTakeRecorderModuleState
	{
		// A strong pointer keeps the panel from being garbage collected while the tab is open.
		TStrongObjectPtr<UTakeRecorderPanel> Panel;
		// Weak, because Slate owns the tab; it turns null once the tab is destroyed.
		TWeakPtr<SDockTab> PanelTab;
		// Every registration gets its own handle, so one object registered twice is held twice and
		// needs both handles removed.
		TMap<FDelegateHandle, TStrongObjectPtr<UObject>> ExternalObjects;
	};

	FTakeRecorderModuleState& GetState()
	{
		static FTakeRecorderModuleState State;
		return State;
	}

	// Also called directly at shutdown; with the state already empty it only resets and notifies
	// again.
	void ClosePanelOfTab()
	{
		if (UTakeRecorderPanel* Panel = GetState().Panel.Get())
		{
			Panel->ClosePanel();
		}
		GetState().Panel.Reset();
		GetState().PanelTab.Reset();
		UTakeRecorderBlueprintLibrary::OnTakeRecorderPanelChanged();
	}

	TSharedRef<SDockTab> SpawnTakeRecorderTab(const FSpawnTabArgs& Args)
	{
		// Each spawn creates a new panel and replaces any stored one.
		UTakeRecorderPanel* Panel = UTakeRecorderPanel::OpenPanel();
		GetState().Panel.Reset(Panel);
		TSharedRef<SDockTab> Tab = SNew(SDockTab)
			.Label(ITakeRecorderModule::TakeRecorderTabLabel)
			.TabRole(ETabRole::NomadTab)
			.OnTabClosed(SDockTab::FOnTabClosedCallback::CreateLambda([](TSharedRef<SDockTab>) { ClosePanelOfTab(); }));
		GetState().PanelTab = Tab;
		UE_LOG(LogTakeRecorder, Log, TEXT("The Take Recorder panel opened."));
		UTakeRecorderBlueprintLibrary::OnTakeRecorderPanelChanged();
		return Tab;
	}
}

UTakeRecorderPanel* TakeRecorderInternal::GetOpenPanel()
{
	UTakeRecorderPanel* Panel = GetState().Panel.Get();
	// A closed panel counts as no panel.
	return Panel && Panel->IsPanelOpen() ? Panel : nullptr;
}

void TakeRecorderInternal::LogNotification(const FText& Message, bool bError)
{
	if (bError)
	{
		UE_LOG(LogTakeRecorder, Error, TEXT("%s"), *Message.ToString());
	}
	else
	{
		UE_LOG(LogTakeRecorder, Log, TEXT("%s"), *Message.ToString());
	}
	FNotificationInfo Info(Message);
	// The toast disappears after five seconds.
	Info.ExpireDuration = 5.f;
	FSlateNotificationManager::Get().AddNotification(Info);
}

class FTakeRecorderModule : public ITakeRecorderModule
{
public:
	void StartupModule() override
	{
		Ticker = MakeUnique<FTakeRecorderTicker>();
		FGlobalTabmanager::Get()->RegisterNomadTabSpawner(TakeRecorderTabName, FOnSpawnTab::CreateStatic(&SpawnTakeRecorderTab))
			.SetDisplayName(TakeRecorderTabLabel)
			.SetTooltipText(LOCTEXT("TakeRecorderTab_Tooltip", "Open the Take Recorder to record takes of the level's actors."));
	}

	void ShutdownModule() override
	{
		if (UTakeRecorder* Recorder = UTakeRecorder::GetActiveRecorder())
		{
			// Cancels rather than stops, so a recording cut off by shutdown is not finished.
			Recorder->Cancel();
		}
		if (TSharedPtr<SDockTab> Tab = GetState().PanelTab.Pin())
		{
			Tab->RequestCloseTab();
		}
		ClosePanelOfTab();
		GetState().ExternalObjects.Empty();
		// Unregistered after the tab is released, so no new panel can be spawned during teardown.
		FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(TakeRecorderTabName);
		Ticker.Reset();
	}

	UTakePreset* GetPendingTake() const override
	{
		const UTakeRecorderPanel* Panel = TakeRecorderInternal::GetOpenPanel();
		return Panel ? Panel->GetTakePreset() : nullptr;
	}

	FDelegateHandle RegisterExternalObject(UObject* InExternalObject) override
	{
		// Each call makes a new handle, which is the only key to remove the entry.
		FDelegateHandle Handle(FDelegateHandle::GenerateNewHandle);
		GetState().ExternalObjects.Add(Handle, TStrongObjectPtr<UObject>(InExternalObject));
		return Handle;
	}

	void UnregisterExternalObject(FDelegateHandle Handle) override
	{
		// Removing an unknown handle changes nothing.
		GetState().ExternalObjects.Remove(Handle);
	}

private:
	// Created at startup and destroyed last at shutdown.
	TUniquePtr<FTakeRecorderTicker> Ticker;
};

IMPLEMENT_MODULE(FTakeRecorderModule, TakeRecorder)

#undef LOCTEXT_NAMESPACE
