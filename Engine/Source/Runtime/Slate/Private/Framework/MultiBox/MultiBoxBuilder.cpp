/*
 * Fills an FMultiBox one block at a time, and menu and toolbar builders differ only in block types
 * and extra settings. Command lists and extenders are kept on stacks whose bottom entries come
 * from the constructor and are never popped. Sections open lazily: BeginSectionAtHook only records
 * a pending hook and heading, and AddBlock creates the section when its first block arrives. Each
 * add wraps itself in Before and After hook calls, so extensions on the top extender can insert
 * blocks around it; section starts also fire First. MakeWidget turns the finished box into a
 * widget.
 */
#include "Framework/MultiBox/MultiBoxBuilder.h"

FMultiBoxBuilder::FMultiBoxBuilder(const EMultiBoxType InType, FMultiBoxCustomization InCustomization, const bool bInShouldCloseWindowAfterMenuSelection, const TSharedPtr<const FUICommandList>& InCommandList, TSharedPtr<FExtender> InExtender, FName InTutorialHighlightName, FName InMenuName)
	: MultiBox(FMultiBox::Create(InType, InCustomization, bInShouldCloseWindowAfterMenuSelection))
	, TutorialHighlightName(InTutorialHighlightName)
{
	MultiBox->MenuName = InMenuName;
	// Either pointer may be null; they still become the bottom entries that the pop functions
	// refuse to remove.
	CommandListStack.Push(InCommandList);
	ExtenderStack.Push(InExtender);
}

void FMultiBoxBuilder::PushCommandList(const TSharedRef<const FUICommandList> CommandList)
{
	CommandListStack.Push(CommandList);
}

void FMultiBoxBuilder::PopCommandList()
{
	// The builder's own list stays: only lists pushed after it are popped.
	if (ensure(CommandListStack.Num() > 1))
	{
		CommandListStack.Pop();
	}
}

TSharedPtr<const FUICommandList> FMultiBoxBuilder::GetTopCommandList() const
{
	// The base entry is never popped, so after construction this returns the top of a non-empty
	// stack.
	return CommandListStack.Num() > 0 ? CommandListStack.Last() : TSharedPtr<const FUICommandList>();
}

void FMultiBoxBuilder::PushExtender(TSharedRef<FExtender> InExtender)
{
	ExtenderStack.Push(InExtender);
}

void FMultiBoxBuilder::PopExtender()
{
	// As with command lists, only extenders pushed after the builder's own are popped.
	if (ensure(ExtenderStack.Num() > 1))
	{
		ExtenderStack.Pop();
	}
}

TSharedRef<SWidget> FMultiBoxBuilder::MakeWidget(FMultiBox::FOnMakeMultiBoxBuilderOverride* InMakeMultiBoxBuilderOverride, uint32 MaxHeight)
{
	if (InMakeMultiBoxBuilderOverride && InMakeMultiBoxBuilderOverride->IsBound())
	{
		// The override runs against the box before the widget is built, so its edits show in the
		// widget.
		InMakeMultiBoxBuilderOverride->Execute(MultiBox);
	}
	return MakeShared<SMultiBoxWidget>(MultiBox, (float)MaxHeight);
}

void FMultiBoxBuilder::BeginSectionAtHook(FName InExtensionHook, const FText& InHeadingText)
{
	// This runs before the pending state changes, so blocks an extension adds here join the
	// previously open section or a new untitled one.
	ApplyHook(InExtensionHook, EExtensionHook::Before);
	// The section shows only once something is added to it, as an empty section has nothing to show.
	bSectionNeedsToBeApplied = true;
	CurrentSectionExtensionHook = InExtensionHook;
	CurrentSectionHeadingText = InHeadingText;
	// Clearing the index makes AddBlock open a fresh section even if the pending flag were
	// cleared.
	OpenSectionIndex = INDEX_NONE;
	// This runs after the pending state is set, so the first block an extension adds here opens
	// this section with its hook and heading.
	ApplyHook(InExtensionHook, EExtensionHook::First);
}

void FMultiBoxBuilder::EndSectionAtHook()
{
	// The hook is saved before the state is cleared so the After call still knows it.
	const FName SectionExtensionHook = CurrentSectionExtensionHook;
	bSectionNeedsToBeApplied = false;
	CurrentSectionExtensionHook = NAME_None;
	CurrentSectionHeadingText = FText::GetEmpty();
	OpenSectionIndex = INDEX_NONE;
	// With no open section and nothing pending, blocks added by After extensions start a new
	// untitled section instead of joining the ended one.
	ApplyHook(SectionExtensionHook, EExtensionHook::After);
}

