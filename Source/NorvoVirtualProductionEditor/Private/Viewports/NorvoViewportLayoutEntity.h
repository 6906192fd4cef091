#pragma once

#include "CoreMinimal.h"
#include "LevelViewportLayout.h"

class FNorvoLevelViewportClient;
class SNorvoLevelViewport;

/** A pane of the "Norvo Fill Output" type: its picture is what the Fill (or Default) video output sends. */
class NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoViewportLayoutEntity : public ILevelViewportLayoutEntity
{
public:
	explicit FNorvoViewportLayoutEntity(const FAssetEditorViewportConstructionArgs& Args);
	~FNorvoViewportLayoutEntity() override;

	TSharedRef<SWidget> AsWidget() const override;
	void SetKeyboardFocus() override;
	void OnLayoutDestroyed() override;
	void SaveConfig(const FString& ConfigSection) override;
	FName GetType() const override;
	void TakeHighResScreenShot() const override {}
	TSharedPtr<SLevelViewport> AsLevelViewport() const override;
	FLevelEditorViewportClient& GetLevelViewportClient() const override;
	bool IsPlayInEditorViewportActive() const override;
	void RegisterGameViewportIfPIE() override;
	virtual bool IsKeyOutput() const { return false; }

	FNorvoLevelViewportClient* GetNorvoViewportClient() const;
	TSharedRef<SNorvoLevelViewport> GetWidget() const { return Widget; }

protected:
	TSharedRef<SNorvoLevelViewport> Widget;

private:
	/** Leaves the subsystem's open outputs, unless another pane has taken this one's key since. */
	void Unregister();
};

/** A pane of the "Norvo Key Output" type. */
class NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoKeyOutputLayoutEntity : public FNorvoViewportLayoutEntity
{
public:
	using FNorvoViewportLayoutEntity::FNorvoViewportLayoutEntity;
	FName GetType() const override;
	bool IsKeyOutput() const override { return true; }
};
