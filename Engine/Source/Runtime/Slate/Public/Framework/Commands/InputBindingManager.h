#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandInfo.h"

/**
 * The process-wide list of binding contexts and their commands. A context joins with its first command and stays
 * until it is removed by name; the manager's reference keeps a commands set alive while it is registered.
 */
class SLATE_API FInputBindingManager
{
public:
	static FInputBindingManager& Get();

	/** The registered context of that name, or null. */
	TSharedPtr<FBindingContext> GetContextByName(const FName InContextName);
	/** Forgets the context and every command in it. */
	void RemoveContextByName(const FName InContextName);
	/** Adds a command to its context, registering the context first when it is new; false for a duplicate name. */
	bool CreateInputCommand(const TSharedRef<FBindingContext>& InBindingContext, TSharedRef<FUICommandInfo> InCommandInfo);
	void RemoveInputCommand(const TSharedRef<FBindingContext>& InBindingContext, TSharedRef<FUICommandInfo> InCommandInfo);

	/** The context's commands in the order they were made. */
	void GetCommandInfosFromContext(const FName InBindingContext, TArray<TSharedPtr<FUICommandInfo>>& OutCommandInfos) const;
	TSharedPtr<FUICommandInfo> FindCommandInContext(const FName InBindingContext, const FName CommandName) const;
	void GetKnownInputContexts(TArray<TSharedPtr<FBindingContext>>& OutInputContexts) const;

private:
	FInputBindingManager() = default;

	struct FContextEntry
	{
		TSharedPtr<FBindingContext> BindingContext;
		TArray<TSharedPtr<FUICommandInfo>> Commands;
	};

	const FContextEntry* FindEntry(const FName InContextName) const;

	TArray<FContextEntry> ContextEntries;
};
