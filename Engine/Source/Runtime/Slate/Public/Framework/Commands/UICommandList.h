#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"

class FUICommandInfo;

DECLARE_DELEGATE(FExecuteAction);
DECLARE_DELEGATE_RetVal(bool, FCanExecuteAction);
DECLARE_DELEGATE_RetVal(bool, FIsActionChecked);
DECLARE_DELEGATE_RetVal(bool, FIsActionButtonVisible);

/** Whether an action repeats while its key is held. */
enum class EUIActionRepeatMode
{
	RepeatDisabled,
	RepeatEnabled,
};

/** What a command does, and when it can, is checked or is shown. */
struct FUIAction
{
	FUIAction() = default;
	explicit FUIAction(FExecuteAction InExecuteAction, EUIActionRepeatMode InRepeatMode = EUIActionRepeatMode::RepeatDisabled)
		: ExecuteAction(InExecuteAction)
		, RepeatMode(InRepeatMode)
	{
	}
	FUIAction(FExecuteAction InExecuteAction, FCanExecuteAction InCanExecuteAction, EUIActionRepeatMode InRepeatMode = EUIActionRepeatMode::RepeatDisabled)
		: ExecuteAction(InExecuteAction)
		, CanExecuteAction(InCanExecuteAction)
		, RepeatMode(InRepeatMode)
	{
	}
	FUIAction(FExecuteAction InExecuteAction, FCanExecuteAction InCanExecuteAction, FIsActionChecked InIsCheckedDelegate, EUIActionRepeatMode InRepeatMode = EUIActionRepeatMode::RepeatDisabled)
		: ExecuteAction(InExecuteAction)
		, CanExecuteAction(InCanExecuteAction)
		, GetActionCheckState(InIsCheckedDelegate)
		, RepeatMode(InRepeatMode)
	{
	}
	FUIAction(FExecuteAction InExecuteAction, FCanExecuteAction InCanExecuteAction, FIsActionChecked InIsCheckedDelegate, FIsActionButtonVisible InIsVisibleDelegate, EUIActionRepeatMode InRepeatMode = EUIActionRepeatMode::RepeatDisabled)
		: ExecuteAction(InExecuteAction)
		, CanExecuteAction(InCanExecuteAction)
		, GetActionCheckState(InIsCheckedDelegate)
		, IsActionVisibleDelegate(InIsVisibleDelegate)
		, RepeatMode(InRepeatMode)
	{
	}

	/** True when there is no condition, or the condition says so. */
	bool CanExecute() const { return !CanExecuteAction.IsBound() || CanExecuteAction.Execute(); }
	/** Runs the action when it can; true when it ran. */
	bool Execute() const
	{
		if (ExecuteAction.IsBound() && CanExecute())
		{
			ExecuteAction.Execute();
			return true;
		}
		return false;
	}
	bool IsChecked() const { return GetActionCheckState.IsBound() && GetActionCheckState.Execute(); }
	bool IsVisible() const { return !IsActionVisibleDelegate.IsBound() || IsActionVisibleDelegate.Execute(); }
	bool IsBound() const { return ExecuteAction.IsBound(); }

	FExecuteAction ExecuteAction;
	FCanExecuteAction CanExecuteAction;
	FIsActionChecked GetActionCheckState;
	FIsActionButtonVisible IsActionVisibleDelegate;
	EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled;
};

/** Commands bound to what they do; menus and toolbars built with a list run its actions. */
class SLATE_API FUICommandList : public TSharedFromThis<FUICommandList>
{
public:
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction, EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction, FIsActionChecked IsCheckedDelegate, EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction, FIsActionChecked IsCheckedDelegate, FIsActionButtonVisible IsVisibleDelegate, EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, const FUIAction& InUIAction);
	void UnmapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo);
	/** Adds another list's actions, looked up when this list has none for a command. */
	void Append(const TSharedRef<FUICommandList>& InCommandsToAppend);

	bool IsActionMapped(const TSharedPtr<const FUICommandInfo> Command) const;
	const FUIAction* GetActionForCommand(TSharedPtr<const FUICommandInfo> Command) const;
	/** Runs the command's action when it is mapped and can run; true when it ran. */
	bool ExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;
	bool TryExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const { return ExecuteAction(InUICommandInfo); }
	bool CanExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;
	bool IsChecked(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;
	/** How many commands this list maps itself (appended lists not counted). */
	int32 GetNumMappedActions() const { return Actions.Num(); }

private:
	TArray<TPair<TSharedPtr<const FUICommandInfo>, FUIAction>> Actions;
	TArray<TSharedRef<FUICommandList>> AppendedLists;
};
