/*
 * Keeps a process-wide list of scene view extensions as weak pointers under a lock, so being
 * registered never keeps an extension alive; gathering pins the living ones, drops those inactive
 * for the given context and orders the rest by priority, highest first.
 */
#include "SceneViewExtension.h"

#include "SceneView.h"

namespace
{
	/** Extensions are made and gathered on the game thread, and may be released on any thread. */
	FCriticalSection GKnownExtensionsLock;

	// A function-local static, so the array is built on first use.
	TArray<TWeakPtr<ISceneViewExtension, ESPMode::ThreadSafe>>& KnownExtensions()
	{
		static TArray<TWeakPtr<ISceneViewExtension, ESPMode::ThreadSafe>> Extensions;
		return Extensions;
	}
}

FSceneViewExtensionBase::~FSceneViewExtensionBase()
{
}

void FSceneViewExtensions::RegisterExtension(const TSharedRef<ISceneViewExtension, ESPMode::ThreadSafe>& RegisterMe)
{
	FScopeLock Lock(&GKnownExtensionsLock);
	TArray<TWeakPtr<ISceneViewExtension, ESPMode::ThreadSafe>>& Extensions = KnownExtensions();
	// Released extensions leave their places to the living.
	Extensions.RemoveAll([](const TWeakPtr<ISceneViewExtension, ESPMode::ThreadSafe>& Known) { return !Known.IsValid(); });
	Extensions.Add(RegisterMe);
}

TArray<TSharedRef<ISceneViewExtension, ESPMode::ThreadSafe>> FSceneViewExtensions::GatherActiveExtensions(const FSceneViewExtensionContext& InContext)
{
	TArray<TSharedRef<ISceneViewExtension, ESPMode::ThreadSafe>> Active;
	{
		FScopeLock Lock(&GKnownExtensionsLock);
		for (const TWeakPtr<ISceneViewExtension, ESPMode::ThreadSafe>& Known : KnownExtensions())
		{
			// Pin fails for an extension whose last strong reference is gone; that one is skipped.
			if (TSharedPtr<ISceneViewExtension, ESPMode::ThreadSafe> Extension = Known.Pin())
			{
				Active.Add(Extension.ToSharedRef());
			}
		}
	}
	// Activity checks run after the lock is released, on strong references that keep each
	// extension alive meanwhile.
	Active.RemoveAll([&InContext](const TSharedRef<ISceneViewExtension, ESPMode::ThreadSafe>& Extension) { return !Extension->IsActiveThisFrame(InContext); });
	// The stable sort keeps registration order among equal priorities: A, B, C registered with
	// priorities 1, 3, 3 come out B, C, A.
	Active.StableSort([](const TSharedRef<ISceneViewExtension, ESPMode::ThreadSafe>& A, const TSharedRef<ISceneViewExtension, ESPMode::ThreadSafe>& B) { return A->GetPriority() > B->GetPriority(); });
	return Active;
}

FSceneViewFamily::FSceneViewFamily(const ConstructionValues& CVS)
	: RenderTarget(CVS.RenderTarget)
	, Scene(CVS.Scene)
	, CurrentWorldTime(CVS.CurrentWorldTime)
	, DeltaWorldTime(CVS.DeltaWorldTime)
	, CurrentRealTime(CVS.CurrentRealTime)
{
}

FSceneViewFamily::~FSceneViewFamily()
{
}
