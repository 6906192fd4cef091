#pragma once

#include "CoreMinimal.h"
#include "HAL/CriticalSection.h"
#include "Widgets/Notifications/SNotificationList.h"

/** One notification as it was raised, kept for tests and the log (see FSlateNotificationManager::GetNotificationRecords). */
STANDIN_TEST_HOOK struct FSlateNotificationRecord
{
	/** The message at the moment it was raised. */
	FString Text;
	float ExpireDuration = 0.f;
	bool bFireAndForget = true;
	bool bUseLargeFont = true;
	bool bUseThrobber = true;
	bool bUseSuccessFailIcons = true;
	const FSlateBrush* Image = nullptr;
	/** Engine time (FApp::GetCurrentTime) when it was raised. */
	double RaisedTime = 0.0;
	/** The notification itself (its current text, completion state, whether it has faded out: GetRecordItemState). */
	TSharedPtr<SNotificationItem> Item;
};

/**
 * Shows notifications in the corner of the editor. The stand-in shows nothing: it logs each notification, keeps a
 * record of every one raised, and lets fire-and-forget notifications expire as engine time passes (a notification
 * is active until it has expired and faded out).
 */
class SLATE_API FSlateNotificationManager
{
public:
	static FSlateNotificationManager& Get();

	/** Raises a notification; on the game thread only (other threads queue with QueueNotification). Returns it, or null off the game thread. */
	TSharedPtr<SNotificationItem> AddNotification(const FNotificationInfo& Info);
	/** Raises a notification on the game thread's next frame; any thread may call it. Takes ownership of Info. */
	void QueueNotification(FNotificationInfo* Info);

	/** Advances expiry by DeltaSeconds and raises queued notifications; called once a frame on the game thread. */
	void Tick(float DeltaSeconds);

	/** Notifications shown now (not yet faded out). */
	void GetActiveNotifications(TArray<TSharedRef<SNotificationItem>>& OutNotifications) const;

	// What was raised, for tests.

	/** Every notification raised since the start (or the last ClearNotificationRecords), in order. */
	STANDIN_TEST_HOOK TArray<FSlateNotificationRecord> GetNotificationRecords() const;
	STANDIN_TEST_HOOK void ClearNotificationRecords();
	/** A raised notification's current text, completion state and whether it is still shown; false for an unknown item. */
	STANDIN_TEST_HOOK bool GetRecordItemState(const TSharedPtr<SNotificationItem>& Item, FString& OutText, SNotificationItem::ECompletionState& OutState, bool& bOutActive) const;

private:
	FSlateNotificationManager() = default;

	mutable FCriticalSection Lock;
	TArray<FSlateNotificationRecord> Records;
	TArray<TSharedRef<SNotificationItem>> Active;
	TArray<FNotificationInfo*> Queued;
};
