#include "Framework/Commands/InputBindingManager.h"

DEFINE_LOG_CATEGORY_STATIC(LogInputBindings, Log, All);

FInputBindingManager& FInputBindingManager::Get()
{
	static FInputBindingManager Manager;
	return Manager;
}

const FInputBindingManager::FContextEntry* FInputBindingManager::FindEntry(const FName InContextName) const
{
	return ContextEntries.FindByPredicate([InContextName](const FContextEntry& Entry) { return Entry.BindingContext->GetContextName() == InContextName; });
}

TSharedPtr<FBindingContext> FInputBindingManager::GetContextByName(const FName InContextName)
{
	const FContextEntry* Entry = FindEntry(InContextName);
	return Entry ? Entry->BindingContext : TSharedPtr<FBindingContext>();
}

void FInputBindingManager::RemoveContextByName(const FName InContextName)
{
	ContextEntries.RemoveAll([InContextName](const FContextEntry& Entry) { return Entry.BindingContext->GetContextName() == InContextName; });
}

bool FInputBindingManager::CreateInputCommand(const TSharedRef<FBindingContext>& InBindingContext, TSharedRef<FUICommandInfo> InCommandInfo)
{
	const FName ContextName = InBindingContext->GetContextName();
	FContextEntry* Entry = const_cast<FContextEntry*>(FindEntry(ContextName));
	if (!Entry)
	{
		FContextEntry& Added = ContextEntries.AddDefaulted_GetRef();
		Added.BindingContext = InBindingContext;
		Entry = &Added;
	}
	const FName CommandName = InCommandInfo->GetCommandName();
	const bool bDuplicate = Entry->Commands.ContainsByPredicate([CommandName](const TSharedPtr<FUICommandInfo>& Command) { return Command->GetCommandName() == CommandName; });
	if (!ensureMsgf(!bDuplicate, TEXT("A command with name %s already exists in context %s"), *CommandName.ToString(), *ContextName.ToString()))
	{
		UE_LOG(LogInputBindings, Error, TEXT("A command with name %s already exists in context %s"), *CommandName.ToString(), *ContextName.ToString());
		return false;
	}
	Entry->Commands.Add(InCommandInfo);
	return true;
}

void FInputBindingManager::RemoveInputCommand(const TSharedRef<FBindingContext>& InBindingContext, TSharedRef<FUICommandInfo> InCommandInfo)
{
	if (FContextEntry* Entry = const_cast<FContextEntry*>(FindEntry(InBindingContext->GetContextName())))
	{
		Entry->Commands.RemoveAll([&InCommandInfo](const TSharedPtr<FUICommandInfo>& Command) { return Command.Get() == &InCommandInfo.Get(); });
	}
}

void FInputBindingManager::GetCommandInfosFromContext(const FName InBindingContext, TArray<TSharedPtr<FUICommandInfo>>& OutCommandInfos) const
{
	OutCommandInfos.Reset();
	if (const FContextEntry* Entry = FindEntry(InBindingContext))
	{
		OutCommandInfos = Entry->Commands;
	}
}

TSharedPtr<FUICommandInfo> FInputBindingManager::FindCommandInContext(const FName InBindingContext, const FName CommandName) const
{
	if (const FContextEntry* Entry = FindEntry(InBindingContext))
	{
		for (const TSharedPtr<FUICommandInfo>& Command : Entry->Commands)
		{
			if (Command->GetCommandName() == CommandName)
			{
				return Command;
			}
		}
	}
	return nullptr;
}

void FInputBindingManager::GetKnownInputContexts(TArray<TSharedPtr<FBindingContext>>& OutInputContexts) const
{
	OutInputContexts.Reset();
	for (const FContextEntry& Entry : ContextEntries)
	{
		OutInputContexts.Add(Entry.BindingContext);
	}
}
