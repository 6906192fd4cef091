/*
 * Holds a flat list of extensions, each with a hook name, a position, an optional command list and
 * one delegate for a menu bar, menu or toolbar builder. The Add functions create the typed
 * extension and return it as a handle for RemoveExtension. Each Apply overload walks the list in
 * insertion order and runs every extension of its own type that matches both hook and position.
 * Menu and toolbar extensions run with their command list pushed onto the builder, so their
 * entries bind to it. Combine merges several extenders into a new one.
 */
#include "Framework/MultiBox/MultiBoxExtender.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"

namespace
{
	// The pointer to member lets one helper fill the delegate field of any extension type.
	template <class TExtension, class TDelegate>
	TSharedRef<const FExtensionBase> AddExtension(TArray<TSharedPtr<const FExtensionBase>>& Extensions, FName Hook, EExtensionHook::Position Position, const TSharedPtr<FUICommandList>& CommandList, TDelegate TExtension::*DelegateMember, const TDelegate& Delegate)
	{
		TSharedRef<TExtension> Extension = MakeShared<TExtension>();
		Extension->Hook = Hook;
		Extension->HookPosition = Position;
		Extension->CommandList = CommandList;
		(*Extension).*DelegateMember = Delegate;
		Extensions.Add(Extension);
		return Extension;
	}
}

TSharedRef<const FExtensionBase> FExtender::AddMenuBarExtension(FName ExtensionHook, EExtensionHook::Position HookPosition, const TSharedPtr<FUICommandList>& CommandList, const FMenuBarExtensionDelegate& MenuBarExtensionDelegate)
{
	return AddExtension(Extensions, ExtensionHook, HookPosition, CommandList, &FMenuBarExtension::MenuBarExtensionDelegate, MenuBarExtensionDelegate);
}

TSharedRef<const FExtensionBase> FExtender::AddMenuExtension(FName ExtensionHook, EExtensionHook::Position HookPosition, const TSharedPtr<FUICommandList>& CommandList, const FMenuExtensionDelegate& MenuExtensionDelegate)
{
	return AddExtension(Extensions, ExtensionHook, HookPosition, CommandList, &FMenuExtension::MenuExtensionDelegate, MenuExtensionDelegate);
}

TSharedRef<const FExtensionBase> FExtender::AddToolBarExtension(FName ExtensionHook, EExtensionHook::Position HookPosition, const TSharedPtr<FUICommandList>& CommandList, const FToolBarExtensionDelegate& ToolBarExtensionDelegate)
{
	return AddExtension(Extensions, ExtensionHook, HookPosition, CommandList, &FToolBarExtension::ToolBarExtensionDelegate, ToolBarExtensionDelegate);
}

void FExtender::RemoveExtension(const TSharedRef<const FExtensionBase>& Extension)
{
	// Matches by address, so it removes every entry pointing at that extension object and does
	// nothing if none does.
	Extensions.RemoveAll([&Extension](const TSharedPtr<const FExtensionBase>& Entry) { return Entry.Get() == &Extension.Get(); });
}

void FExtender::Apply(FName ExtensionHook, EExtensionHook::Position HookPosition, FMenuBarBuilder& MenuBarBuilder) const
{
	for (const TSharedPtr<const FExtensionBase>& Extension : Extensions)
	{
		// The dynamic cast skips extensions made for other builder kinds. Menu bar extensions run
		// with no command list pushed.
		const FMenuBarExtension* Typed = dynamic_cast<const FMenuBarExtension*>(Extension.Get());
		if (Typed && Typed->Hook == ExtensionHook && Typed->HookPosition == HookPosition)
		{
			Typed->MenuBarExtensionDelegate.ExecuteIfBound(MenuBarBuilder);
		}
	}
}

void FExtender::Apply(FName ExtensionHook, EExtensionHook::Position HookPosition, FMenuBuilder& MenuBuilder) const
{
	for (const TSharedPtr<const FExtensionBase>& Extension : Extensions)
	{
		const FMenuExtension* Typed = dynamic_cast<const FMenuExtension*>(Extension.Get());
		if (Typed && Typed->Hook == ExtensionHook && Typed->HookPosition == HookPosition)
		{
			// The extension's entries run through the extension's own commands.
			if (Typed->CommandList.IsValid())
			{
				MenuBuilder.PushCommandList(Typed->CommandList.ToSharedRef());
			}
			Typed->MenuExtensionDelegate.ExecuteIfBound(MenuBuilder);
			if (Typed->CommandList.IsValid())
			{
				// Popping right after the delegate restores the previous list for later extensions
				// and for the builder's own entries.
				MenuBuilder.PopCommandList();
			}
		}
	}
}

void FExtender::Apply(FName ExtensionHook, EExtensionHook::Position HookPosition, FToolBarBuilder& ToolBarBuilder) const
{
	for (const TSharedPtr<const FExtensionBase>& Extension : Extensions)
	{
		const FToolBarExtension* Typed = dynamic_cast<const FToolBarExtension*>(Extension.Get());
		if (Typed && Typed->Hook == ExtensionHook && Typed->HookPosition == HookPosition)
		{
			// The extension's entries run through the extension's own commands.
			if (Typed->CommandList.IsValid())
			{
				// The pushed list makes the stack deeper than one, so the matching pop is never
				// refused.
				ToolBarBuilder.PushCommandList(Typed->CommandList.ToSharedRef());
			}
			Typed->ToolBarExtensionDelegate.ExecuteIfBound(ToolBarBuilder);
			if (Typed->CommandList.IsValid())
			{
				ToolBarBuilder.PopCommandList();
			}
		}
	}
}

TSharedPtr<FExtender> FExtender::Combine(const TArray<TSharedPtr<FExtender>>& Extenders)
{
	// A new extender is returned even for an empty or all-null input.
	TSharedPtr<FExtender> Combined = MakeShared<FExtender>();
	for (const TSharedPtr<FExtender>& Extender : Extenders)
	{
		if (Extender.IsValid())
		{
			// The shared pointers are copied, so the combined extender refers to the same
			// extension objects. Removing one from it leaves the source extenders unchanged.
			Combined->Extensions.Append(Extender->Extensions);
		}
	}
	return Combined;
}
