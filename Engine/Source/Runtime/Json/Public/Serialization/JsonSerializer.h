#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonWriter.h"

/** Reads JSON text into values and objects, and writes them back out through a writer. */
class FJsonSerializer
{
public:
	enum class EFlags
	{
		None = 0,
		StoreNumbersAsStrings = 1,
	};

	/** Reads an array; false (with the reader's error message set) when the text is no JSON array. */
	template <class CharType>
	static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader, TArray<TSharedPtr<FJsonValue>>& OutArray, EFlags InOptions = EFlags::None)
	{
		TSharedPtr<FJsonValue> Value;
		if (!Reader->ReadValue(Value))
		{
			return false;
		}
		if (Value->Type != EJson::Array)
		{
			Reader->SetErrorMessage(TEXT("Expected a JSON array."));
			return false;
		}
		OutArray = Value->AsArray();
		return true;
	}

	/** Reads an object; false (with the reader's error message set) when the text is no JSON object. */
	template <class CharType>
	static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader, TSharedPtr<FJsonObject>& OutObject, EFlags InOptions = EFlags::None)
	{
		TSharedPtr<FJsonValue> Value;
		if (!Reader->ReadValue(Value))
		{
			return false;
		}
		if (Value->Type != EJson::Object)
		{
			Reader->SetErrorMessage(TEXT("Expected a JSON object."));
			return false;
		}
		OutObject = Value->AsObject();
		return true;
	}

	/** Reads any JSON value. */
	template <class CharType>
	static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader, TSharedPtr<FJsonValue>& OutValue, EFlags InOptions = EFlags::None)
	{
		return Reader->ReadValue(OutValue);
	}

	template <class CharType, class PrintPolicy>
	static bool Serialize(const TArray<TSharedPtr<FJsonValue>>& Array, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		Writer->WriteArrayStart();
		for (const TSharedPtr<FJsonValue>& Element : Array)
		{
			WriteElement(Element, FString(), Writer, false);
		}
		Writer->WriteArrayEnd();
		return !bCloseWriter || Writer->Close();
	}

	template <class CharType, class PrintPolicy>
	static bool Serialize(const TSharedRef<FJsonObject>& Object, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		WriteObjectBody(*Object, FString(), Writer, false);
		return !bCloseWriter || Writer->Close();
	}

	/** Writes one value; inside an object it needs the identifier, at the top or inside an array none. */
	template <class CharType, class PrintPolicy>
	static bool Serialize(const TSharedPtr<FJsonValue>& Value, const FString& Identifier, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		WriteElement(Value, Identifier, Writer, !Identifier.IsEmpty());
		return !bCloseWriter || Writer->Close();
	}

private:
	template <class CharType, class PrintPolicy>
	static void WriteObjectBody(const FJsonObject& Object, const FString& Identifier, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bWithIdentifier)
	{
		if (bWithIdentifier)
		{
			Writer->WriteObjectStart(Identifier);
		}
		else
		{
			Writer->WriteObjectStart();
		}
		for (const auto& Pair : Object.Values)
		{
			WriteElement(Pair.Value, Pair.Key, Writer, true);
		}
		Writer->WriteObjectEnd();
	}

	template <class CharType, class PrintPolicy>
	static void WriteElement(const TSharedPtr<FJsonValue>& Value, const FString& Identifier, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bWithIdentifier)
	{
		const EJson Type = Value.IsValid() ? Value->Type : EJson::Null;
		switch (Type)
		{
			case EJson::None:
			case EJson::Null:
				if (bWithIdentifier)
				{
					Writer->WriteNull(Identifier);
				}
				else
				{
					Writer->WriteNull();
				}
				break;
			case EJson::String:
				if (bWithIdentifier)
				{
					Writer->WriteValue(Identifier, Value->AsString());
				}
				else
				{
					Writer->WriteValue(Value->AsString());
				}
				break;
			case EJson::Number:
				if (bWithIdentifier)
				{
					Writer->WriteValue(Identifier, Value->AsNumber());
				}
				else
				{
					Writer->WriteValue(Value->AsNumber());
				}
				break;
			case EJson::Boolean:
				if (bWithIdentifier)
				{
					Writer->WriteValue(Identifier, Value->AsBool());
				}
				else
				{
					Writer->WriteValue(Value->AsBool());
				}
				break;
			case EJson::Array:
				if (bWithIdentifier)
				{
					Writer->WriteArrayStart(Identifier);
				}
				else
				{
					Writer->WriteArrayStart();
				}
				for (const TSharedPtr<FJsonValue>& Element : Value->AsArray())
				{
					WriteElement(Element, FString(), Writer, false);
				}
				Writer->WriteArrayEnd();
				break;
			case EJson::Object:
			{
				const TSharedPtr<FJsonObject>& Object = Value->AsObject();
				if (Object.IsValid())
				{
					WriteObjectBody(*Object, Identifier, Writer, bWithIdentifier);
				}
				else
				{
					WriteElement(TSharedPtr<FJsonValue>(), Identifier, Writer, bWithIdentifier);
				}
				break;
			}
		}
	}
};
