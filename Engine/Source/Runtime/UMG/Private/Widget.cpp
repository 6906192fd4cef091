#include "Components/Widget.h"

TSharedRef<SWidget> UWidget::TakeWidget()
{
	if (!MyWidget.IsValid())
	{
		MyWidget = RebuildWidget();
	}
	return MyWidget.ToSharedRef();
}

TSharedRef<SWidget> UWidget::RebuildWidget()
{
	return MakeShared<SCompoundWidget>();
}
