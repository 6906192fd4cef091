/*
 * Collects lines at a current indentation level and joins them into one FText on request; each
 * line added with content is prefixed by four spaces per level at the moment it is added.
 */
#include "Internationalization/Text.h"

namespace
{
	// Each indentation level is four spaces, as the engine's builder writes it.
	constexpr int32 SpacesPerIndent = 4;
}

void FTextBuilder::Indent()
{
	++IndentCount;
}

void FTextBuilder::Unindent()
{
	// Unbalanced Unindent calls are ignored at zero, so the count never goes negative.
	if (IndentCount > 0)
	{
		--IndentCount;
	}
}

void FTextBuilder::AppendLine()
{
	Lines.Add(FString());
}

void FTextBuilder::AppendLine(const FText& Text)
{
	AppendLine(Text.ToString());
}

void FTextBuilder::AppendLine(const FString& String)
{
	// Indentation is fixed when the line is added; level 2, for example, gives eight leading
	// spaces, and a later Indent does not change earlier lines.
	Lines.Add(FString::ChrN(IndentCount * SpacesPerIndent, ' ') + String);
}

void FTextBuilder::AppendLine(const FName& Name)
{
	AppendLine(Name.ToString());
}

void FTextBuilder::AppendLineFormat(const FTextFormat& Pattern, const FFormatNamedArguments& Arguments)
{
	AppendLine(FText::Format(Pattern, Arguments));
}

void FTextBuilder::AppendLineFormat(const FTextFormat& Pattern, const FFormatOrderedArguments& Arguments)
{
	AppendLine(FText::Format(Pattern, Arguments));
}

void FTextBuilder::Clear()
{
	Lines.Reset();
	IndentCount = 0;
}

FText FTextBuilder::ToText() const
{
	// Lines are separated by LINE_TERMINATOR with none after the last. The result comes from
	// FromString, so it has no id and is not gathered.
	return FText::FromString(FString::Join(Lines, LINE_TERMINATOR));
}
