#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/InputBindingManager.h"
#include "Framework/Commands/UICommandInfo.h"

/**
 * Used by UI_COMMAND: makes a command whose label is localised under the command's name and whose tool tip under
 * the name followed by "_ToolTip", both in the namespace the calling file gives; its icon is the brush
 * "<Context>.<Command>" of the context's style set.
 */
SLATE_API void MakeUICommand_InternalUseOnly(FBindingContext* This, TSharedPtr<FUICommandInfo>& OutCommand, const TCHAR* InSubNamespace, const TCHAR* InCommandName, const TCHAR* InCommandNameUnderscoreTooltip, const ANSICHAR* DotCommandName, const TCHAR* FriendlyName, const TCHAR* InDescription, const EUserInterfaceActionType CommandType, const FInputChord& InDefaultChord, const FInputChord& InAlternateDefaultChord = FInputChord());

#define UI_COMMAND(CommandId, FriendlyName, InDescription, CommandType, InDefaultChord, ...) \
	MakeUICommand_InternalUseOnly(this, CommandId, TEXT(LOCTEXT_NAMESPACE), TEXT(#CommandId), TEXT(#CommandId) TEXT("_ToolTip"), "." #CommandId, TEXT(FriendlyName), TEXT(InDescription), CommandType, InDefaultChord, ##__VA_ARGS__)

/**
 * A set of commands with one instance per process. The input binding manager holds the instance once its first
 * command is made; the set itself keeps only a weak reference, so unregistering releases it. The instance reference
 * is exported so that every library of the process shares it.
 */
template <typename CommandContextType>
class SLATE_API TCommands : public FBindingContext
{
public:
	/** Makes the instance, unless one exists; a context of this name that is registered already is adopted as it is. */
	static void Register()
	{
		if (Instance.IsValid())
		{
			return;
		}
		TSharedRef<CommandContextType> NewInstance = MakeShareable(new CommandContextType());
		TSharedPtr<FBindingContext> ExistingBindingContext = FInputBindingManager::Get().GetContextByName(NewInstance->GetContextName());
		if (ExistingBindingContext.IsValid())
		{
			// Another module made this set first: sharing it keeps one command object per command.
			Instance = StaticCastSharedPtr<CommandContextType>(ExistingBindingContext);
		}
		else
		{
			Instance = NewInstance;
			NewInstance->RegisterCommands();
			CommandsChanged.Broadcast();
		}
	}

	static bool IsRegistered() { return Instance.IsValid(); }

	/** The registered instance; only between Register and Unregister. */
	static const CommandContextType& Get()
	{
		TSharedPtr<CommandContextType> Pinned = Instance.Pin();
		checkf(Pinned.IsValid(), TEXT("Commands used before they were registered"));
		return *Pinned;
	}

	/** Removes the context from the binding manager and releases the instance. */
	static void Unregister()
	{
		if (!Instance.IsValid())
		{
			return;
		}
		TSharedPtr<CommandContextType> InstancePtr = Instance.Pin();
		Instance.Reset();
		FInputBindingManager::Get().RemoveContextByName(InstancePtr->GetContextName());
		CommandsChanged.Broadcast();
		ensureMsgf(InstancePtr.IsUnique(), TEXT("The commands of %s are still referenced after unregistering"), *InstancePtr->GetContextName().ToString());
	}

	virtual void RegisterCommands() = 0;

protected:
	TCommands(const FName InContextName, const FText& InContextDesc, const FName InContextParent, const FName InStyleSetName)
		: FBindingContext(InContextName, InContextDesc, InContextParent, InStyleSetName)
	{
	}

	static TWeakPtr<CommandContextType> Instance;
};

template <typename CommandContextType>
TWeakPtr<CommandContextType> TCommands<CommandContextType>::Instance;
