#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonReader.h"
#include <atomic>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace
{
	/**
	 * How deep objects and arrays may nest. Far beyond what any document of the engine uses, and shallow enough that
	 * the values made and later freed (recursively) never exhaust a thread's stack, whatever a peer sends.
	 */
	constexpr std::size_t MaxNestingDepth = 512;

	std::atomic<int32> NestingLimitRefusals {0};

	/**
	 * A string of the document as the engine's reader makes it: it appends character by character, and a string never
	 * takes a NUL, so an escaped "\u0000" drops out and the text after it stays (it never ends the string there).
	 */
	FString ToEngineString(const std::string& Utf8)
	{
		const FUTF8ToTCHAR Converted(Utf8.data(), (int32)Utf8.size());
		FString String;
		String.Reserve(Converted.Length());
		for (int32 Index = 0; Index < Converted.Length(); ++Index)
		{
			String.AppendChar(Converted.Get()[Index]);
		}
		return String;
	}

	/** Builds engine JSON values straight from the parser's events, keeping fields in the order of the text. */
	class FJsonValueBuilder : public nlohmann::json_sax<nlohmann::json>
	{
	public:
		TSharedPtr<FJsonValue> Root;
		std::string Error;

		bool null() override { return AddValue(MakeShared<FJsonValueNull>()); }
		bool boolean(bool Value) override { return AddValue(MakeShared<FJsonValueBoolean>(Value)); }
		bool number_integer(number_integer_t Value) override { return AddValue(MakeShared<FJsonValueNumber>((double)Value)); }
		bool number_unsigned(number_unsigned_t Value) override { return AddValue(MakeShared<FJsonValueNumber>((double)Value)); }
		bool number_float(number_float_t Value, const string_t&) override { return AddValue(MakeShared<FJsonValueNumber>(Value)); }
		bool string(string_t& Value) override { return AddValue(MakeShared<FJsonValueString>(ToEngineString(Value))); }
		bool binary(binary_t&) override { return false; }

		bool start_object(std::size_t) override
		{
			if (!CanNestDeeper())
			{
				return false;
			}
			FContainer Container;
			Container.Object = MakeShared<FJsonObject>();
			Container.Key = PendingKey;
			Stack.push_back(MoveTemp(Container));
			return true;
		}

		bool key(string_t& Value) override
		{
			PendingKey = ToEngineString(Value);
			return true;
		}

		bool end_object() override
		{
			FContainer Container = MoveTemp(Stack.back());
			Stack.pop_back();
			PendingKey = Container.Key;
			return AddValue(MakeShared<FJsonValueObject>(Container.Object));
		}

		bool start_array(std::size_t) override
		{
			if (!CanNestDeeper())
			{
				return false;
			}
			FContainer Container;
			Container.Key = PendingKey;
			Stack.push_back(MoveTemp(Container));
			return true;
		}

		bool end_array() override
		{
			FContainer Container = MoveTemp(Stack.back());
			Stack.pop_back();
			PendingKey = Container.Key;
			return AddValue(MakeShared<FJsonValueArray>(Container.Array));
		}

		bool parse_error(std::size_t Position, const std::string& LastToken, const nlohmann::detail::exception& Exception) override
		{
			ErrorPosition = Position;
			Error = Exception.what();
			return false;
		}

		std::size_t ErrorPosition = 0;

	private:
		bool CanNestDeeper()
		{
			if (Stack.size() < MaxNestingDepth)
			{
				return true;
			}
			Error = "objects and arrays nest deeper than " + std::to_string(MaxNestingDepth) + " levels";
			++NestingLimitRefusals;
			return false;
		}

		struct FContainer
		{
			TSharedPtr<FJsonObject> Object;
			TArray<TSharedPtr<FJsonValue>> Array;
			/** The field this container belongs to in its parent object. */
			FString Key;
		};

		bool AddValue(TSharedPtr<FJsonValue> Value)
		{
			if (Stack.empty())
			{
				Root = Value;
			}
			else if (Stack.back().Object.IsValid())
			{
				Stack.back().Object->SetField(PendingKey, Value);
			}
			else
			{
				Stack.back().Array.Add(Value);
			}
			return true;
		}

		std::vector<FContainer> Stack;
		FString PendingKey;
	};
}

int32 FJsonTextParser::GetNestingLimitRefusals()
{
	return NestingLimitRefusals.load();
}

bool FJsonTextParser::Parse(const FString& Text, TSharedPtr<FJsonValue>& OutValue, FString& OutErrorMessage)
{
	const std::string Utf8 = TCHAR_TO_UTF8(*Text);
	FJsonValueBuilder Builder;
	const bool bParsed = nlohmann::json::sax_parse(Utf8, &Builder, nlohmann::json::input_format_t::json, false);
	if (!bParsed || !Builder.Root.IsValid())
	{
		// Report the place as a person reading the text would count it: line and character, both from 1.
		int32 Line = 1;
		int32 Character = 1;
		const std::size_t End = Builder.ErrorPosition > 0 ? Builder.ErrorPosition - 1 : 0;
		for (std::size_t Index = 0; Index < End && Index < Utf8.size(); ++Index)
		{
			if (Utf8[Index] == '\n')
			{
				++Line;
				Character = 1;
			}
			else if ((Utf8[Index] & 0xC0) != 0x80)
			{
				++Character;
			}
		}
		OutErrorMessage = FString::Printf(TEXT("Invalid Json Token. Line: %d Ch: %d (%s)"), Line, Character, UTF8_TO_TCHAR(Builder.Error.c_str()));
		return false;
	}
	OutValue = Builder.Root;
	return true;
}
