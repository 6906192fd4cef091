#pragma once

#include "CoreMinimal.h"
#include "Misc/ScopeLock.h"

class FRHICommandListImmediate;
class FSceneView;
class FSceneViewFamily;
class FViewport;
class UWorld;

/** What an extension is asked to be active for: the world (and viewport) a family renders. */
struct ENGINE_API FSceneViewExtensionContext
{
	FSceneViewExtensionContext() = default;
	explicit FSceneViewExtensionContext(UWorld* InWorld) : World(InWorld) {}
	explicit FSceneViewExtensionContext(FViewport* InViewport) : Viewport(InViewport) {}

	UWorld* World = nullptr;
	FViewport* Viewport = nullptr;
};

/**
 * Code outside the renderer that takes part in rendering every view family: it may change a family or view as they
 * are set up, and works before they render. Extensions are made with FSceneViewExtensions::NewExtension and live as
 * long as their owner's shared reference; the engine keeps only a weak one.
 */
class ENGINE_API ISceneViewExtension
{
public:
	virtual ~ISceneViewExtension() {}

	/** Game thread, as a view family is made. */
	virtual void SetupViewFamily(FSceneViewFamily& InViewFamily) = 0;
	/** Game thread, as each view of a family is made. */
	virtual void SetupView(FSceneViewFamily& InViewFamily, FSceneView& InView) = 0;
	/** Game thread, just before the family renders. */
	virtual void BeginRenderViewFamily(FSceneViewFamily& InViewFamily) = 0;
	/** Render thread, at the start of the family's rendering. */
	virtual void PreRenderViewFamily_RenderThread(FRHICommandListImmediate& RHICmdList, FSceneViewFamily& InViewFamily) = 0;
	/** Render thread, at the start of each view's rendering. */
	virtual void PreRenderView_RenderThread(FRHICommandListImmediate& RHICmdList, FSceneView& InView) = 0;
	/** Render thread, after the family rendered. */
	virtual void PostRenderViewFamily_RenderThread(FRHICommandListImmediate& RHICmdList, FSceneViewFamily& InViewFamily) {}
	/** Higher comes first. */
	virtual int32 GetPriority() const { return 0; }
	/** Whether the extension takes part in the family of this context. */
	virtual bool IsActiveThisFrame(const FSceneViewExtensionContext& Context) const { return true; }
};

/** Proof that an extension is made through FSceneViewExtensions::NewExtension, which registers it. */
class FAutoRegister
{
	friend class FSceneViewExtensions;
	FAutoRegister() {}
};

/** The base of extensions: registered by NewExtension, active in every context unless it says otherwise. */
class ENGINE_API FSceneViewExtensionBase : public ISceneViewExtension, public TSharedFromThis<FSceneViewExtensionBase, ESPMode::ThreadSafe>
{
public:
	FSceneViewExtensionBase(const FAutoRegister&) {}
	virtual ~FSceneViewExtensionBase();

	virtual bool IsActiveThisFrame(const FSceneViewExtensionContext& Context) const override { return true; }
};

/** The engine's extensions: weak references to every extension made, in the order made. */
class ENGINE_API FSceneViewExtensions
{
public:
	/** Makes an extension (its constructor gets an FAutoRegister, then Args) and registers it. */
	template <typename ExtensionType, typename... TArgs>
	static TSharedRef<ExtensionType, ESPMode::ThreadSafe> NewExtension(TArgs&&... Args)
	{
		TSharedRef<ExtensionType, ESPMode::ThreadSafe> NewExtension = MakeShareable(new ExtensionType(FAutoRegister(), Forward<TArgs>(Args)...));
		RegisterExtension(NewExtension);
		return NewExtension;
	}

	/** The live extensions active in the context, by priority (higher first), then in the order made. */
	static TArray<TSharedRef<ISceneViewExtension, ESPMode::ThreadSafe>> GatherActiveExtensions(const FSceneViewExtensionContext& InContext);

private:
	static void RegisterExtension(const TSharedRef<ISceneViewExtension, ESPMode::ThreadSafe>& RegisterMe);
};
