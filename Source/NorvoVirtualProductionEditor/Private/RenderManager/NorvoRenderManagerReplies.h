#pragma once

#include "CoreMinimal.h"
#include "RenderManager/NorvoRenderJobData.h"

// The render manager's reply bodies are outside input: each is read by a function of its bytes alone (the fuzz
// targets call them as they are), with bounds on size and nesting before any JSON is built.

/** Deepest nesting of arrays and objects a reply may have; deeper bodies are refused unread. */
constexpr int32 NorvoRenderManagerReplyMaxDepth = 64;
/** The largest body of a reply that carries an id. */
constexpr int32 NorvoRenderManagerIdReplyMaxBytes = 64 * 1024;
/** The largest job list read: far more than the jobs of any studio, far less than what would strain the editor. */
constexpr int32 NorvoRenderJobListMaxBytes = 16 * 1024 * 1024;

enum class ENorvoIdReplyKind : uint8
{
	/** A JSON object whose "id" is a number from 0 to the largest 32-bit integer (a fraction is dropped). */
	Usable,
	/** Not a JSON object, or too large or too deep to be read. */
	NotAnObject,
	/** A JSON object without a usable "id": none, not a number, negative or too large for 32 bits. */
	NoUsableId,
};

struct FNorvoIdReply
{
	ENorvoIdReplyKind Kind = ENorvoIdReplyKind::NotAnObject;
	int32 Id = -1;
};

/** Reads the reply to the project request or to the creation of a recording: Length bytes of UTF-8 from Body. */
NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoIdReply ParseNorvoRenderManagerIdReply(const uint8* Body, int32 Length);

enum class ENorvoJobListReplyKind : uint8
{
	/** A JSON array whose first six elements (at most) are complete jobs. */
	Usable,
	/** Not JSON at all, or too large or too deep to be read. */
	NotJson,
	/** JSON, but not an array. */
	NotAList,
	/** Among the first six elements, one is not an object or misses a field. */
	BadJob,
};

struct FNorvoJobListReply
{
	ENorvoJobListReplyKind Kind = ENorvoJobListReplyKind::NotJson;
	/** The jobs in the list's order; empty unless the reply is usable. */
	TArray<FNorvoRenderJobData> Jobs;
};

/** How many jobs of the list are read; the rest are left out. */
constexpr int32 NorvoRenderJobListMaxJobs = 6;

/** Reads the reply to the job-list request: Length bytes of UTF-8 from Body. */
NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoJobListReply ParseNorvoRenderJobListReply(const uint8* Body, int32 Length);

/** The largest body of a job's creation reply. */
constexpr int32 NorvoRenderManagerJobReplyMaxBytes = 64 * 1024;

/** The reply to a job's creation: its id, and the camera the render manager says it renders. */
struct FNorvoJobReply
{
	/** NotAnObject, NoUsableId (no usable "id" or no string "camera"), or Usable. */
	ENorvoIdReplyKind Kind = ENorvoIdReplyKind::NotAnObject;
	int32 Id = -1;
	FString Camera;
};

/** Reads the reply to a job's creation: Length bytes of UTF-8 from Body. */
NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoJobReply ParseNorvoRenderManagerJobReply(const uint8* Body, int32 Length);
