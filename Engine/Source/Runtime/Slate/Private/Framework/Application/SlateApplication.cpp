#include "Framework/Application/SlateApplication.h"
#include "Widgets/SWidget.h"

namespace
{
	TUniquePtr<FSlateApplication>& CurrentApplication()
	{
		static TUniquePtr<FSlateApplication> Application;
		return Application;
	}
}

void FSlateApplication::Create()
{
	if (!CurrentApplication())
	{
		CurrentApplication().Reset(new FSlateApplication());
	}
}

void FSlateApplication::Shutdown()
{
	CurrentApplication().Reset();
}

bool FSlateApplication::IsInitialized()
{
	return CurrentApplication().IsValid();
}

FSlateApplication& FSlateApplication::Get()
{
	check(IsInitialized());
	return *CurrentApplication();
}

bool FSlateApplication::SetKeyboardFocus(const TSharedPtr<SWidget>& OptionalWidgetToFocus, EFocusCause ReasonFocusIsChanging)
{
	KeyboardFocusedWidget = OptionalWidgetToFocus;
	return OptionalWidgetToFocus.IsValid();
}
