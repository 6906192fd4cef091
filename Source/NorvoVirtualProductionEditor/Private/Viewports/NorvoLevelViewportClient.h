#pragma once

#include "CoreMinimal.h"
#include "LevelEditorViewport.h"

/**
 * The client of an output viewport: a game-style picture of the level through the camera it is locked to, drawn
 * every frame also while its tab is hidden, in the play world while playing in the editor.
 */
class NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoLevelViewportClient : public FLevelEditorViewportClient
{
public:
	FNorvoLevelViewportClient();
	~FNorvoLevelViewportClient() override;

	/** Moves the client to the play world (true) or back to the editor world. */
	void SetPIE(bool bPIE);
	UWorld* GetWorld() const override;

	/** The object name of the camera actor the viewport is locked to. */
	FString CameraName;
};