void FMultiBoxBuilder::AddBlock(const TSharedRef<FMultiBlock>& Block)
{
	// Example: after BeginSection("Edit"), the first block creates section N tagged Edit and
	// clears the pending flag, and the second reuses index N. Blocks added outside any section
	// share one untitled section until the next Begin or End.
	if (bSectionNeedsToBeApplied || OpenSectionIndex == INDEX_NONE)
	{
		FMultiBoxSection& Section = MultiBox->Sections.AddDefaulted_GetRef();
		if (bSectionNeedsToBeApplied)
		{
			Section.ExtensionHook = CurrentSectionExtensionHook;
			Section.Heading = CurrentSectionHeadingText;
			bSectionNeedsToBeApplied = false;
		}
		OpenSectionIndex = MultiBox->Sections.Num() - 1;
	}
	// Choose reads this owner to decide whether the menu closes.
	Block->OwnerMultiBox = MultiBox;
	MultiBox->Sections[OpenSectionIndex].Blocks.Add(Block);
}

TSharedRef<FMultiBlock> FMultiBoxBuilder::MakeCommandBlock(EMultiBlockType Type, const TSharedPtr<const FUICommandInfo>& InCommand, FName InExtensionHook) const
{
	TSharedRef<FMultiBlock> Block = MakeShared<FMultiBlock>(Type, InExtensionHook);
	Block->Action = InCommand;
	// The command list is captured when the block is made, so entries an extension adds while its
	// own list is pushed keep that list.
	Block->ActionList = GetTopCommandList();
	return Block;
}

TSharedRef<FMultiBlock> FMultiBoxBuilder::MakeActionBlock(EMultiBlockType Type, const FUIAction& InAction, FName InExtensionHook, const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const TAttribute<FSlateIcon>& InIcon, const EUserInterfaceActionType UserInterfaceActionType, FName InTutorialHighlightName) const
{
	// An action block has no command, so its label, tooltip and icon come only from these
	// overrides.
	TSharedRef<FMultiBlock> Block = MakeShared<FMultiBlock>(Type, InExtensionHook);
	Block->DirectActions = InAction;
	Block->LabelOverride = InLabel;
	Block->ToolTipOverride = InToolTip;
	Block->IconOverride = InIcon;
	Block->UserInterfaceActionType = UserInterfaceActionType;
	Block->TutorialHighlightName = InTutorialHighlightName;
	return Block;
}

namespace MultiBoxBuilderPrivate
{
	/** Runs a hook's extensions from the extender on top of the stack, with the builder as its concrete type. */
	template <typename BuilderType>
	void ApplyTopExtender(const TArray<TSharedPtr<FExtender>>& ExtenderStack, FName InExtensionHook, EExtensionHook::Position HookPosition, BuilderType& Builder)
	{
		// Only the top extender is consulted, and entries without a hook never trigger extensions.
		const TSharedPtr<FExtender> Extender = ExtenderStack.Num() > 0 ? ExtenderStack.Last() : TSharedPtr<FExtender>();
		if (InExtensionHook != NAME_None && Extender.IsValid())
		{
			Extender->Apply(InExtensionHook, HookPosition, Builder);
		}
	}
}

// Menus

FMenuBuilder::FMenuBuilder(const bool bInShouldCloseWindowAfterMenuSelection, TSharedPtr<const FUICommandList> InCommandList, TSharedPtr<FExtender> InExtender, const bool bInCloseSelfOnly, const ISlateStyle* InStyleSet, bool bInSearchable, FName InMenuName)
	: FMultiBoxBuilder(EMultiBoxType::Menu, FMultiBoxCustomization::None, bInShouldCloseWindowAfterMenuSelection, InCommandList, InExtender, NAME_None, InMenuName)
{
	// These settings exist only on menus.
	MultiBox->bCloseSelfOnly = bInCloseSelfOnly;
	MultiBox->StyleSet = InStyleSet;
	MultiBox->bSearchable = bInSearchable;
}

void FMenuBuilder::ApplyHook(FName InExtensionHook, EExtensionHook::Position HookPosition)
{
	MultiBoxBuilderPrivate::ApplyTopExtender(ExtenderStack, InExtensionHook, HookPosition, *this);
}

void FMenuBuilder::BeginSection(FName InExtensionHook, const TAttribute<FText>& InHeadingText)
{
	// The heading attribute is read once here, and an unbound one gives an empty heading.
	BeginSectionAtHook(InExtensionHook, InHeadingText.Get(FText::GetEmpty()));
}

void FMenuBuilder::EndSection()
{
	EndSectionAtHook();
}

void FMenuBuilder::AddMenuEntry(const TSharedPtr<const FUICommandInfo> InCommand, FName InExtensionHook, const TAttribute<FText>& InLabelOverride, const TAttribute<FText>& InToolTipOverride, const FSlateIcon& InIconOverride, FName InTutorialHighlightName)
{
	ApplyHook(InExtensionHook, EExtensionHook::Before);
	// Without a command the ensure fires and no block is added, but both hooks still run.
	if (ensureMsgf(InCommand.IsValid(), TEXT("A menu entry needs a command")))
	{
		TSharedRef<FMultiBlock> Block = MakeCommandBlock(EMultiBlockType::MenuEntry, InCommand, InExtensionHook);
		Block->LabelOverride = InLabelOverride;
		Block->ToolTipOverride = InToolTipOverride;
		// An unset icon is left out so that GetIcon falls back to the command's icon.
		if (InIconOverride.IsSet())
		{
			Block->IconOverride = InIconOverride;
		}
		Block->TutorialHighlightName = InTutorialHighlightName;
		AddBlock(Block);
	}
	ApplyHook(InExtensionHook, EExtensionHook::After);
}

