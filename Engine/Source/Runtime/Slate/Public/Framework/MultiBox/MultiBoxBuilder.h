#pragma once

#include "CoreMinimal.h"
#include "Framework/MultiBox/MultiBox.h"
#include "Framework/MultiBox/MultiBoxExtender.h"
#include "Styling/CoreStyle.h"

/**
 * Builds a menu or toolbar: sections and elements in order, with the extender's extensions run at their hooks.
 * A section or element given a hook runs the hook's Before extensions ahead of it and its After extensions behind it;
 * a section's First extensions run at its start. While an extension runs, its command list is the builder's.
 */
class SLATE_API FMultiBoxBuilder
{
public:
	FMultiBoxBuilder(const EMultiBoxType InType, FMultiBoxCustomization InCustomization, const bool bInShouldCloseWindowAfterMenuSelection, const TSharedPtr<const FUICommandList>& InCommandList, TSharedPtr<FExtender> InExtender = TSharedPtr<FExtender>(), FName InTutorialHighlightName = NAME_None, FName InMenuName = NAME_None);
	virtual ~FMultiBoxBuilder() = default;

	/** Commands added from now on run through this list, until it is popped. */
	void PushCommandList(const TSharedRef<const FUICommandList> CommandList);
	void PopCommandList();
	TSharedPtr<const FUICommandList> GetTopCommandList() const;

	void PushExtender(TSharedRef<FExtender> InExtender);
	void PopExtender();

	/** A widget keeping what was built; a menu may grow to MaxHeight. */
	virtual TSharedRef<SWidget> MakeWidget(FMultiBox::FOnMakeMultiBoxBuilderOverride* InMakeMultiBoxBuilderOverride = nullptr, uint32 MaxHeight = 1000);
	/** What was built so far. */
	TSharedRef<FMultiBox> GetMultiBox() { return MultiBox; }

protected:
	/** Runs the extensions of a hook with this builder, typed as the concrete builder. */
	virtual void ApplyHook(FName InExtensionHook, EExtensionHook::Position HookPosition) = 0;

	/** Opens a section between its hook's Before and First extensions. */
	void BeginSectionAtHook(FName InExtensionHook, const FText& InHeadingText);
	/** Closes the open section, then runs its hook's After extensions. */
	void EndSectionAtHook();
	/** Adds an element to the current section, opening the section first when it has nothing yet. */
	void AddBlock(const TSharedRef<FMultiBlock>& Block);
	TSharedRef<FMultiBlock> MakeCommandBlock(EMultiBlockType Type, const TSharedPtr<const FUICommandInfo>& InCommand, FName InExtensionHook) const;
	TSharedRef<FMultiBlock> MakeActionBlock(EMultiBlockType Type, const FUIAction& InAction, FName InExtensionHook, const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const TAttribute<FSlateIcon>& InIcon, const EUserInterfaceActionType UserInterfaceActionType, FName InTutorialHighlightName) const;

	TSharedRef<FMultiBox> MultiBox;
	TArray<TSharedPtr<const FUICommandList>> CommandListStack;
	TArray<TSharedPtr<FExtender>> ExtenderStack;
	FName TutorialHighlightName;
	FName CurrentSectionExtensionHook;
	FText CurrentSectionHeadingText;
	bool bSectionNeedsToBeApplied = false;
	int32 OpenSectionIndex = INDEX_NONE;
};

/** Builds a menu. */
class SLATE_API FMenuBuilder : public FMultiBoxBuilder
{
public:
	FMenuBuilder(const bool bInShouldCloseWindowAfterMenuSelection, TSharedPtr<const FUICommandList> InCommandList, TSharedPtr<FExtender> InExtender = TSharedPtr<FExtender>(), const bool bInCloseSelfOnly = false, const ISlateStyle* InStyleSet = &FCoreStyle::Get(), bool bInSearchable = true, FName InMenuName = NAME_None);

	void BeginSection(FName InExtensionHook, const TAttribute<FText>& InHeadingText = TAttribute<FText>());
	void EndSection();

	/** An entry for a command, showing the command's label, tool tip and icon unless overridden. */
	void AddMenuEntry(const TSharedPtr<const FUICommandInfo> InCommand, FName InExtensionHook = NAME_None, const TAttribute<FText>& InLabelOverride = TAttribute<FText>(), const TAttribute<FText>& InToolTipOverride = TAttribute<FText>(), const FSlateIcon& InIconOverride = FSlateIcon(), FName InTutorialHighlightName = NAME_None);
	/** An entry with an action of its own. */
	void AddMenuEntry(const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const FSlateIcon& InIcon, const FUIAction& UIAction, FName InExtensionHook = NAME_None, const EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button, FName InTutorialHighlightName = NAME_None);
	void AddMenuSeparator(FName InExtensionHook = NAME_None);

protected:
	void ApplyHook(FName InExtensionHook, EExtensionHook::Position HookPosition) override;
};

/** Builds a toolbar. */
class SLATE_API FToolBarBuilder : public FMultiBoxBuilder
{
public:
	FToolBarBuilder(TSharedPtr<const FUICommandList> InCommandList, FMultiBoxCustomization InCustomization, TSharedPtr<FExtender> InExtender = TSharedPtr<FExtender>(), const bool InForceSmallIcons = false);

	void BeginSection(FName InExtensionHook);
	void EndSection();

	/** A button for a command, showing the command's label, tool tip and icon unless overridden. */
	void AddToolBarButton(const TSharedPtr<const FUICommandInfo> InCommand, FName InExtensionHook = NAME_None, const TAttribute<FText>& InLabelOverride = TAttribute<FText>(), const TAttribute<FText>& InToolTipOverride = TAttribute<FText>(), const TAttribute<FSlateIcon>& InIconOverride = TAttribute<FSlateIcon>(), FName InTutorialHighlightName = NAME_None, FNewMenuDelegate InCustomMenuDelegate = FNewMenuDelegate());
	/** A button with an action of its own. */
	void AddToolBarButton(const FUIAction& InAction, FName InExtensionHook = NAME_None, const TAttribute<FText>& InLabelOverride = TAttribute<FText>(), const TAttribute<FText>& InToolTipOverride = TAttribute<FText>(), const TAttribute<FSlateIcon>& InIconOverride = TAttribute<FSlateIcon>(), const EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button, FName InTutorialHighlightName = NAME_None);
	/** A button that opens the menu its delegate makes. */
	void AddComboButton(const FUIAction& InAction, const FOnGetContent& InMenuContentGenerator, const TAttribute<FText>& InLabelOverride = TAttribute<FText>(), const TAttribute<FText>& InToolTipOverride = TAttribute<FText>(), const TAttribute<FSlateIcon>& InIconOverride = TAttribute<FSlateIcon>(), bool bInSimpleComboBox = false, FName InTutorialHighlightName = NAME_None);
	void AddSeparator(FName InExtensionHook = NAME_None);

protected:
	void ApplyHook(FName InExtensionHook, EExtensionHook::Position HookPosition) override;
};
