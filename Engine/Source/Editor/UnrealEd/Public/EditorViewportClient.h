#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "UnrealClient.h"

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

	bool IsRealtime() const { return bIsRealtime; }
	void SetRealtime(bool bInRealtime) { bIsRealtime = bInRealtime; }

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
};
