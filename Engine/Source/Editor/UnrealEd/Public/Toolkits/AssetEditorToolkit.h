#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/MultiBox/MultiBoxExtender.h"

/** The extenders other modules add to an editor's menus or toolbars; the editor applies them when it builds them. */
class UNREALED_API FExtensibilityManager
{
public:
	virtual ~FExtensibilityManager() {}

	DECLARE_DELEGATE_RetVal_TwoParams(TSharedRef<FExtender>, FAssetEditorExtender, const TSharedRef<FUICommandList>, const TArray<UObject*>);

	/** Adds an extender (once; a null one is ignored). */
	void AddExtender(TSharedPtr<FExtender> Extender);
	void RemoveExtender(TSharedPtr<FExtender> Extender);
	/** Every added extender combined into one. */
	TSharedPtr<FExtender> GetAllExtenders();
	/** The added extenders and those the extender delegates make for these commands and objects, combined. */
	TSharedPtr<FExtender> GetAllExtenders(const TSharedRef<FUICommandList>& CommandList, const TArray<UObject*>& ContextSensitiveObjects);
	TArray<FAssetEditorExtender>& GetExtenderDelegates() { return ExtenderDelegates; }

	/** The extenders as added, in order. */
	STANDIN_TEST_HOOK const TArray<TSharedPtr<FExtender>>& GetExtenders() const { return Extenders; }

private:
	TArray<TSharedPtr<FExtender>> Extenders;
	TArray<FAssetEditorExtender> ExtenderDelegates;
};

/** An editor whose menus can be extended. */
class IHasMenuExtensibility
{
public:
	virtual ~IHasMenuExtensibility() {}
	virtual TSharedPtr<FExtensibilityManager> GetMenuExtensibilityManager() = 0;
};

/** An editor whose toolbars can be extended. */
class IHasToolBarExtensibility
{
public:
	virtual ~IHasToolBarExtensibility() {}
	virtual TSharedPtr<FExtensibilityManager> GetToolBarExtensibilityManager() = 0;
};
