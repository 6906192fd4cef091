#pragma once

#include "CoreMinimal.h"
#include "Types/SlateEnums.h"

class SWidget;

/**
 * The user interface's application: made once when the engine starts (not for a process without a user interface),
 * shut down when it exits. The stand-in draws nothing; it keeps which widget has the keyboard focus.
 */
class SLATE_API FSlateApplication
{
public:
	/** Makes the application; a second call keeps the first. */
	static void Create();
	static void Shutdown();
	static bool IsInitialized();
	/** The application; only while IsInitialized. */
	static FSlateApplication& Get();

	/** Gives the widget the keyboard focus (null clears it); true when the widget now has it. */
	bool SetKeyboardFocus(const TSharedPtr<SWidget>& OptionalWidgetToFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	/** The widget with the keyboard focus; null when none has it or it is gone. */
	TSharedPtr<SWidget> GetKeyboardFocusedWidget() const { return KeyboardFocusedWidget.Pin(); }

private:
	FSlateApplication() = default;

	TWeakPtr<SWidget> KeyboardFocusedWidget;
};
