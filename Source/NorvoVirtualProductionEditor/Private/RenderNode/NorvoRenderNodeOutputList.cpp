#include "RenderNode/NorvoRenderNodeOutputList.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	using FCondensedWriterFactory = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>;

	int32 Utf8Length(const FString& Text)
	{
		return FTCHARToUTF8(*Text, Text.Len()).Length();
	}

	FString ToCondensedText(const TSharedRef<FJsonObject>& Object)
	{
		FString Text;
		TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = FCondensedWriterFactory::Create(&Text);
		FJsonSerializer::Serialize(Object, Writer);
		return Text;
	}

	TSharedRef<FJsonObject> MakeData(const TArray<FString>& Paths, int32 First, int32 Count, int32 Part, int32 Parts)
	{
		TArray<TSharedPtr<FJsonValue>> Values;
		Values.Reserve(Count);
		for (int32 Index = First; Index < First + Count; ++Index)
		{
			Values.Add(MakeShared<FJsonValueString>(Paths[Index]));
		}
		TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
		Data->SetArrayField(TEXT("path"), Values);
		Data->SetNumberField(TEXT("part"), Part);
		Data->SetNumberField(TEXT("parts"), Parts);
		return Data;
	}

	/** The bytes of the whole event, as the headless module sends it, around Data. */
	int32 EventBytes(const FString& EventName, const TSharedRef<FJsonObject>& Data)
	{
		TSharedRef<FJsonObject> Envelope = MakeShared<FJsonObject>();
		Envelope->SetStringField(TEXT("event"), EventName);
		Envelope->SetObjectField(TEXT("data"), Data);
		return Utf8Length(ToCondensedText(Envelope));
	}

	/** What Path adds to the list: its quoted, escaped text as the writer puts it in an array. */
	int32 EntryBytes(const FString& Path)
	{
		FString Text;
		TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = FCondensedWriterFactory::Create(&Text);
		Writer->WriteArrayStart();
		Writer->WriteValue(Path);
		Writer->WriteArrayEnd();
		Writer->Close();
		return Utf8Length(Text) - 2;
	}
}

TArray<FString> NorvoRenderNodeOutputList::BuildEventData(const FString& EventName, const TArray<FString>& Paths, int32 MaxBytes)
{
	// The envelope with an empty list, its part numbers as wide as they can get: each part can hold one path at least.
	const int32 WidestNumber = FMath::Max(1, Paths.Num());
	const int32 FixedBytes = EventBytes(EventName, MakeData(Paths, 0, 0, WidestNumber, WidestNumber));

	// Where each part starts: as many paths as fit, a comma between two. A path that alone is too long goes on its
	// own, for the sender to refuse with its error rather than lose the paths around it.
	TArray<int32> PartStarts;
	PartStarts.Add(0);
	int32 PartBytes = FixedBytes;
	for (int32 Index = 0; Index < Paths.Num(); ++Index)
	{
		const bool bFirstOfPart = Index == PartStarts.Last();
		const int32 Added = EntryBytes(Paths[Index]) + (bFirstOfPart ? 0 : 1);
		if (!bFirstOfPart && PartBytes + Added > MaxBytes)
		{
			PartStarts.Add(Index);
			PartBytes = FixedBytes + Added - 1;
			continue;
		}
		PartBytes += Added;
	}

	TArray<FString> Events;
	const int32 Parts = PartStarts.Num();
	for (int32 Part = 0; Part < Parts; ++Part)
	{
		const int32 End = Part + 1 < Parts ? PartStarts[Part + 1] : Paths.Num();
		Events.Add(ToCondensedText(MakeData(Paths, PartStarts[Part], End - PartStarts[Part], Part + 1, Parts)));
	}
	return Events;
}
