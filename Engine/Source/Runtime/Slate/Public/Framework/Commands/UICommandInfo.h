#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/InputChord.h"
#include "Templates/SharedPointer.h"
#include "Textures/SlateIcon.h"

/** How a command shows in a menu or toolbar. */
enum class EUserInterfaceActionType : uint8
{
	/** Not shown as anything that acts. */
	None,
	/** A momentary button. */
	Button,
	/** A button that stays in or out. */
	ToggleButton,
	/** One of a group of which one is chosen. */
	RadioButton,
	/** A check box. */
	Check,
	/** A button that opens more. */
	CollapsedButton,
};

/** Which of a command's chords. */
enum class EMultipleKeyBindingIndex : uint8
{
	Primary = 0,
	Secondary,
	NumChords,
};

/**
 * A named set of commands that share key bindings (for example a plugin's commands). Contexts are kept by the input
 * binding manager, which finds them by name.
 */
class SLATE_API FBindingContext : public TSharedFromThis<FBindingContext>
{
public:
	FBindingContext(const FName InContextName, const FText& InContextDesc, const FName InContextParent, const FName InStyleSetName);
	virtual ~FBindingContext() = default;

	FName GetContextName() const { return ContextName; }
	const FText& GetContextDesc() const { return ContextDesc; }
	FName GetContextParent() const { return ContextParent; }
	/** The style set the commands' icons are looked up in. */
	FName GetStyleSetName() const { return StyleSetName; }

	/** Broadcast whenever a set of commands is registered or unregistered. */
	static FSimpleMulticastDelegate CommandsChanged;

private:
	FName ContextName;
	FText ContextDesc;
	FName ContextParent;
	FName StyleSetName;
};

/** One command: its name within its context, what menus show for it, and its default chords. */
class SLATE_API FUICommandInfo
{
public:
	explicit FUICommandInfo(const FName InBindingContext);

	/**
	 * Makes a command in the context and registers it (and the context, on its first command) with the input
	 * binding manager. A second command of the same name in the context is refused: OutCommand is left empty.
	 */
	static void MakeCommandInfo(const TSharedRef<FBindingContext>& InContext, TSharedPtr<FUICommandInfo>& OutCommand, const FName InCommandName, const FText& InCommandLabel, const FText& InCommandDesc, const FSlateIcon& InIcon, const EUserInterfaceActionType InUserInterfaceType, const FInputChord& InDefaultChord, const FInputChord& InAlternateDefaultChord = FInputChord());
	static void UnregisterCommandInfo(const TSharedRef<FBindingContext>& InContext, const TSharedRef<FUICommandInfo>& InCommand);

	const FText& GetLabel() const { return Label; }
	const FText& GetDescription() const { return Description; }
	const FSlateIcon& GetIcon() const { return Icon; }
	EUserInterfaceActionType GetUserInterfaceType() const { return UserInterfaceType; }
	FName GetCommandName() const { return CommandName; }
	FName GetBindingContext() const { return BindingContext; }
	const FInputChord& GetDefaultChord(const EMultipleKeyBindingIndex InChordIndex) const;
	/** No chord is active unless one was given by default: the stand-in keeps no user bindings. */
	const FInputChord& GetActiveChord(const EMultipleKeyBindingIndex InChordIndex) const { return GetDefaultChord(InChordIndex); }
	bool HasDefaultChord(const FInputChord& InChord) const { return InChord.IsValidChord() && (DefaultChords[0] == InChord || DefaultChords[1] == InChord); }

private:
	FName CommandName;
	FName BindingContext;
	FText Label;
	FText Description;
	FSlateIcon Icon;
	EUserInterfaceActionType UserInterfaceType = EUserInterfaceActionType::Button;
	FInputChord DefaultChords[2];
};
