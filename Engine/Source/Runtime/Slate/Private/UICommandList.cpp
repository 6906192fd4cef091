/*
 * Binds commands to actions and answers questions about them. Every MapAction overload builds an
 * FUIAction and passes it to the FUIAction overload, which keeps one entry per command in Actions.
 * A lookup searches this list's own entries first, then each appended list in append order,
 * recursively. Execute, CanExecute and IsChecked queries report false for an unmapped command.
 */
#include "Framework/Commands/UICommandList.h"

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo, FUIAction(ExecuteAction, RepeatMode));
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction, EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo, FUIAction(ExecuteAction, CanExecuteAction, RepeatMode));
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction, FIsActionChecked IsCheckedDelegate, EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo, FUIAction(ExecuteAction, CanExecuteAction, IsCheckedDelegate, RepeatMode));
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction, FIsActionChecked IsCheckedDelegate, FIsActionButtonVisible IsVisibleDelegate, EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo, FUIAction(ExecuteAction, CanExecuteAction, IsCheckedDelegate, IsVisibleDelegate, RepeatMode));
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, const FUIAction& InUIAction)
{
	// A null command is ignored, so no entry ever has a null key.
	if (!InUICommandInfo.IsValid())
	{
		return;
	}
	for (TPair<TSharedPtr<const FUICommandInfo>, FUIAction>& Entry : Actions)
	{
		// Keys compare by pointer, so two command objects with the same name are separate keys.
		if (Entry.Key == InUICommandInfo)
		{
			// Remapping replaces the action in place, keeping the entry's position.
			Entry.Value = InUIAction;
			return;
		}
	}
	Actions.Emplace(InUICommandInfo, InUIAction);
}

void FUICommandList::UnmapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo)
{
	// Removes only this list's own entry; a mapping in an appended list stays reachable.
	Actions.RemoveAll([&InUICommandInfo](const TPair<TSharedPtr<const FUICommandInfo>, FUIAction>& Entry) { return Entry.Key == InUICommandInfo; });
}

void FUICommandList::Append(const TSharedRef<FUICommandList>& InCommandsToAppend)
{
	// Appending a list to itself is refused, since GetActionForCommand would then recurse without
	// end.
	if (&InCommandsToAppend.Get() != this)
	{
		// AddUnique compares the references, so appending the same list twice keeps one copy.
		AppendedLists.AddUnique(InCommandsToAppend);
	}
}

bool FUICommandList::IsActionMapped(const TSharedPtr<const FUICommandInfo> Command) const
{
	return GetActionForCommand(Command) != nullptr;
}

const FUIAction* FUICommandList::GetActionForCommand(TSharedPtr<const FUICommandInfo> Command) const
{
	// The first match wins: an own mapping hides any mapping of the same command in appended
	// lists.
	for (const TPair<TSharedPtr<const FUICommandInfo>, FUIAction>& Entry : Actions)
	{
		if (Entry.Key == Command)
		{
			return &Entry.Value;
		}
	}
	for (const TSharedRef<FUICommandList>& Appended : AppendedLists)
	{
		if (const FUIAction* Action = Appended->GetActionForCommand(Command))
		{
			return Action;
		}
	}
	return nullptr;
}

bool FUICommandList::ExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
{
	const FUIAction* Action = GetActionForCommand(InUICommandInfo);
	// Short-circuits on an unmapped command; Execute also returns false when the action is unbound
	// or its condition fails.
	return Action && Action->Execute();
}

bool FUICommandList::CanExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
{
	const FUIAction* Action = GetActionForCommand(InUICommandInfo);
	return Action && Action->CanExecute();
}

bool FUICommandList::IsChecked(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
{
	const FUIAction* Action = GetActionForCommand(InUICommandInfo);
	return Action && Action->IsChecked();
}
