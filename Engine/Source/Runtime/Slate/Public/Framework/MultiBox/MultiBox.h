#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandInfo.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/SlateDelegates.h"
#include "Misc/Attribute.h"
#include "Templates/SharedPointer.h"
#include "Textures/SlateIcon.h"
#include "Widgets/SCompoundWidget.h"

class FMenuBuilder;
class FMultiBox;
class FMultiBoxBuilder;
class ISlateStyle;

DECLARE_DELEGATE_OneParam(FNewMenuDelegate, FMenuBuilder&);

/** What a multi-box is shown as. */
enum class EMultiBoxType : uint8
{
	MenuBar,
	ToolBar,
	VerticalToolBar,
	Menu,
	ButtonRow,
};

/** What one element of a multi-box is. */
enum class EMultiBlockType : uint8
{
	None = 0,
	ButtonRow,
	EditableText,
	Heading,
	MenuEntry,
	Separator,
	ToolBarButton,
	ToolBarComboButton,
	Widget,
};

/** Whether the user may rearrange a toolbar, and under which name its arrangement is saved. */
struct SLATE_API FMultiBoxCustomization
{
	static const FMultiBoxCustomization None;
	static FMultiBoxCustomization AllowCustomization(FName InCustomizationName) { return FMultiBoxCustomization(InCustomizationName); }
	FName GetCustomizationName() const { return CustomizationName; }

private:
	explicit FMultiBoxCustomization(FName InCustomizationName)
		: CustomizationName(InCustomizationName)
	{
	}
	FName CustomizationName;
};

/** What choosing an element did. */
STANDIN_TEST_HOOK struct FMultiBlockChoice
{
	/** The element's action ran. */
	bool bExecuted = false;
	/** The menu holding the element was dismissed afterwards. */
	bool bMenuDismissed = false;
};

/**
 * One element of a built menu or toolbar: an entry bound to a command (run through the command list in effect when
 * it was added) or to an action of its own, a combo button with the delegate making its menu, or a separator.
 * The stand-in draws nothing; tests read what was built and choose elements as a user would click them.
 */
class SLATE_API FMultiBlock : public TSharedFromThis<FMultiBlock>
{
public:
	FMultiBlock(EMultiBlockType InType, FName InExtensionHook)
		: Type(InType)
		, ExtensionHook(InExtensionHook)
	{
	}

	EMultiBlockType GetType() const { return Type; }
	FName GetExtensionHook() const { return ExtensionHook; }
	/** The command, for elements made from one. */
	const TSharedPtr<const FUICommandInfo>& GetAction() const { return Action; }
	/** The command list the command runs through. */
	const TSharedPtr<const FUICommandList>& GetActionList() const { return ActionList; }
	/** The element's own action, for elements made without a command. */
	const FUIAction& GetDirectActions() const { return DirectActions; }

	/** The label override when one was given, else the command's label. */
	FText GetLabel() const;
	/** The tool tip override when one was given, else the command's description. */
	FText GetToolTip() const;
	/** The icon override when one was given, else the command's icon. */
	FSlateIcon GetIcon() const;
	const TAttribute<FText>& GetLabelOverride() const { return LabelOverride; }
	const TAttribute<FText>& GetToolTipOverride() const { return ToolTipOverride; }
	const TAttribute<FSlateIcon>& GetIconOverride() const { return IconOverride; }
	EUserInterfaceActionType GetUserInterfaceActionType() const;
	FName GetTutorialHighlightName() const { return TutorialHighlightName; }
	const FOnGetContent& GetMenuContentGenerator() const { return MenuContentGenerator; }
	bool IsSimpleComboBox() const { return bSimpleComboBox; }

	/** Whether the element can act now. */
	bool IsEnabled() const;
	/** Clicks the element: runs its action when it can, then dismisses its menu when the menu closes on selection. */
	STANDIN_TEST_HOOK FMultiBlockChoice Choose() const;
	/** Opens a combo button's menu: the content its delegate makes; null for other elements or an unbound delegate. */
	STANDIN_TEST_HOOK TSharedPtr<SWidget> OpenMenu() const;

private:
	friend class FMultiBoxBuilder;
	friend class FMenuBuilder;
	friend class FToolBarBuilder;

