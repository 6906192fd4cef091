#include "RemoteControlRequest.h"
#include "RemoteControlRequestTarget.h"
#include <algorithm>
#include <strings.h>

namespace
{
	/** Field names are tokens (the framing refuses any other), so they hold no NUL. */
	bool IsNamed(const FRemoteControlHeaderField& Field, const char* Name)
	{
		return strcasecmp(Field.Name.c_str(), Name) == 0;
	}
}

std::vector<std::string> FRemoteControlRequest::GetValues(const char* Name) const
{
	std::vector<std::string> Values;
	for (const FRemoteControlHeaderField& Field : Fields)
	{
		if (IsNamed(Field, Name))
		{
			Values.push_back(Field.Value);
		}
	}
	return Values;
}

bool FRemoteControlRequest::IsPassedToLibrary(const FRemoteControlHeaderField& Field)
{
	return !Field.Value.empty() && !IsNamed(Field, "Content-Length") && !IsNamed(Field, "Transfer-Encoding") && !IsNamed(Field, "Expect")
		&& !IsNamed(Field, "Range");
}

size_t FRemoteControlRequest::GetLibraryLineLength(const FRemoteControlHeaderField& Field)
{
	const size_t Escapes = (size_t)std::count(Field.Value.begin(), Field.Value.end(), '%');
	return Field.Name.size() + 2 + Field.Value.size() + 2 * Escapes + 2;
}

std::string FRemoteControlRequest::ToLibraryText() const
{
	std::string Text;
	Text.reserve(Method.size() + Target.size() + Version.size() + 64 + Body.size());
	Text.append(Method).append(" ").append(RemoteControlRequestTarget::EncodePath(Path));
	const size_t Query = Target.find('?');
	if (Query != std::string::npos)
	{
		Text.append(Target, Query, std::string::npos);
	}
	Text.append(" ").append(Version).append("\r\n");
	for (const FRemoteControlHeaderField& Field : Fields)
	{
		if (!IsPassedToLibrary(Field))
		{
			continue;
		}
		Text.append(Field.Name).append(": ");
		for (const char Char : Field.Value)
		{
			if (Char == '%')
			{
				Text.append("%25");
			}
			else
			{
				Text.push_back(Char);
			}
		}
		Text.append("\r\n");
	}
	if (!Body.empty())
	{
		Text.append("Content-Length: ").append(std::to_string(Body.size())).append("\r\n");
	}
	Text.append("\r\n");
	Text.append(Body);
	return Text;
}
