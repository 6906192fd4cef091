#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UnrealClient.h"
#include "GameViewportClient.generated.h"

class UGameInstance;
struct FWorldContext;

/**
 * What a game's viewport shows and where its input goes: key events reach the player controllers of the session's
 * world. The stand-in has no local players: ControllerId N is the world's N-th player controller, in join order.
 */
UCLASS(Within = Engine, transient, config = Engine)
class ENGINE_API UGameViewportClient : public UObject, public FViewportClient
{
	GENERATED_BODY()

public:
	~UGameViewportClient() override;

	/** Binds the client to the session's context and world. */
	virtual void Init(FWorldContext& WorldContext, UGameInstance* OwningGameInstance, bool bCreateNewAudioDevice = true);

	UWorld* GetWorld() const override { return World; }
	UGameInstance* GetGameInstance() const { return GameInstance; }

	/** Hands the key to the player controller of EventArgs.ControllerId; false when there is none or it did not take it. */
	bool InputKey(const FInputKeyEventArgs& EventArgs) override;
	using FViewportClient::InputKey;
	/** The viewport goes: the client stops using it. */
	void CloseRequested(FViewport* InViewport) override;

	/** Gives the client a viewport of its own, as the game window's widget would. */
	STANDIN_TEST_HOOK void OpenStandInViewport();

	/** The viewport the client draws into and gets its input from; null before it opens and after it closes. */
	FViewport* Viewport = nullptr;

protected:
	UPROPERTY()
	UWorld* World = nullptr;

	UPROPERTY()
	UGameInstance* GameInstance = nullptr;

private:
	TUniquePtr<FViewport> OwnedViewport;
};
