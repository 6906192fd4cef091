#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

class FTabManager;
class SLevelViewport;

/** The level editor's window, as others see it: its tab manager and its active viewport. */
class ILevelEditor : public SCompoundWidget
{
public:
	/** The tab manager of the window's tabs. */
	virtual TSharedPtr<FTabManager> GetTabManager() const = 0;
	/** The viewport the user last worked in; null while there is none. */
	virtual TSharedPtr<SLevelViewport> GetActiveViewport() = 0;
};
