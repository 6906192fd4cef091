/*
 * Defines the shared null widget, a childless placeholder that slots hold while they are empty.
 */
#include "Widgets/SNullWidget.h"

namespace
{
	class SNullWidgetContent : public SWidget
	{
	public:
		FName GetType() const override { return FName(TEXT("SNullWidget")); }
	};
}

TSharedRef<SWidget> SNullWidget::NullWidget = MakeShared<SNullWidgetContent>();
