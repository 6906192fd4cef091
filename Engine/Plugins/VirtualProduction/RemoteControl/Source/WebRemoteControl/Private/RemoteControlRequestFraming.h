#pragma once

#include "CoreMinimal.h"
#include "RemoteControlRequest.h"

/**
 * Reads one HTTP request from the bytes a connection has sent so far: its head, field by field, and its body, by its
 * length or its chunks. The server takes each request whole before anything acts on it: so no transfer encoding can
 * make it read more than its limits, and a client that sends slowly costs a connection, never the parser's time. A
 * compressed body (any Content-Encoding but "identity") is refused from its head, as the library would inflate it
 * past every limit.
 *
 * This reading is the only one: the checks read the request it gives (GetRequest), and the HTTP library is handed
 * that request written again. So the head is read strictly, and whatever two readers could take two ways is refused
 * with 400: a line that ends in a bare LF, a folded line, a line that is no "Name: value", a control character in a
 * value, a request line that is not "METHOD target HTTP/1.x", a target whose escapes read two ways. The target's path
 * is decoded once, here (RemoteControlRequestTarget): the routes match that path, and the library reads the same.
 *
 * Scan is called again as more bytes arrive (the same bytes and more behind them) and goes on from where it stopped.
 */
class FRemoteControlRequestFraming
{
public:
	enum class EState : uint8
	{
		/** The request is not whole yet. */
		NeedMore,
		/** The request is whole: GetRequestLength bytes. */
		Complete,
		/** The request is refused: GetRefusalStatus and GetRefusalMessage say why; the connection is closed after the reply. */
		Refused,
	};

	/**
	 * MaxHeadBytes bounds the head (and the chunked trailer), MaxBodyBytes the body as the handler gets it, and
	 * MaxChunkOverheadBytes what chunk framing may add to the body's data.
	 */
	FRemoteControlRequestFraming(size_t InMaxHeadBytes, size_t InMaxBodyBytes, size_t InMaxChunkOverheadBytes = 64 * 1024);

	/** Scans Data[0, Size): the bytes of this request (and maybe of the next ones) since its first byte. */
	EState Scan(const char* Data, size_t Size);

	EState GetState() const { return State; }
	bool IsHeadComplete() const { return Phase != EPhase::Head; }
	/** The head is whole, its body is to come, and the client waits for "100 Continue" before sending it. */
	bool IsWaitingForContinue() const { return bExpectsContinue && IsHeadComplete() && State == EState::NeedMore; }
	size_t GetHeadLength() const { return HeadLength; }
	size_t GetRequestLength() const { return RequestLength; }
	/** The request as read: its head once the head is whole, its body too once the request is Complete. */
	const FRemoteControlRequest& GetRequest() const { return Request; }
	FRemoteControlRequest TakeRequest() { return MoveTemp(Request); }
	int32 GetRefusalStatus() const { return RefusalStatus; }
	const FString& GetRefusalMessage() const { return RefusalMessage; }

	/** The longest chunk-size line (size and extensions). */
	static constexpr size_t MaxChunkLineBytes = 1024;
	/** The longest request line and header field line (CR LF included) the HTTP library reads, as it writes them. */
	static constexpr size_t MaxRequestLineBytes = 8192;
	static constexpr size_t MaxFieldLineBytes = 8192;

private:
	enum class EPhase : uint8
	{
		Head,
		Body,
		ChunkSize,
		ChunkData,
		ChunkDataEnd,
		Trailer,
	};

	/** The end of the line that starts at Offset (the index after its '\n'), or 0 when the line is not whole yet. */
	static size_t FindLineEnd(const char* Data, size_t Size, size_t Offset);

	bool ScanHead(const char* Data, size_t Size);
	/** Line and Length: the line without its CR LF. False when it is refused. */
	bool ReadRequestLine(const char* Line, size_t Length);
	bool ReadHeaderField(const char* Line, size_t Length);
	bool ScanChunkSize(const char* Data, size_t Size);
	bool ScanChunkDataEnd(const char* Data, size_t Size);
	bool ScanTrailer(const char* Data, size_t Size);
	void Finish(const char* Data, size_t Length);
	void Refuse(int32 Status, const FString& Message);

	size_t MaxHeadBytes;
	size_t MaxBodyBytes;
	size_t MaxChunkOverheadBytes;
	EState State = EState::NeedMore;
	EPhase Phase = EPhase::Head;
	/** Where scanning goes on. */
	size_t Offset = 0;
	size_t HeadLength = 0;
	size_t RequestLength = 0;
	/** Content-Length, when the head gave one. */
	bool bHasContentLength = false;
	uint64 ContentLength = 0;
	bool bChunked = false;
	bool bExpectsContinue = false;
	/** Chunked: the data bytes so far, what is left of the current chunk, and where each chunk's data lies. */
	uint64 BodyBytes = 0;
	uint64 ChunkBytesLeft = 0;
	std::vector<std::pair<size_t, size_t>> ChunkSpans;
	FRemoteControlRequest Request;
	int32 RefusalStatus = 0;
	FString RefusalMessage;
};