void FMenuBuilder::AddMenuEntry(const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const FSlateIcon& InIcon, const FUIAction& UIAction, FName InExtensionHook, const EUserInterfaceActionType UserInterfaceActionType, FName InTutorialHighlightName)
{
	ApplyHook(InExtensionHook, EExtensionHook::Before);
	AddBlock(MakeActionBlock(EMultiBlockType::MenuEntry, UIAction, InExtensionHook, InLabel, InToolTip, InIcon, UserInterfaceActionType, InTutorialHighlightName));
	ApplyHook(InExtensionHook, EExtensionHook::After);
}

void FMenuBuilder::AddMenuSeparator(FName InExtensionHook)
{
	ApplyHook(InExtensionHook, EExtensionHook::Before);
	AddBlock(MakeShared<FMultiBlock>(EMultiBlockType::Separator, InExtensionHook));
	ApplyHook(InExtensionHook, EExtensionHook::After);
}

// Toolbars

FToolBarBuilder::FToolBarBuilder(TSharedPtr<const FUICommandList> InCommandList, FMultiBoxCustomization InCustomization, TSharedPtr<FExtender> InExtender, const bool InForceSmallIcons)
	: FMultiBoxBuilder(EMultiBoxType::ToolBar, InCustomization, false, InCommandList, InExtender)
{
}

void FToolBarBuilder::ApplyHook(FName InExtensionHook, EExtensionHook::Position HookPosition)
{
	MultiBoxBuilderPrivate::ApplyTopExtender(ExtenderStack, InExtensionHook, HookPosition, *this);
}

void FToolBarBuilder::BeginSection(FName InExtensionHook)
{
	// Toolbar sections carry no heading.
	BeginSectionAtHook(InExtensionHook, FText::GetEmpty());
}

void FToolBarBuilder::EndSection()
{
	EndSectionAtHook();
}

void FToolBarBuilder::AddToolBarButton(const TSharedPtr<const FUICommandInfo> InCommand, FName InExtensionHook, const TAttribute<FText>& InLabelOverride, const TAttribute<FText>& InToolTipOverride, const TAttribute<FSlateIcon>& InIconOverride, FName InTutorialHighlightName, FNewMenuDelegate InCustomMenuDelegate)
{
	ApplyHook(InExtensionHook, EExtensionHook::Before);
	if (ensureMsgf(InCommand.IsValid(), TEXT("A toolbar button needs a command")))
	{
		TSharedRef<FMultiBlock> Block = MakeCommandBlock(EMultiBlockType::ToolBarButton, InCommand, InExtensionHook);
		Block->LabelOverride = InLabelOverride;
		Block->ToolTipOverride = InToolTipOverride;
		// The attribute is assigned even when unset; GetIcon still checks that the icon itself is
		// set.
		Block->IconOverride = InIconOverride;
		Block->TutorialHighlightName = InTutorialHighlightName;
		AddBlock(Block);
	}
	ApplyHook(InExtensionHook, EExtensionHook::After);
}

void FToolBarBuilder::AddToolBarButton(const FUIAction& InAction, FName InExtensionHook, const TAttribute<FText>& InLabelOverride, const TAttribute<FText>& InToolTipOverride, const TAttribute<FSlateIcon>& InIconOverride, const EUserInterfaceActionType UserInterfaceActionType, FName InTutorialHighlightName)
{
	ApplyHook(InExtensionHook, EExtensionHook::Before);
	AddBlock(MakeActionBlock(EMultiBlockType::ToolBarButton, InAction, InExtensionHook, InLabelOverride, InToolTipOverride, InIconOverride, UserInterfaceActionType, InTutorialHighlightName));
	ApplyHook(InExtensionHook, EExtensionHook::After);
}

void FToolBarBuilder::AddComboButton(const FUIAction& InAction, const FOnGetContent& InMenuContentGenerator, const TAttribute<FText>& InLabelOverride, const TAttribute<FText>& InToolTipOverride, const TAttribute<FSlateIcon>& InIconOverride, bool bInSimpleComboBox, FName InTutorialHighlightName)
{
	// A combo button always gets NAME_None and no hook calls, so no extension can be placed around
	// it.
	TSharedRef<FMultiBlock> Block = MakeActionBlock(EMultiBlockType::ToolBarComboButton, InAction, NAME_None, InLabelOverride, InToolTipOverride, InIconOverride, EUserInterfaceActionType::Button, InTutorialHighlightName);
	Block->MenuContentGenerator = InMenuContentGenerator;
	Block->bSimpleComboBox = bInSimpleComboBox;
	AddBlock(Block);
}

void FToolBarBuilder::AddSeparator(FName InExtensionHook)
{
	ApplyHook(InExtensionHook, EExtensionHook::Before);
	AddBlock(MakeShared<FMultiBlock>(EMultiBlockType::Separator, InExtensionHook));
	ApplyHook(InExtensionHook, EExtensionHook::After);
}
