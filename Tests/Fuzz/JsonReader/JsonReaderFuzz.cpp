/*
 * Reads the input as UTF-8 JSON and walks the resulting tree through every typed accessor. It then
 * serializes the tree with the condensed print policy and with the pretty one, parsing each output
 * again and comparing it with the first tree. ReadEveryValue recurses through arrays and object
 * fields. CheckWrittenReadsBack runs only after a successful parse, because it dereferences the
 * value. Every failure goes through NorvoFuzz::Check.
 */
#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "FuzzSupport.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

// JSON text as every reader of the engine takes it: the values it gives, each read as every kind a caller may ask
// for, and what the writer makes of them reading back as the same values.

namespace
{
	// Reads Value as integer type T and drops the result, so only the conversion for each width
	// and signedness is exercised.
	template <typename T>
	void ReadAsInteger(const FJsonValue& Value)
	{
		T Number = 0;
		Value.TryGetNumber(Number);
	}

	void ReadEveryValue(const TSharedPtr<FJsonValue>& Value)
	{
		// Array elements and field values may be null, so the recursion stops here instead of
		// dereferencing them.
		if (!Value.IsValid())
		{
			return;
		}
		double Double = 0.0;
		float Float = 0.0f;
		FString String;
		bool bBool = false;
		Value->TryGetNumber(Double);
		Value->TryGetNumber(Float);
		ReadAsInteger<int8>(*Value);
		ReadAsInteger<int16>(*Value);
		ReadAsInteger<int32>(*Value);
		ReadAsInteger<int64>(*Value);
		ReadAsInteger<uint8>(*Value);
		ReadAsInteger<uint16>(*Value);
		ReadAsInteger<uint32>(*Value);
		ReadAsInteger<uint64>(*Value);
		Value->TryGetString(String);
		Value->TryGetBool(bBool);
		const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
		// Arrays and objects are walked recursively, so the nesting of the input sets the
		// recursion depth here.
		if (Value->TryGetArray(Array))
		{
			for (const TSharedPtr<FJsonValue>& Element : *Array)
			{
				ReadEveryValue(Element);
			}
		}
		const TSharedPtr<FJsonObject>* Object = nullptr;
		if (Value->TryGetObject(Object) && Object->IsValid())
		{
			for (const TPair<FString, TSharedPtr<FJsonValue>>& Field : (*Object)->Values)
			{
				// Every key met while iterating Values must also be found by HasField, which keeps
				// iteration and lookup consistent.
				NorvoFuzz::Check((*Object)->HasField(Field.Key), TEXT("a field read cannot be found: ") + Field.Key);
				ReadEveryValue(Field.Value);
			}
		}
	}

	template <class PrintPolicy>
	void CheckWrittenReadsBack(const TSharedPtr<FJsonValue>& Value)
	{
		FString Written;
		const TSharedRef<TJsonWriter<TCHAR, PrintPolicy>> Writer = TJsonWriterFactory<TCHAR, PrintPolicy>::Create(&Written);
		FJsonSerializer::Serialize(Value, FString(), Writer);
		TSharedPtr<FJsonValue> Reread;
		const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Written);
		// The written text must parse again; a failure reports the reader's message and the text.
		NorvoFuzz::Check(FJsonSerializer::Deserialize(Reader, Reread) && Reread.IsValid(), TEXT("written JSON does not read: ") + Reader->GetErrorMessage() + TEXT(" in ") + Written);
		// A value the writer changes on its way to text fails this comparison.
		NorvoFuzz::Check(FJsonValue::CompareEqual(*Value, *Reread), TEXT("written JSON reads differently: ") + Written);
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	TSharedPtr<FJsonValue> Value;
	const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(NorvoFuzz::Utf8Text(Data, Size));
	if (!FJsonSerializer::Deserialize(Reader, Value))
	{
		NorvoFuzz::Check(!Reader->GetErrorMessage().IsEmpty(), TEXT("JSON that does not read must say why"));
		return 0;
	}
	NorvoFuzz::Check(Value.IsValid(), TEXT("JSON that reads must give a value"));
	ReadEveryValue(Value);
	// Each policy is checked separately, since each produces its own text that must read back.
	CheckWrittenReadsBack<TCondensedJsonPrintPolicy<TCHAR>>(Value);
	CheckWrittenReadsBack<TPrettyJsonPrintPolicy<TCHAR>>(Value);
	return 0;
}
