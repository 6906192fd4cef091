#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandList.h"
#include "Templates/SharedPointer.h"

class FMenuBarBuilder;
class FMenuBuilder;
class FToolBarBuilder;

/** Where an extension goes relative to its hook. */
namespace EExtensionHook
{
	enum Position
	{
		/** In front of the hook. */
		Before,
		/** After the hook. */
		After,
		/** Before everything else of the hook's section. */
		First,
	};
}

DECLARE_DELEGATE_OneParam(FMenuBarExtensionDelegate, FMenuBarBuilder&);
DECLARE_DELEGATE_OneParam(FMenuExtensionDelegate, FMenuBuilder&);
DECLARE_DELEGATE_OneParam(FToolBarExtensionDelegate, FToolBarBuilder&);

/** One extension of a menu bar, menu or toolbar: where it goes, with which commands, and what fills it. */
class SLATE_API FExtensionBase
{
public:
	virtual ~FExtensionBase() {}

	FName Hook;
	EExtensionHook::Position HookPosition = EExtensionHook::Before;
	TSharedPtr<FUICommandList> CommandList;
};

class SLATE_API FMenuBarExtension : public FExtensionBase
{
public:
	FMenuBarExtensionDelegate MenuBarExtensionDelegate;
};

class SLATE_API FMenuExtension : public FExtensionBase
{
public:
	FMenuExtensionDelegate MenuExtensionDelegate;
};

class SLATE_API FToolBarExtension : public FExtensionBase
{
public:
	FToolBarExtensionDelegate ToolBarExtensionDelegate;
};

/**
 * A set of extensions that a menu or toolbar applies at its hooks when it is built (see FMultiBoxBuilder). The
 * extensions are kept as given (GetExtensions); Apply runs those of a hook with the builder, each with its command
 * list pushed onto the builder while it runs.
 */
class SLATE_API FExtender : public TSharedFromThis<FExtender>
{
public:
	TSharedRef<const FExtensionBase> AddMenuBarExtension(FName ExtensionHook, EExtensionHook::Position HookPosition, const TSharedPtr<FUICommandList>& CommandList, const FMenuBarExtensionDelegate& MenuBarExtensionDelegate);
	TSharedRef<const FExtensionBase> AddMenuExtension(FName ExtensionHook, EExtensionHook::Position HookPosition, const TSharedPtr<FUICommandList>& CommandList, const FMenuExtensionDelegate& MenuExtensionDelegate);
	TSharedRef<const FExtensionBase> AddToolBarExtension(FName ExtensionHook, EExtensionHook::Position HookPosition, const TSharedPtr<FUICommandList>& CommandList, const FToolBarExtensionDelegate& ToolBarExtensionDelegate);
	void RemoveExtension(const TSharedRef<const FExtensionBase>& Extension);

	/** Runs the extensions of this hook and position with the builder, in the order they were added. */
	void Apply(FName ExtensionHook, EExtensionHook::Position HookPosition, FMenuBarBuilder& MenuBarBuilder) const;
	void Apply(FName ExtensionHook, EExtensionHook::Position HookPosition, FMenuBuilder& MenuBuilder) const;
	void Apply(FName ExtensionHook, EExtensionHook::Position HookPosition, FToolBarBuilder& ToolBarBuilder) const;

	/** One extender holding the extensions of all the given ones, in order. */
	static TSharedPtr<FExtender> Combine(const TArray<TSharedPtr<FExtender>>& Extenders);

	/** Every extension, in the order it was added. */
	const TArray<TSharedPtr<const FExtensionBase>>& GetExtensions() const { return Extensions; }

private:
	TArray<TSharedPtr<const FExtensionBase>> Extensions;
};
