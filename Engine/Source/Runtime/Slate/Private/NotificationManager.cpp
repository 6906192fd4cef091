/*
 * Keeps on-screen notifications as timed state objects, owned by a process-wide manager. The
 * manager keeps three lists under one lock: Active items that are still shown, Records that store
 * each notification raised until they are cleared, and Queued infos from other threads.
 * AddNotification on the game thread creates an item and its record. Off the game thread it copies
 * the info into the queue, and Tick raises it later. Tick advances each active item's expire and
 * fade timers outside the lock, drops the items that are gone, and then raises the queued infos.
 * GetRecordItemState reports a recorded item's text, state and whether it is still shown.
 */
#include "Framework/Notifications/NotificationManager.h"
#include "Misc/App.h"
#include "Misc/ScopeLock.h"

DEFINE_LOG_CATEGORY_STATIC(LogSlate, Log, All);

namespace
{
	/** A notification's state: its text, completion, and the time left before it fades out. */
	class SNotificationItemImpl : public SNotificationItem
	{
	public:
		// bExpiring comes from bFireAndForget, so other notifications never time out until
		// ExpireAndFadeout or Fadeout is called.
		explicit SNotificationItemImpl(const FNotificationInfo& Info)
			: Text(Info.Text)
			, ExpireDuration(Info.ExpireDuration)
			, FadeInDuration(Info.FadeInDuration)
			, FadeOutDuration(Info.FadeOutDuration)
			, bExpiring(Info.bFireAndForget)
			, Hyperlink(Info.Hyperlink)
			, HyperlinkText(Info.HyperlinkText)
		{
		}

		void SetText(const FText& InText) override { Text = InText; }
		void SetSubText(const FText& InSubText) override { SubText = InSubText; }
		void SetHyperlink(const FSimpleDelegate& InHyperlink, const FText& InHyperlinkText) override
		{
			Hyperlink = InHyperlink;
			HyperlinkText = InHyperlinkText;
		}
		void SetExpireDuration(float InExpireDuration) override { ExpireDuration = InExpireDuration; }
		void SetFadeInDuration(float InFadeInDuration) override { FadeInDuration = InFadeInDuration; }
		void SetFadeOutDuration(float InFadeOutDuration) override { FadeOutDuration = InFadeOutDuration; }
		ECompletionState GetCompletionState() const override { return CompletionState; }
		void SetCompletionState(ECompletionState State) override
		{
			CompletionState = State;
			UE_LOG(LogSlate, Log, TEXT("Notification '%s' is now %s."), *Text.ToString(), State == CS_Success ? TEXT("a success") : State == CS_Fail ? TEXT("a failure") : State == CS_Pending ? TEXT("pending") : TEXT("plain"));
		}
		void ExpireAndFadeout() override
		{
			// Restarts the full expire delay before the fade begins.
			bExpiring = true;
			Elapsed = 0.f;
		}
		void Fadeout() override
		{
			// Skips the expire delay and starts the fade from zero.
			bFading = true;
			Elapsed = 0.f;
		}
		void Pulse(const FLinearColor& GlowColor) override {}

		/** Advances the expiry and fade; true while the notification is still shown. */
		bool Advance(float DeltaSeconds)
		{
			// Time is not accumulated while neither timer runs.
			if (!bExpiring && !bFading)
			{
				return true;
			}
			Elapsed += DeltaSeconds;
			// Example: with ExpireDuration 3, FadeOutDuration 1 and 2-second ticks, the first tick
			// leaves Elapsed at 2. The second makes it 4, starts fading with 1 left over, and 1 >=
			// 1 marks the item gone.
			if (bExpiring && !bFading && Elapsed >= ExpireDuration)
			{
				bFading = true;
				// The overshoot is carried into the fade instead of being lost.
				Elapsed -= ExpireDuration;
			}
			if (bFading && Elapsed >= FadeOutDuration)
			{
				bGone = true;
			}
			return !bGone;
		}

		bool IsGone() const { return bGone; }
		const FText& GetText() const { return Text; }

	private:
		FText Text;
		FText SubText;
		float ExpireDuration;
		float FadeInDuration;
		float FadeOutDuration;
		bool bExpiring;
		bool bFading = false;
		bool bGone = false;
		float Elapsed = 0.f;
		ECompletionState CompletionState = CS_None;
		FSimpleDelegate Hyperlink;
		FText HyperlinkText;
	};
}

FSlateNotificationManager& FSlateNotificationManager::Get()
{
	// Heap-allocated on first call and never deleted, so it lives for the rest of the process.
	static FSlateNotificationManager* Instance = new FSlateNotificationManager();
	return *Instance;
}

