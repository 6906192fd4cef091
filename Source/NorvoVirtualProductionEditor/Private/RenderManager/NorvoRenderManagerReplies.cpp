/*
 * Parses the render manager's reply bodies without trusting them. ReadBoundedJson refuses null,
 * empty, oversized or too deeply nested bodies before it decodes UTF-8 and parses JSON. Each
 * parser then checks the shape it needs, and Kind records the first check that failed. Id and job
 * replies need an object whose id fits in a signed 32-bit range, and a job reply also needs a
 * string camera. A job list needs an array whose first NorvoRenderJobListMaxJobs elements all pass
 * UNorvoRenderManager::ParseRenderJob.
 */
#include "RenderManager/NorvoRenderManagerReplies.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "NorvoRemoteInput.h"
#include "RenderManager/NorvoRenderManager.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	/** The JSON value of a body within the bounds; null when it is out of them or no JSON. */
	TSharedPtr<FJsonValue> ReadBoundedJson(const uint8* Body, int32 Length, int32 MaxBytes)
	{
		// Nesting depth is measured on the raw bytes before any JSON tree exists; an id reply of
		// 70 KB, above the 64 KiB limit, comes back null.
		if (Body == nullptr || Length <= 0 || Length > MaxBytes || !NorvoRemoteInput::IsJsonWithinDepth((const ANSICHAR*)Body, Length, NorvoRenderManagerReplyMaxDepth))
		{
			return nullptr;
		}
		// The conversion uses the given length, so the body does not need a terminating zero.
		const FUTF8ToTCHAR Converted((const ANSICHAR*)Body, Length);
		const FString Text(Converted.Length(), Converted.Get());
		TSharedPtr<FJsonValue> Value;
		const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(Text);
		if (!FJsonSerializer::Deserialize(Reader, Value))
		{
			return nullptr;
		}
		return Value;
	}
}

FNorvoIdReply ParseNorvoRenderManagerIdReply(const uint8* Body, int32 Length)
{
	FNorvoIdReply Reply;
	const TSharedPtr<FJsonValue> Value = ReadBoundedJson(Body, Length, NorvoRenderManagerIdReplyMaxBytes);
	const TSharedPtr<FJsonObject>* Object = nullptr;
	if (!Value.IsValid() || !Value->TryGetObject(Object) || Object == nullptr || !Object->IsValid())
	{
		// Kind keeps its default of NotAnObject here.
		return Reply;
	}
	// From here on the body is an object, so any later failure is NoUsableId.
	Reply.Kind = ENorvoIdReplyKind::NoUsableId;
	double Number = 0.0;
	// Ids count from 0; -1 means "none" to the client, and a value beyond 32 bits has no truncation to speak of.
	if (!(*Object)->TryGetNumberField(TEXT("id"), Number) || !(Number >= 0.0 && Number < 2147483648.0))
	{
		return Reply;
	}
	Reply.Kind = ENorvoIdReplyKind::Usable;
	// The fraction is truncated, so 12.7 gives 12; NaN never gets this far because both
	// comparisons are false for it.
	Reply.Id = (int32)Number;
	return Reply;
}

FNorvoJobReply ParseNorvoRenderManagerJobReply(const uint8* Body, int32 Length)
{
	FNorvoJobReply Reply;
	const TSharedPtr<FJsonValue> Value = ReadBoundedJson(Body, Length, NorvoRenderManagerJobReplyMaxBytes);
	const TSharedPtr<FJsonObject>* Object = nullptr;
	if (!Value.IsValid() || !Value->TryGetObject(Object) || Object == nullptr || !Object->IsValid())
	{
		return Reply;
	}
	Reply.Kind = ENorvoIdReplyKind::NoUsableId;
	double Number = 0.0;
	FString Camera;
	// A camera given as a number or null fails just like a missing one.
	if (!(*Object)->TryGetNumberField(TEXT("id"), Number) || !(Number >= 0.0 && Number < 2147483648.0) || !(*Object)->TryGetStringField(TEXT("camera"), Camera))
	{
		return Reply;
	}
	Reply.Kind = ENorvoIdReplyKind::Usable;
	Reply.Id = (int32)Number;
	Reply.Camera = Camera;
	return Reply;
}

FNorvoJobListReply ParseNorvoRenderJobListReply(const uint8* Body, int32 Length)
{
	FNorvoJobListReply Reply;
	const TSharedPtr<FJsonValue> Value = ReadBoundedJson(Body, Length, NorvoRenderJobListMaxBytes);
	if (!Value.IsValid())
	{
		// Kind keeps its default of NotJson.
		return Reply;
	}
	const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
	if (!Value->TryGetArray(Elements) || Elements == nullptr)
	{
		Reply.Kind = ENorvoJobListReplyKind::NotAList;
		return Reply;
	}
	// With ten elements only indices 0 to 5 are read, and the rest are ignored even when they are
	// malformed.
	for (int32 Index = 0; Index < FMath::Min(Elements->Num(), NorvoRenderJobListMaxJobs); ++Index)
	{
		const TSharedPtr<FJsonValue>& Element = (*Elements)[Index];
		const TSharedPtr<FJsonObject>* JobObject = nullptr;
		FNorvoRenderJobData Job;
		if (!Element.IsValid() || !Element->TryGetObject(JobObject) || JobObject == nullptr || !UNorvoRenderManager::ParseRenderJob(*JobObject, Job))
		{
			Reply.Kind = ENorvoJobListReplyKind::BadJob;
			// One bad job discards the jobs already read, keeping Jobs empty unless the reply is
			// usable.
			Reply.Jobs.Reset();
			return Reply;
		}
		Reply.Jobs.Add(Job);
	}
	// An empty array is usable and yields no jobs.
	Reply.Kind = ENorvoJobListReplyKind::Usable;
	return Reply;
}
