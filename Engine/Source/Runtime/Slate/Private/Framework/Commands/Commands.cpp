#include "Framework/Commands/Commands.h"
#include "Styling/ISlateStyle.h"

FSimpleMulticastDelegate FBindingContext::CommandsChanged;

FBindingContext::FBindingContext(const FName InContextName, const FText& InContextDesc, const FName InContextParent, const FName InStyleSetName)
	: ContextName(InContextName)
	, ContextDesc(InContextDesc)
	, ContextParent(InContextParent)
	, StyleSetName(InStyleSetName)
{
}

FUICommandInfo::FUICommandInfo(const FName InBindingContext)
	: BindingContext(InBindingContext)
{
}

void FUICommandInfo::MakeCommandInfo(const TSharedRef<FBindingContext>& InContext, TSharedPtr<FUICommandInfo>& OutCommand, const FName InCommandName, const FText& InCommandLabel, const FText& InCommandDesc, const FSlateIcon& InIcon, const EUserInterfaceActionType InUserInterfaceType, const FInputChord& InDefaultChord, const FInputChord& InAlternateDefaultChord)
{
	TSharedRef<FUICommandInfo> Command = MakeShared<FUICommandInfo>(InContext->GetContextName());
	Command->CommandName = InCommandName;
	Command->Label = InCommandLabel;
	Command->Description = InCommandDesc;
	Command->Icon = InIcon;
	Command->UserInterfaceType = InUserInterfaceType;
	Command->DefaultChords[0] = InDefaultChord;
	Command->DefaultChords[1] = InAlternateDefaultChord;
	if (FInputBindingManager::Get().CreateInputCommand(InContext, Command))
	{
		OutCommand = Command;
	}
	else
	{
		OutCommand.Reset();
	}
}

void FUICommandInfo::UnregisterCommandInfo(const TSharedRef<FBindingContext>& InContext, const TSharedRef<FUICommandInfo>& InCommand)
{
	FInputBindingManager::Get().RemoveInputCommand(InContext, InCommand);
}

const FInputChord& FUICommandInfo::GetDefaultChord(const EMultipleKeyBindingIndex InChordIndex) const
{
	return InChordIndex == EMultipleKeyBindingIndex::Secondary ? DefaultChords[1] : DefaultChords[0];
}

void MakeUICommand_InternalUseOnly(FBindingContext* This, TSharedPtr<FUICommandInfo>& OutCommand, const TCHAR* InSubNamespace, const TCHAR* InCommandName, const TCHAR* InCommandNameUnderscoreTooltip, const ANSICHAR* DotCommandName, const TCHAR* FriendlyName, const TCHAR* InDescription, const EUserInterfaceActionType CommandType, const FInputChord& InDefaultChord, const FInputChord& InAlternateDefaultChord)
{
	const FText Label = FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(FriendlyName, InSubNamespace, InCommandName);
	const FText ToolTip = FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(InDescription, InSubNamespace, InCommandNameUnderscoreTooltip);
	const FSlateIcon Icon(This->GetStyleSetName(), ISlateStyle::Join(This->GetContextName(), DotCommandName));
	FUICommandInfo::MakeCommandInfo(This->AsShared(), OutCommand, InCommandName, Label, ToolTip, Icon, CommandType, InDefaultChord, InAlternateDefaultChord);
}
