#pragma once

#include "CoreMinimal.h"

class SOverlay;
class SWidget;

/**
 * The camera transform panel laid over the level viewport: a status line and the camera's location and rotation, one
 * cell per axis. Made with placeholder values; whoever shows it later feeds it.
 */
class FNorvoCameraTransformOverlay
{
public:
	/** The panel's root, an overlay holding the whole panel at the top centre of what it covers. */
	static TSharedRef<SOverlay> MakeWidget();

private:
	static TSharedRef<SWidget> MakeStatusLine();
	static TSharedRef<SWidget> MakeRowLabels();
	static TSharedRef<SWidget> MakeAxisValues();
	/** One axis: its label beside its value. */
	static TSharedRef<SWidget> MakeAxisCell(const FText& Label, const FText& Value);
};
