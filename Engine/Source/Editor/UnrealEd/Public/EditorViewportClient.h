#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "UnrealClient.h"

class SEditorViewport;
class UWorld;

/**
 * A viewport of the editor: where its camera is and how it looks. The stand-in draws nothing. The client of the
 * viewport that shows it (Viewport, set by the widget that makes the viewport).
 */
class UNREALED_API FEditorViewportClient : public FViewportClient
{
public:
	explicit FEditorViewportClient(ELevelViewportType InViewportType = LVT_Perspective);
	virtual ~FEditorViewportClient() = default;
	FEditorViewportClient(const FEditorViewportClient&) = delete;
	FEditorViewportClient& operator=(const FEditorViewportClient&) = delete;

	const FVector& GetViewLocation() const { return ViewLocation; }
	const FRotator& GetViewRotation() const { return ViewRotation; }
	void SetViewLocation(const FVector& NewLocation) { ViewLocation = NewLocation; }
	void SetViewRotation(const FRotator& NewRotation) { ViewRotation = NewRotation; }
	void SetViewLocationForOrbiting(const FVector& LookAtPoint, float DistanceToCamera = 256.f);

	ELevelViewportType GetViewportType() const { return ViewportType; }
	void SetViewportType(ELevelViewportType InViewportType) { ViewportType = InViewportType; }
	bool IsPerspective() const { return ViewportType == LVT_Perspective; }
	bool IsOrtho() const { return !IsPerspective(); }

	/** Realtime: the viewport redraws every frame. An override, while any is set, decides instead of the setting. */
	bool IsRealtime() const { return RealtimeOverrides.Num() ? RealtimeOverrides.Last().Key : bIsRealtime; }
	void SetRealtime(bool bInRealtime) { bIsRealtime = bInRealtime; }
	void AddRealtimeOverride(bool bShouldBeRealtime, FText SystemDisplayName) { RealtimeOverrides.Emplace(bShouldBeRealtime, SystemDisplayName.ToString()); }
	bool HasRealtimeOverride(FText SystemDisplayName) const;
	bool RemoveRealtimeOverride(FText SystemDisplayName, bool bCheckMissingOverride = true);
	void ClearRealtimeOverrides() { RealtimeOverrides.Empty(); }
	int32 GetNumRealtimeOverrides() const { return RealtimeOverrides.Num(); }

	void SetViewMode(EViewModeIndex InViewModeIndex) { ViewModeIndex = InViewModeIndex; }
	EViewModeIndex GetViewMode() const { return ViewModeIndex; }
	/** Game view: the viewport shows what the game shows, without editor decorations. */
	void SetGameView(bool bGameViewEnable) { bInGameView = bGameViewEnable; }
	bool IsInGameView() const { return bInGameView; }
	void SetPreviewScreenPercentage(int32 PreviewScreenPercentage) { ScreenPercentage = PreviewScreenPercentage; }
	int32 GetPreviewScreenPercentage() const { return ScreenPercentage; }

	/** The widget that shows this client, once one does. */
	TSharedPtr<SEditorViewport> GetEditorViewportWidget() const { return EditorViewportWidget.Pin(); }
	TWeakPtr<SEditorViewport> EditorViewportWidget;

	/** Whether the viewport is visible (a hidden tab's viewport is not drawn unless this says it is). */
	DECLARE_DELEGATE_RetVal(bool, FViewportStateGetter);
	FViewportStateGetter VisibilityDelegate;
	FViewportStateGetter ImmersiveDelegate;
	bool IsVisible() const { return VisibilityDelegate.IsBound() ? VisibilityDelegate.Execute() : true; }

	/** The world the viewport shows: the play world during a session, else the editor's. */
	UWorld* GetWorld() const override;

	float ViewFOV = 90.f;
	/** The viewport this client draws into; null until a widget made one for it. */
	FViewport* Viewport = nullptr;

private:
	FVector ViewLocation = FVector(0.f, 0.f, 0.f);
	FRotator ViewRotation = FRotator(0.f, 0.f, 0.f);
	ELevelViewportType ViewportType;
	bool bIsRealtime = false;
	bool bInGameView = false;
	EViewModeIndex ViewModeIndex = VMI_Lit;
	int32 ScreenPercentage = 100;
	TArray<TPair<bool, FString>> RealtimeOverrides;
};
