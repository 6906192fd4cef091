/*
 * Resolves what each menu or toolbar block shows and does. Text and icons come from the block's
 * override attribute when one is set, otherwise from its command, otherwise they are empty.
 * Enabling and choosing go through the command list when the block has a command, and through its
 * direct FUIAction when it does not. Choose reports whether the action ran and whether the owning
 * box closes after it. FMultiBox holds the built sections of blocks and finds sections by
 * extension hook or heading.
 */
#include "Framework/MultiBox/MultiBox.h"

const FMultiBoxCustomization FMultiBoxCustomization::None(NAME_None);

FText FMultiBlock::GetLabel() const
{
	if (LabelOverride.IsSet())
	{
		return LabelOverride.Get();
	}
	return Action.IsValid() ? Action->GetLabel() : FText::GetEmpty();
}

FText FMultiBlock::GetToolTip() const
{
	if (ToolTipOverride.IsSet())
	{
		return ToolTipOverride.Get();
	}
	return Action.IsValid() ? Action->GetDescription() : FText::GetEmpty();
}

FSlateIcon FMultiBlock::GetIcon() const
{
	// The override is used only if the attribute is set and the icon it yields is itself set;
	// otherwise the command's icon is used.
	if (IconOverride.IsSet() && IconOverride.Get().IsSet())
	{
		return IconOverride.Get();
	}
	return Action.IsValid() ? Action->GetIcon() : FSlateIcon();
}

EUserInterfaceActionType FMultiBlock::GetUserInterfaceActionType() const
{
	return Action.IsValid() ? Action->GetUserInterfaceType() : UserInterfaceActionType;
}

bool FMultiBlock::IsEnabled() const
{
	if (Action.IsValid())
	{
		// A command block without a command list is disabled.
		return ActionList.IsValid() && ActionList->CanExecuteAction(Action.ToSharedRef());
	}
	return DirectActions.CanExecute();
}

FMultiBlockChoice FMultiBlock::Choose() const
{
	FMultiBlockChoice Choice;
	// Separators and headings return the default-constructed choice without running anything.
	if (Type == EMultiBlockType::Separator || Type == EMultiBlockType::Heading)
	{
		return Choice;
	}
	if (Action.IsValid())
	{
		Choice.bExecuted = ActionList.IsValid() && ActionList->ExecuteAction(Action.ToSharedRef());
	}
	else
	{
		Choice.bExecuted = DirectActions.Execute();
	}
	TSharedPtr<const FMultiBox> Owner = OwnerMultiBox.Pin();
	// The owner is held weakly and may be gone; the box closes only when an action actually ran
	// and the box is configured to close after a selection.
	Choice.bMenuDismissed = Choice.bExecuted && Owner.IsValid() && Owner->ShouldCloseWindowAfterMenuSelection();
	return Choice;
}

TSharedPtr<SWidget> FMultiBlock::OpenMenu() const
{
	// Only combo buttons with a bound generator produce menu content.
	if (Type != EMultiBlockType::ToolBarComboButton || !MenuContentGenerator.IsBound())
	{
		return nullptr;
	}
	return MenuContentGenerator.Execute();
}

TSharedRef<FMultiBox> FMultiBox::Create(const EMultiBoxType InType, FMultiBoxCustomization InCustomization, const bool bInShouldCloseWindowAfterMenuSelection)
{
	return MakeShareable(new FMultiBox(InType, InCustomization.GetCustomizationName(), bInShouldCloseWindowAfterMenuSelection));
}

FMultiBox::FMultiBox(EMultiBoxType InType, FName InCustomizationName, bool bInShouldCloseWindowAfterMenuSelection)
	: Type(InType)
	, CustomizationName(InCustomizationName)
	, bShouldCloseWindowAfterMenuSelection(bInShouldCloseWindowAfterMenuSelection)
{
}

TArray<TSharedRef<FMultiBlock>> FMultiBox::GetBlocks() const
{
	TArray<TSharedRef<FMultiBlock>> Blocks;
	for (const FMultiBoxSection& Section : Sections)
	{
		Blocks.Append(Section.Blocks);
	}
	return Blocks;
}

int32 FMultiBox::FindSectionByHook(FName InExtensionHook) const
{
	// Returns the first matching section, or INDEX_NONE.
	return Sections.IndexOfByPredicate([InExtensionHook](const FMultiBoxSection& Section) { return Section.ExtensionHook == InExtensionHook; });
}

int32 FMultiBox::FindSectionByHeading(const FString& InHeading) const
{
	// Compares the heading's string form case-sensitively with the given text.
	return Sections.IndexOfByPredicate([&InHeading](const FMultiBoxSection& Section) { return Section.Heading.ToString().Equals(InHeading, ESearchCase::CaseSensitive); });
}
