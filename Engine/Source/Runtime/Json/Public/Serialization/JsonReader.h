#pragma once

#include "CoreMinimal.h"
#include "JsonGlobals.h"
#include "Serialization/JsonTypes.h"

class FJsonValue;

/** Parses JSON text into values; FJsonSerializer::Deserialize is how it is used. */
struct JSON_API FJsonTextParser
{
	/** False with a message naming line and character when the text is no valid JSON. */
	static bool Parse(const FString& Text, TSharedPtr<FJsonValue>& OutValue, FString& OutErrorMessage);

	/**
	 * How many texts were refused for nesting deeper than this reader takes. The engine's reader has no such limit
	 * (it recurses as deep as the text goes); tests and fuzz targets see here who relied on this one's.
	 */
	STANDIN_TEST_HOOK static int32 GetNestingLimitRefusals();
};

/** A reader over JSON text; the error of the last failed read stays available through GetErrorMessage. */
template <class CharType = TCHAR>
class TJsonReader
{
public:
	virtual ~TJsonReader() {}

	const FString& GetErrorMessage() const { return ErrorMessage; }

	/** Reads the whole text as one value. */
	bool ReadValue(TSharedPtr<FJsonValue>& OutValue)
	{
		ErrorMessage.Reset();
		return FJsonTextParser::Parse(Text, OutValue, ErrorMessage);
	}

	void SetErrorMessage(const FString& Message) { ErrorMessage = Message; }

protected:
	explicit TJsonReader(const FString& InText)
		: Text(InText)
	{
	}

	FString Text;
	FString ErrorMessage;
};

template <class CharType = TCHAR>
class TJsonStringReader : public TJsonReader<CharType>
{
public:
	static TSharedRef<TJsonStringReader<CharType>> Create(const FString& JsonString)
	{
		return MakeShareable(new TJsonStringReader<CharType>(JsonString));
	}

protected:
	explicit TJsonStringReader(const FString& JsonString)
		: TJsonReader<CharType>(JsonString)
	{
	}
};

template <class CharType = TCHAR>
class TJsonReaderFactory
{
public:
	static TSharedRef<TJsonReader<CharType>> Create(const FString& JsonString)
	{
		return TJsonStringReader<CharType>::Create(JsonString);
	}
};
