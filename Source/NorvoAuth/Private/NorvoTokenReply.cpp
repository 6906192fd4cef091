#include "NorvoTokenReply.h"

#include "Dom/JsonObject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	/**
	 * True when the brackets of the text, outside strings, never nest deeper than MaxDepth. The engine's JSON values
	 * free their children recursively, so a body nested a hundred thousand levels deep would exhaust the stack of
	 * the thread that lets go of it; a token reply is an object of a few flat fields.
	 */
	bool IsNestedAtMost(const ANSICHAR* Text, int32 Length, int32 MaxDepth)
	{
		int32 Depth = 0;
		bool bInString = false;
		bool bEscaped = false;
		for (int32 Index = 0; Index < Length; ++Index)
		{
			const ANSICHAR Character = Text[Index];
			if (bInString)
			{
				if (bEscaped)
				{
					bEscaped = false;
				}
				else if (Character == '\\')
				{
					bEscaped = true;
				}
				else if (Character == '"')
				{
					bInString = false;
				}
			}
			else if (Character == '"')
			{
				bInString = true;
			}
			else if (Character == '[' || Character == '{')
			{
				if (++Depth > MaxDepth)
				{
					return false;
				}
			}
			else if ((Character == ']' || Character == '}') && Depth > 0)
			{
				--Depth;
			}
		}
		return true;
	}
}

FNorvoTokenReply ParseNorvoTokenReply(const ANSICHAR* Body, int32 Length)
{
	FNorvoTokenReply Reply;
	if (Body == nullptr || Length <= 0 || !IsNestedAtMost(Body, Length, NorvoTokenReplyMaxDepth))
	{
		return Reply;
	}

	const FUTF8ToTCHAR Converted(Body, Length);
	const FString Text(Converted.Length(), Converted.Get());
	TSharedPtr<FJsonObject> Object;
	const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(Text);
	if (!FJsonSerializer::Deserialize(Reader, Object) || !Object.IsValid())
	{
		return Reply;
	}

	// A number would read as a string through TryGetStringField; only string values count.
	if (!Object->HasTypedField<EJson::String>(TEXT("access_token")) || !Object->HasTypedField<EJson::String>(TEXT("refresh_token")))
	{
		Reply.Kind = ENorvoTokenReplyKind::MissingFields;
		return Reply;
	}
	Reply.AccessToken = Object->GetStringField(TEXT("access_token"));
	Reply.RefreshToken = Object->GetStringField(TEXT("refresh_token"));
	Reply.Kind = Reply.AccessToken.IsEmpty() || Reply.RefreshToken.IsEmpty() ? ENorvoTokenReplyKind::EmptyTokens : ENorvoTokenReplyKind::Usable;
	return Reply;
}