TSharedPtr<SNotificationItem> FSlateNotificationManager::AddNotification(const FNotificationInfo& Info)
{
	if (!IsInGameThread())
	{
		UE_LOG(LogSlate, Error, TEXT("AddNotification('%s') was called off the game thread; it is queued for the game thread instead (use QueueNotification)."), *Info.Text.ToString());
		// The caller gets null here, so it has no handle to update this notification.
		QueueNotification(new FNotificationInfo(Info));
		return nullptr;
	}
	TSharedRef<SNotificationItemImpl> Item = MakeShared<SNotificationItemImpl>(Info);
	FSlateNotificationRecord Record;
	Record.Text = Info.Text.ToString();
	Record.ExpireDuration = Info.ExpireDuration;
	Record.bFireAndForget = Info.bFireAndForget;
	Record.bUseLargeFont = Info.bUseLargeFont;
	Record.bUseThrobber = Info.bUseThrobber;
	Record.bUseSuccessFailIcons = Info.bUseSuccessFailIcons;
	Record.Image = Info.Image;
	Record.RaisedTime = FApp::GetCurrentTime();
	Record.Item = Item;
	{
		// Records and Active are updated together under the lock, so readers never see one without
		// the other.
		FScopeLock Guard(&Lock);
		Records.Add(Record);
		Active.Add(Item);
	}
	UE_LOG(LogSlate, Display, TEXT("Notification: %s (%s)"), *Record.Text, Info.bFireAndForget ? *FString::Printf(TEXT("expires after %.1f s"), Info.ExpireDuration) : TEXT("stays until dismissed"));
	return Item;
}

// The manager takes ownership of Info, and Tick deletes it after raising it. Null is ignored.
void FSlateNotificationManager::QueueNotification(FNotificationInfo* Info)
{
	if (!Info)
	{
		return;
	}
	FScopeLock Guard(&Lock);
	Queued.Add(Info);
}

void FSlateNotificationManager::Tick(float DeltaSeconds)
{
	TArray<FNotificationInfo*> ToRaise;
	TArray<TSharedRef<SNotificationItem>> Shown;
	{
		FScopeLock Guard(&Lock);
		// Infos queued after this point wait for the next tick.
		ToRaise = MoveTemp(Queued);
		Queued.Reset();
		// Active is copied so Advance runs without holding the lock.
		Shown = Active;
	}
	TArray<TSharedRef<SNotificationItem>> Gone;
	for (const TSharedRef<SNotificationItem>& Item : Shown)
	{
		// The cast matches what is stored, because only AddNotification adds to Active and it adds
		// only SNotificationItemImpl.
		if (!StaticCastSharedRef<SNotificationItemImpl>(Item)->Advance(DeltaSeconds))
		{
			Gone.Add(Item);
		}
	}
	{
		FScopeLock Guard(&Lock);
		Active.RemoveAll([&Gone](const TSharedRef<SNotificationItem>& Item) { return Gone.Contains(Item); });
	}
	// These are raised after the lock is released because AddNotification locks by itself; the new
	// items first advance on the next tick.
	for (FNotificationInfo* Info : ToRaise)
	{
		AddNotification(*Info);
		delete Info;
	}
}

void FSlateNotificationManager::GetActiveNotifications(TArray<TSharedRef<SNotificationItem>>& OutNotifications) const
{
	FScopeLock Guard(&Lock);
	OutNotifications = Active;
}

TArray<FSlateNotificationRecord> FSlateNotificationManager::GetNotificationRecords() const
{
	FScopeLock Guard(&Lock);
	return Records;
}

void FSlateNotificationManager::ClearNotificationRecords()
{
	FScopeLock Guard(&Lock);
	Records.Reset();
}

bool FSlateNotificationManager::GetRecordItemState(const TSharedPtr<SNotificationItem>& Item, FString& OutText, SNotificationItem::ECompletionState& OutState, bool& bOutActive) const
{
	if (!Item.IsValid())
	{
		return false;
	}
	FScopeLock Guard(&Lock);
	bool bKnown = false;
	for (const FSlateNotificationRecord& Record : Records)
	{
		// Any record holding this item counts, whether or not the item is still in Active.
		bKnown |= Record.Item == Item;
	}
	if (!bKnown)
	{
		return false;
	}
	// Records are made only in AddNotification, so a recorded item is an SNotificationItemImpl.
	const SNotificationItemImpl* Impl = static_cast<const SNotificationItemImpl*>(Item.Get());
	OutText = Impl->GetText().ToString();
	OutState = Impl->GetCompletionState();
	// Active here means the fade has not finished, not that Tick has already dropped the item from
	// Active.
	bOutActive = !Impl->IsGone();
	return true;
}