	EMultiBlockType Type;
	FName ExtensionHook;
	TSharedPtr<const FUICommandInfo> Action;
	TSharedPtr<const FUICommandList> ActionList;
	FUIAction DirectActions;
	TAttribute<FText> LabelOverride;
	TAttribute<FText> ToolTipOverride;
	TAttribute<FSlateIcon> IconOverride;
	EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button;
	FName TutorialHighlightName;
	FOnGetContent MenuContentGenerator;
	bool bSimpleComboBox = false;
	TWeakPtr<const FMultiBox> OwnerMultiBox;
};

/** A section of a built menu or toolbar: the hook it was begun with, its heading and its elements in order. */
STANDIN_TEST_HOOK struct FMultiBoxSection
{
	FName ExtensionHook;
	FText Heading;
	TArray<TSharedRef<FMultiBlock>> Blocks;
};

/**
 * A built menu or toolbar, as a list of sections. As in the engine, a section shows only once something is added to
 * it; elements added outside any section make a section of their own without hook or heading.
 */
class SLATE_API FMultiBox : public TSharedFromThis<FMultiBox>
{
public:
	DECLARE_DELEGATE_OneParam(FOnMakeMultiBoxBuilderOverride, const TSharedRef<FMultiBox>&);

	static TSharedRef<FMultiBox> Create(const EMultiBoxType InType, FMultiBoxCustomization InCustomization, const bool bInShouldCloseWindowAfterMenuSelection);

	EMultiBoxType GetType() const { return Type; }
	bool ShouldCloseWindowAfterMenuSelection() const { return bShouldCloseWindowAfterMenuSelection; }
	bool IsCloseSelfOnly() const { return bCloseSelfOnly; }
	bool IsSearchable() const { return bSearchable; }
	FName GetMenuName() const { return MenuName; }
	const ISlateStyle* GetStyleSet() const { return StyleSet; }
	FName GetCustomizationName() const { return CustomizationName; }

	STANDIN_TEST_HOOK const TArray<FMultiBoxSection>& GetSections() const { return Sections; }
	/** Every element of every section, in order. */
	TArray<TSharedRef<FMultiBlock>> GetBlocks() const;
	/** The index of the first section begun with this hook, or INDEX_NONE. */
	STANDIN_TEST_HOOK int32 FindSectionByHook(FName InExtensionHook) const;
	/** The index of the first section with this heading, or INDEX_NONE. */
	STANDIN_TEST_HOOK int32 FindSectionByHeading(const FString& InHeading) const;

private:
	friend class FMultiBoxBuilder;
	friend class FMenuBuilder;
	friend class FToolBarBuilder;

	FMultiBox(EMultiBoxType InType, FName InCustomizationName, bool bInShouldCloseWindowAfterMenuSelection);

	EMultiBoxType Type;
	FName CustomizationName;
	bool bShouldCloseWindowAfterMenuSelection;
	bool bCloseSelfOnly = false;
	bool bSearchable = false;
	FName MenuName;
	const ISlateStyle* StyleSet = nullptr;
	TArray<FMultiBoxSection> Sections;
};

/** The widget a builder makes: it keeps the built menu or toolbar and the height the menu may grow to. */
class SLATE_API SMultiBoxWidget : public SCompoundWidget
{
public:
	SMultiBoxWidget(const TSharedRef<const FMultiBox>& InMultiBox, float InMaxHeight)
		: MultiBox(InMultiBox)
		, MaxHeight(InMaxHeight)
	{
	}

	FName GetType() const override { return FName(TEXT("SMultiBoxWidget")); }
	TSharedRef<const FMultiBox> GetMultiBox() const { return MultiBox; }
	float GetMaxHeight() const { return MaxHeight; }

private:
	TSharedRef<const FMultiBox> MultiBox;
	float MaxHeight;
};
