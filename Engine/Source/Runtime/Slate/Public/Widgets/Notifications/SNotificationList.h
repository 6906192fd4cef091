#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"
#include "Widgets/SCompoundWidget.h"

/** A button shown on a notification. */
struct FNotificationButtonInfo
{
	FNotificationButtonInfo(const FText& InText, const FText& InToolTip, FSimpleDelegate InCallback)
		: Text(InText)
		, ToolTip(InToolTip)
		, Callback(InCallback)
	{
	}

	FText Text;
	FText ToolTip;
	FSimpleDelegate Callback;
};

/** How a notification is set up when it is raised. */
struct FNotificationInfo
{
	FNotificationInfo(const FText& InText)
		: Text(InText)
	{
	}

	/** The message. */
	FText Text;
	/** Buttons shown under the message. */
	TArray<FNotificationButtonInfo> ButtonDetails;
	/** An icon; none when null. */
	const FSlateBrush* Image = nullptr;
	float FadeInDuration = 0.5f;
	float FadeOutDuration = 2.f;
	/** Seconds shown before a fire-and-forget notification fades out. */
	float ExpireDuration = 1.f;
	bool bUseThrobber = true;
	bool bUseSuccessFailIcons = true;
	/** The larger, bolder font for the message. */
	bool bUseLargeFont = true;
	/** A fixed width, when above zero. */
	float WidthOverride = 0.f;
	/** Expires by itself after ExpireDuration; otherwise it stays until ExpireAndFadeout. */
	bool bFireAndForget = true;
	/** A link under the message and what clicking it does. */
	FSimpleDelegate Hyperlink;
	FText HyperlinkText;
	bool bAllowThrottleWhenFrameRateIsLow = true;
};

/** One notification on screen, returned by FSlateNotificationManager::AddNotification. */
class SLATE_API SNotificationItem : public SCompoundWidget
{
public:
	enum ECompletionState
	{
		CS_None,
		CS_Pending,
		CS_Success,
		CS_Fail,
	};

	virtual ~SNotificationItem() {}

	virtual void SetText(const FText& InText) = 0;
	virtual void SetSubText(const FText& InSubText) = 0;
	virtual void SetHyperlink(const FSimpleDelegate& InHyperlink, const FText& InHyperlinkText = FText()) = 0;
	virtual void SetExpireDuration(float ExpireDuration) = 0;
	virtual void SetFadeInDuration(float FadeInDuration) = 0;
	virtual void SetFadeOutDuration(float FadeOutDuration) = 0;
	virtual ECompletionState GetCompletionState() const = 0;
	virtual void SetCompletionState(ECompletionState State) = 0;
	/** Waits ExpireDuration, then fades out. */
	virtual void ExpireAndFadeout() = 0;
	/** Fades out now. */
	virtual void Fadeout() = 0;
	virtual void Pulse(const FLinearColor& GlowColor) = 0;

	FName GetType() const override { return FName(TEXT("SNotificationItem")); }
};
