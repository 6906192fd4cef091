#pragma once

#include "CoreMinimal.h"
#include "JsonGlobals.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonTypes.h"

/** Escapes a string for JSON and puts it in quotes. */
JSON_API FString EscapeJsonString(const FString& StringVal);

/**
 * Writes JSON text token by token. Values inside an object need an identifier, values inside an array none.
 * The text reaches the output string when the writer is closed (FJsonSerializer::Serialize closes it).
 */
template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriter
{
public:
	virtual ~TJsonWriter() {}

	int32 GetIndentLevel() const { return IndentLevel; }

	bool CanWriteObjectWithoutIdentifier() const
	{
		return Stack.Num() <= 0 || Stack.Top() == EJson::Array || PreviousTokenWritten == EJsonToken::Identifier;
	}

	void WriteObjectStart()
	{
		check(CanWriteObjectWithoutIdentifier());
		WriteContainerStartInArray();
		PrintPolicy::WriteChar(Stream, CharType('{'));
		++IndentLevel;
		Stack.Push(EJson::Object);
		PreviousTokenWritten = EJsonToken::CurlyOpen;
	}

	void WriteObjectStart(const FString& Identifier)
	{
		check(Stack.Num() > 0 && Stack.Top() == EJson::Object);
		WriteIdentifier(Identifier);
		PrintPolicy::WriteLineTerminator(Stream);
		PrintPolicy::WriteTabs(Stream, IndentLevel);
		PrintPolicy::WriteChar(Stream, CharType('{'));
		++IndentLevel;
		Stack.Push(EJson::Object);
		PreviousTokenWritten = EJsonToken::CurlyOpen;
	}

	void WriteObjectEnd()
	{
		check(Stack.Num() > 0 && Stack.Top() == EJson::Object);
		--IndentLevel;
		PrintPolicy::WriteLineTerminator(Stream);
		PrintPolicy::WriteTabs(Stream, IndentLevel);
		PrintPolicy::WriteChar(Stream, CharType('}'));
		Stack.Pop();
		PreviousTokenWritten = EJsonToken::CurlyClose;
	}

	void WriteArrayStart()
	{
		check(CanWriteValueWithoutIdentifier());
		WriteContainerStartInArray();
		PrintPolicy::WriteChar(Stream, CharType('['));
		++IndentLevel;
		Stack.Push(EJson::Array);
		PreviousTokenWritten = EJsonToken::SquareOpen;
	}

	void WriteArrayStart(const FString& Identifier)
	{
		check(Stack.Num() > 0 && Stack.Top() == EJson::Object);
		WriteIdentifier(Identifier);
		PrintPolicy::WriteSpace(Stream);
		PrintPolicy::WriteChar(Stream, CharType('['));
		++IndentLevel;
		Stack.Push(EJson::Array);
		PreviousTokenWritten = EJsonToken::SquareOpen;
	}

	void WriteArrayEnd()
	{
		check(Stack.Num() > 0 && Stack.Top() == EJson::Array);
		--IndentLevel;
		if (PreviousTokenWritten == EJsonToken::CurlyClose || PreviousTokenWritten == EJsonToken::SquareClose)
		{
			// Containers in an array stand on lines of their own, so the bracket closing it does too.
			PrintPolicy::WriteLineTerminator(Stream);
			PrintPolicy::WriteTabs(Stream, IndentLevel);
		}
		else if (PreviousTokenWritten != EJsonToken::SquareOpen)
		{
			PrintPolicy::WriteSpace(Stream);
		}
		PrintPolicy::WriteChar(Stream, CharType(']'));
		Stack.Pop();
		PreviousTokenWritten = EJsonToken::SquareClose;
	}

	bool CanWriteValueWithoutIdentifier() const
	{
		return Stack.Num() <= 0 || Stack.Top() == EJson::Array || PreviousTokenWritten == EJsonToken::Identifier;
	}

	template <class FValue>
	void WriteValue(FValue Value)
	{
		check(CanWriteValueWithoutIdentifier());
		WriteValueSeparator();
		PreviousTokenWritten = WriteValueOnly(Value);
	}

	void WriteValue(const FString& Value)
	{
		check(CanWriteValueWithoutIdentifier());
		WriteValueSeparator();
		PreviousTokenWritten = WriteValueOnly(Value);
	}

	template <class FValue>
	void WriteValue(const FString& Identifier, FValue Value)
	{
		check(Stack.Num() > 0 && Stack.Top() == EJson::Object);
		WriteIdentifier(Identifier);
		PrintPolicy::WriteSpace(Stream);
		PreviousTokenWritten = WriteValueOnly(Value);
	}

	void WriteValue(const FString& Identifier, const FString& Value)
	{
		check(Stack.Num() > 0 && Stack.Top() == EJson::Object);
		WriteIdentifier(Identifier);
		PrintPolicy::WriteSpace(Stream);
		PreviousTokenWritten = WriteValueOnly(Value);
	}

	template <class ElementType>
	void WriteValue(const FString& Identifier, const TArray<ElementType>& Array)
	{
		WriteArrayStart(Identifier);
		for (const ElementType& Element : Array)
		{
			WriteValue(Element);
		}
		WriteArrayEnd();
	}

	template <class ElementType>
	void WriteValue(const TArray<ElementType>& Array)
	{
		WriteArrayStart();
		for (const ElementType& Element : Array)
		{
			WriteValue(Element);
		}
		WriteArrayEnd();
	}

	void WriteNull()
	{
		check(CanWriteValueWithoutIdentifier());
		WriteValueSeparator();
		PreviousTokenWritten = WriteValueOnly(nullptr);
	}

	void WriteNull(const FString& Identifier)
	{
		WriteValue(Identifier, nullptr);
	}

	/** Writes text that already is JSON, as it stands. */
	void WriteRawJSONValue(const FString& Identifier, const FString& Value)
	{
		check(Stack.Num() > 0 && Stack.Top() == EJson::Object);
		WriteIdentifier(Identifier);
		PrintPolicy::WriteSpace(Stream);
		PrintPolicy::WriteString(Stream, Value);
		PreviousTokenWritten = EJsonToken::String;
	}

	void WriteRawJSONValue(const FString& Value)
	{
		check(CanWriteValueWithoutIdentifier());
		WriteValueSeparator();
		PrintPolicy::WriteString(Stream, Value);
		PreviousTokenWritten = EJsonToken::String;
	}

	/** Writes "Identifier": so that the next value or container written without identifier belongs to it. */
	void WriteIdentifierPrefix(const FString& Identifier)
	{
		check(Stack.Num() > 0 && Stack.Top() == EJson::Object);
		WriteIdentifier(Identifier);
		PrintPolicy::WriteSpace(Stream);
		PreviousTokenWritten = EJsonToken::Identifier;
	}

	/** Ends writing; true when every object and array was closed. */
	virtual bool Close()
	{
		return Stack.Num() == 0;
	}

protected:
	explicit TJsonWriter(int32 InitialIndentLevel)
		: IndentLevel(InitialIndentLevel)
	{
	}

	/** Comma and line break before a container that is an element of an array. */
	void WriteContainerStartInArray()
	{
		if (PreviousTokenWritten == EJsonToken::Identifier)
		{
			return;
		}
		if (PreviousTokenWritten != EJsonToken::None && PreviousTokenWritten != EJsonToken::SquareOpen)
		{
			PrintPolicy::WriteChar(Stream, CharType(','));
		}
		if (PreviousTokenWritten != EJsonToken::None)
		{
			PrintPolicy::WriteLineTerminator(Stream);
			PrintPolicy::WriteTabs(Stream, IndentLevel);
		}
	}

	/** Values in an array follow each other on one line: [ 1, 2, 3 ]. */
	void WriteValueSeparator()
	{
		if (PreviousTokenWritten == EJsonToken::Identifier || Stack.Num() == 0)
		{
			return;
		}
		if (PreviousTokenWritten == EJsonToken::SquareOpen)
		{
			PrintPolicy::WriteSpace(Stream);
		}
		else if (PreviousTokenWritten == EJsonToken::CurlyClose || PreviousTokenWritten == EJsonToken::SquareClose)
		{
			PrintPolicy::WriteChar(Stream, CharType(','));
			PrintPolicy::WriteLineTerminator(Stream);
			PrintPolicy::WriteTabs(Stream, IndentLevel);
		}
		else
		{
			PrintPolicy::WriteChar(Stream, CharType(','));
			PrintPolicy::WriteSpace(Stream);
		}
	}

	void WriteIdentifier(const FString& Identifier)
	{
		if (PreviousTokenWritten != EJsonToken::CurlyOpen)
		{
			PrintPolicy::WriteChar(Stream, CharType(','));
		}
		PrintPolicy::WriteLineTerminator(Stream);
		PrintPolicy::WriteTabs(Stream, IndentLevel);
		PrintPolicy::WriteString(Stream, EscapeJsonString(Identifier));
		PrintPolicy::WriteChar(Stream, CharType(':'));
	}

	EJsonToken WriteValueOnly(bool Value)
	{
		PrintPolicy::WriteString(Stream, Value ? TEXT("true") : TEXT("false"));
		return Value ? EJsonToken::True : EJsonToken::False;
	}

	EJsonToken WriteValueOnly(float Value)
	{
		PrintPolicy::WriteFloat(Stream, Value);
		return EJsonToken::Number;
	}

	EJsonToken WriteValueOnly(double Value)
	{
		PrintPolicy::WriteDouble(Stream, Value);
		return EJsonToken::Number;
	}

	EJsonToken WriteValueOnly(int32 Value)
	{
		PrintPolicy::WriteString(Stream, FString::Printf(TEXT("%d"), Value));
		return EJsonToken::Number;
	}

	EJsonToken WriteValueOnly(uint32 Value)
	{
		PrintPolicy::WriteString(Stream, FString::Printf(TEXT("%u"), Value));
		return EJsonToken::Number;
	}

	EJsonToken WriteValueOnly(int64 Value)
	{
		PrintPolicy::WriteString(Stream, FString::Printf(TEXT("%lld"), (long long)Value));
		return EJsonToken::Number;
	}

	EJsonToken WriteValueOnly(uint64 Value)
	{
		PrintPolicy::WriteString(Stream, FString::Printf(TEXT("%llu"), (unsigned long long)Value));
		return EJsonToken::Number;
	}

	EJsonToken WriteValueOnly(std::nullptr_t)
	{
		PrintPolicy::WriteString(Stream, TEXT("null"));
		return EJsonToken::Null;
	}

	EJsonToken WriteValueOnly(const TCHAR* Value)
	{
		PrintPolicy::WriteString(Stream, EscapeJsonString(Value));
		return EJsonToken::String;
	}

	EJsonToken WriteValueOnly(const FString& Value)
	{
		PrintPolicy::WriteString(Stream, EscapeJsonString(Value));
		return EJsonToken::String;
	}

	FString Stream;
	TArray<EJson> Stack;
	EJsonToken PreviousTokenWritten = EJsonToken::None;
	int32 IndentLevel = 0;
};

/** A writer whose text goes to an FString when it is closed. */
template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonStringWriter : public TJsonWriter<CharType, PrintPolicy>
{
public:
	static TSharedRef<TJsonStringWriter> Create(FString* const InStream, int32 InitialIndent = 0)
	{
		return MakeShareable(new TJsonStringWriter(InStream, InitialIndent));
	}

	bool Close() override
	{
		*OutString = this->Stream;
		return TJsonWriter<CharType, PrintPolicy>::Close();
	}

protected:
	TJsonStringWriter(FString* const InOutString, int32 InitialIndent)
		: TJsonWriter<CharType, PrintPolicy>(InitialIndent)
		, OutString(InOutString)
	{
		check(OutString);
	}

	FString* OutString;
};

template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriterFactory
{
public:
	static TSharedRef<TJsonWriter<CharType, PrintPolicy>> Create(FString* const Stream, int32 InitialIndent = 0)
	{
		return TJsonStringWriter<CharType, PrintPolicy>::Create(Stream, InitialIndent);
	}
};
