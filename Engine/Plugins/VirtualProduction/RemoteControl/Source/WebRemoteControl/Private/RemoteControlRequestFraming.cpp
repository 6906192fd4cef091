#include "RemoteControlRequestFraming.h"
#include "RemoteControlRequestTarget.h"
#include "Misc/Parse.h"
#include <algorithm>
#include <cstring>
#include <string>

namespace
{
	bool IsBlank(char Char)
	{
		return Char == ' ' || Char == '\t';
	}

	/** The text between Begin and End without blanks at either end. */
	void Trim(const char*& Begin, const char*& End)
	{
		while (Begin < End && IsBlank(*Begin))
		{
			++Begin;
		}
		while (End > Begin && IsBlank(End[-1]))
		{
			--End;
		}
	}

	bool EqualsIgnoringCase(const char* Begin, const char* End, const char* Word)
	{
		const size_t Length = std::strlen(Word);
		if ((size_t)(End - Begin) != Length)
		{
			return false;
		}
		for (size_t Index = 0; Index < Length; ++Index)
		{
			if (FChar::ToLower((TCHAR)(unsigned char)Begin[Index]) != FChar::ToLower((TCHAR)(unsigned char)Word[Index]))
			{
				return false;
			}
		}
		return true;
	}

	bool StartsWithIgnoringCase(const char* Begin, const char* End, const char* Word)
	{
		const size_t Length = std::strlen(Word);
		return (size_t)(End - Begin) >= Length && EqualsIgnoringCase(Begin, Begin + Length, Word);
	}

	/** A character of a token: a method or a field name. */
	bool IsTokenCharacter(char Char)
	{
		return (Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z') || (Char >= '0' && Char <= '9') || (Char != 0 && std::strchr("!#$%&'*+-.^_`|~", Char) != nullptr);
	}

	/** A byte a field value or a chunk extension may hold: visible characters, blanks and bytes past ASCII, no control character. */
	bool IsValueCharacter(char Char)
	{
		const unsigned char Byte = (unsigned char)Char;
		return Byte == '\t' || (Byte >= 0x20 && Byte != 0x7F);
	}

	/** The methods the server's router knows; another is refused before anything routes it. */
	bool IsKnownMethod(const std::string& Method)
	{
		static const char* const Methods[] = {"GET", "HEAD", "POST", "PUT", "DELETE", "OPTIONS", "PATCH"};
		for (const char* Known : Methods)
		{
			if (Method == Known)
			{
				return true;
			}
		}
		return false;
	}

	/** A text of the request as a refusal quotes it: its first 64 bytes. */
	FString Quoted(const char* Text, size_t Length)
	{
		return FString(UTF8_TO_TCHAR(std::string(Text, FMath::Min<size_t>(Length, 64)).c_str()));
	}

	FString MaxText(size_t Bytes)
	{
		if (Bytes % (1024 * 1024) == 0)
		{
			return FString::Printf(TEXT("%llu MiB"), (unsigned long long)(Bytes / (1024 * 1024)));
		}
		return Bytes % 1024 == 0 ? FString::Printf(TEXT("%llu KiB"), (unsigned long long)(Bytes / 1024)) : FString::Printf(TEXT("%llu bytes"), (unsigned long long)Bytes);
	}
}

FRemoteControlRequestFraming::FRemoteControlRequestFraming(size_t InMaxHeadBytes, size_t InMaxBodyBytes, size_t InMaxChunkOverheadBytes)
	: MaxHeadBytes(InMaxHeadBytes)
	, MaxBodyBytes(InMaxBodyBytes)
	, MaxChunkOverheadBytes(InMaxChunkOverheadBytes)
{
}

size_t FRemoteControlRequestFraming::FindLineEnd(const char* Data, size_t Size, size_t From)
{
	const void* NewLine = From < Size ? std::memchr(Data + From, '\n', Size - From) : nullptr;
	return NewLine ? (size_t)(static_cast<const char*>(NewLine) - Data) + 1 : 0;
}

FRemoteControlRequestFraming::EState FRemoteControlRequestFraming::Scan(const char* Data, size_t Size)
{
	bool bProgress = true;
	while (State == EState::NeedMore && bProgress)
	{
		switch (Phase)
		{
			case EPhase::Head:
				bProgress = ScanHead(Data, Size);
				break;
			case EPhase::Body:
				bProgress = Size - HeadLength >= ContentLength;
				if (bProgress)
				{
					Finish(Data, HeadLength + (size_t)ContentLength);
				}
				break;
			case EPhase::ChunkSize:
				bProgress = ScanChunkSize(Data, Size);
				break;
			case EPhase::ChunkData:
			{
				const uint64 Available = Size - Offset;
				const uint64 Taken = FMath::Min(Available, ChunkBytesLeft);
				Offset += (size_t)Taken;
				ChunkBytesLeft -= Taken;
				bProgress = ChunkBytesLeft == 0;
				if (bProgress)
				{
					Phase = EPhase::ChunkDataEnd;
				}
				break;
			}
			case EPhase::ChunkDataEnd:
				bProgress = ScanChunkDataEnd(Data, Size);
				break;
			case EPhase::Trailer:
				bProgress = ScanTrailer(Data, Size);
				break;
		}
	}
	return State;
}

bool FRemoteControlRequestFraming::ScanHead(const char* Data, size_t Size)
{
	const size_t LineEnd = FindLineEnd(Data, Size, Offset);
	if (LineEnd == 0 || LineEnd > MaxHeadBytes)
	{
		if (FMath::Max(LineEnd, Size) > MaxHeadBytes)
		{
			Refuse(431, FString::Printf(TEXT("The request's head is longer than %s."), *MaxText(MaxHeadBytes)));
		}
		return false;
	}
	const size_t LineOffset = Offset;
	Offset = LineEnd;
	const char* Line = Data + LineOffset;
	const size_t Length = LineEnd - LineOffset;
	// Readers differ on a bare LF: one ends the line (or the head) there, another takes the line for no line at all
	// and reads on, so the fields after it would reach one reader and not the other.
	if (Length < 2 || Line[Length - 2] != '\r')
	{
		Refuse(400, TEXT("A line of the request's head ends in a bare LF: every line of a head ends in CR LF."));
		return false;
	}
	// The request line comes first; an empty line after it ends the head.
	if (LineOffset == 0)
	{
		return ReadRequestLine(Line, Length - 2);
	}
	if (Length != 2)
	{
		return ReadHeaderField(Line, Length - 2);
	}

	HeadLength = Offset;
	if (bChunked && bHasContentLength)
	{
		// Two lengths a proxy and this server could read differently: the request is refused rather than guessed at.
		Refuse(400, TEXT("The request has both Content-Length and Transfer-Encoding."));
	}
	else if (bChunked)
	{
		Phase = EPhase::ChunkSize;
	}
	else if (ContentLength > 0)
	{
		Phase = EPhase::Body;
	}
	else
	{
		Finish(Data, HeadLength);
	}
	return true;
}

bool FRemoteControlRequestFraming::ReadRequestLine(const char* Line, size_t Length)
{
	if (Length + 2 > MaxRequestLineBytes)
	{
		Refuse(414, FString::Printf(TEXT("The request's target is too long: its request line is longer than %s."), *MaxText(MaxRequestLineBytes)));
		return false;
	}
	// "METHOD target HTTP/1.1", one space between each.
	const char* End = Line + Length;
	const char* MethodEnd = static_cast<const char*>(std::memchr(Line, ' ', Length));
	const char* TargetEnd = MethodEnd ? static_cast<const char*>(std::memchr(MethodEnd + 1, ' ', End - MethodEnd - 1)) : nullptr;
	if (TargetEnd == nullptr || MethodEnd == Line || TargetEnd == MethodEnd + 1 || std::memchr(TargetEnd + 1, ' ', End - TargetEnd - 1) != nullptr)
	{
		Refuse(400, TEXT("The request line is not \"METHOD target HTTP/1.1\", one space between each."));
		return false;
	}
	Request.Method.assign(Line, MethodEnd);
	Request.Target.assign(MethodEnd + 1, TargetEnd);
	Request.Version.assign(TargetEnd + 1, End);
	if (!IsKnownMethod(Request.Method))
	{
		Refuse(501, FString::Printf(TEXT("The method \"%s\" is not one the server knows."),
			*Quoted(Request.Method.data(), Request.Method.size()).ReplaceCharWithEscapedChar()));
		return false;
	}
	if (Request.Version != "HTTP/1.1" && Request.Version != "HTTP/1.0")
	{
		Refuse(505, FString::Printf(TEXT("The HTTP version \"%s\" is not supported: send HTTP/1.1."), *Quoted(Request.Version.data(), Request.Version.size()).ReplaceCharWithEscapedChar()));
		return false;
	}
	// A target is visible ASCII, with at most one '?' before its query and no fragment: a client keeps a '#' and what
	// follows it to itself, and the library would cut the target there.
	const bool bVisible = std::all_of(Request.Target.begin(), Request.Target.end(), [](char Char) { return Char > ' ' && Char < 0x7F && Char != '#'; });
	if (!bVisible || std::count(Request.Target.begin(), Request.Target.end(), '?') > 1)
	{
		Refuse(400, TEXT("The request's target holds a character a target may not (a blank, a control character, a '#', a second '?' or a byte past ASCII)."));
		return false;
	}
	// The path is decoded here once: the routes match it, and the library is handed it escaped again.
	FString Reason;
	if (!RemoteControlRequestTarget::DecodePath(Request.Target, Request.Path, Reason))
	{
		Refuse(400, Reason);
		return false;
	}
	return true;
}

bool FRemoteControlRequestFraming::ReadHeaderField(const char* Line, size_t Length)
{
	// "Name: value": the name a token right at the line's start (a line starting with a blank would fold onto the
	// field before it, which readers unfold differently), the value without control characters.
	const char* End = Line + Length;
	const char* Colon = static_cast<const char*>(std::memchr(Line, ':', Length));
	if (Colon == nullptr || Colon == Line || !std::all_of(Line, Colon, IsTokenCharacter))
	{
		Refuse(400, FString::Printf(TEXT("A line of the request's head is no header field \"Name: value\" ('%s')."), *Quoted(Line, Colon ? Colon - Line : Length).ReplaceCharWithEscapedChar()));
		return false;
	}
	const char* Value = Colon + 1;
	const char* ValueEnd = End;
	Trim(Value, ValueEnd);
	FRemoteControlHeaderField Field {std::string(Line, Colon), std::string(Value, ValueEnd)};
	if (!std::all_of(Value, ValueEnd, IsValueCharacter))
	{
		Refuse(400, FString::Printf(TEXT("The request's header field %s holds a control character."), *Quoted(Field.Name.data(), Field.Name.size())));
		return false;
	}
	if (FRemoteControlRequest::GetLibraryLineLength(Field) > MaxFieldLineBytes)
	{
		Refuse(431, FString::Printf(TEXT("The request's header field %s is longer than %s."), *Quoted(Field.Name.data(), Field.Name.size()), *MaxText(MaxFieldLineBytes)));
		return false;
	}
	const char* NameBegin = Line;
	const char* NameEnd = Colon;
	if (EqualsIgnoringCase(NameBegin, NameEnd, "Content-Length"))
	{
		uint64 Parsed = 0;
		bool bOverflow = false;
		for (const char* Char = Value; Char < ValueEnd; ++Char)
		{
			if (*Char < '0' || *Char > '9')
			{
				Refuse(400, TEXT("The request's Content-Length is not a number."));
				return false;
			}
			bOverflow = bOverflow || Parsed > (MAX_uint64 - 9) / 10;
			Parsed = bOverflow ? MAX_uint64 : Parsed * 10 + (uint64)(*Char - '0');
		}
		if (Value == ValueEnd || (bHasContentLength && Parsed != ContentLength))
		{
			Refuse(400, TEXT("The request's Content-Length is not one number."));
			return false;
		}
		if (Parsed > MaxBodyBytes)
		{
			Refuse(413, FString::Printf(TEXT("The request body is larger than %s."), *MaxText(MaxBodyBytes)));
			return false;
		}
		bHasContentLength = true;
		ContentLength = Parsed;
	}
	else if (EqualsIgnoringCase(NameBegin, NameEnd, "Transfer-Encoding"))
	{
		// Only "chunked" alone: a body compressed on the way would have no length to check until it is unpacked.
		if (!EqualsIgnoringCase(Value, ValueEnd, "chunked"))
		{
			Refuse(501, FString::Printf(TEXT("Transfer-Encoding \"%s\" is not supported: send the body as it is, or chunked."),
				*Quoted(Value, ValueEnd - Value)));
			return false;
		}
		bChunked = true;
	}
	else if (EqualsIgnoringCase(NameBegin, NameEnd, "Content-Encoding") && !EqualsIgnoringCase(Value, ValueEnd, "identity"))
	{
		// The HTTP library would inflate a compressed body after its limit was checked on the bytes sent: a few
		// kilobytes of gzip or brotli become gigabytes. The body is refused before a byte of it is read.
		Refuse(415, FString::Printf(TEXT("Content-Encoding \"%s\" is not supported: send the body as it is."),
			*Quoted(Value, ValueEnd - Value)));
		return false;
	}
	else if (EqualsIgnoringCase(NameBegin, NameEnd, "Content-Type")
		&& (StartsWithIgnoringCase(Value, ValueEnd, "multipart/") || StartsWithIgnoringCase(Value, ValueEnd, "application/x-www-form-urlencoded")))
	{
		// The HTTP library reads a form's body itself, into parts or parameters, never as it was sent (and refuses
		// some that the framing took); the server takes JSON only.
		Refuse(415, FString::Printf(TEXT("The request body must be sent as \"Content-Type: application/json\", not as a form (\"%s\")."),
			*Quoted(Value, ValueEnd - Value)));
		return false;
	}
	else if (EqualsIgnoringCase(NameBegin, NameEnd, "Expect") && EqualsIgnoringCase(Value, ValueEnd, "100-continue") && Request.Version == "HTTP/1.1")
	{
		// An HTTP/1.0 client knows no "100 Continue": it sends its body at once, and the expectation is ignored.
		bExpectsContinue = true;
	}
	Request.Fields.push_back(MoveTemp(Field));
	return true;
}

bool FRemoteControlRequestFraming::ScanChunkSize(const char* Data, size_t Size)
{
	const size_t LineEnd = FindLineEnd(Data, Size, Offset);
	if (LineEnd == 0 || LineEnd - Offset > MaxChunkLineBytes)
	{
		if ((LineEnd == 0 ? Size : LineEnd) - Offset > MaxChunkLineBytes)
		{
			Refuse(400, TEXT("A chunk of the request body has a size line that is too long."));
		}
		return false;
	}
	const char* Char = Data + Offset;
	const char* End = Data + LineEnd;
	if (End - Char < 2 || End[-2] != '\r')
	{
		Refuse(400, TEXT("A chunk size line of the request body ends in a bare LF: every line ends in CR LF."));
		return false;
	}
	End -= 2;
	uint64 ChunkSize = 0;
	int32 Digits = 0;
	for (; Char < End && FChar::IsHexDigit((TCHAR)(unsigned char)*Char); ++Char, ++Digits)
	{
		if (Digits == 15)
		{
			// No chunk this large could fit the body anyway.
			Refuse(413, FString::Printf(TEXT("The request body is larger than %s."), *MaxText(MaxBodyBytes)));
			return false;
		}
		ChunkSize = ChunkSize * 16 + (uint64)FParse::HexDigit((TCHAR)(unsigned char)*Char);
	}
	// After the size only blanks and extensions (";name=value"), which the server ignores.
	if (Digits == 0 || (Char < End && *Char != ';' && !IsBlank(*Char)) || !std::all_of(Char, End, IsValueCharacter))
	{
		Refuse(400, TEXT("A chunk of the request body does not start with its size."));
		return false;
	}
	if (BodyBytes + ChunkSize > MaxBodyBytes)
	{
		Refuse(413, FString::Printf(TEXT("The request body is larger than %s."), *MaxText(MaxBodyBytes)));
		return false;
	}
	// Tiny chunks would let the bytes read grow far past the body's own.
	if ((LineEnd - HeadLength) - BodyBytes > MaxChunkOverheadBytes)
	{
		Refuse(413, FString::Printf(TEXT("The request body's chunk framing is larger than %s."), *MaxText(MaxChunkOverheadBytes)));
		return false;
	}
	Offset = LineEnd;
	BodyBytes += ChunkSize;
	ChunkBytesLeft = ChunkSize;
	if (ChunkSize == 0)
	{
		Phase = EPhase::Trailer;
	}
	else
	{
		ChunkSpans.emplace_back(Offset, (size_t)ChunkSize);
		Phase = EPhase::ChunkData;
	}
	return true;
}

bool FRemoteControlRequestFraming::ScanChunkDataEnd(const char* Data, size_t Size)
{
	// The chunk's data ends with CR LF, and nothing else.
	if (Offset < Size && Data[Offset] == '\n')
	{
		Refuse(400, TEXT("A chunk of the request body ends in a bare LF: every chunk ends in CR LF."));
		return false;
	}
	const bool bWhole = Size - Offset >= 2;
	if (!bWhole && (Offset == Size || Data[Offset] == '\r'))
	{
		return false;
	}
	if (!bWhole || Data[Offset] != '\r' || Data[Offset + 1] != '\n')
	{
		Refuse(400, TEXT("A chunk of the request body is longer than its size says."));
		return false;
	}
	Offset += 2;
	Phase = EPhase::ChunkSize;
	return true;
}

bool FRemoteControlRequestFraming::ScanTrailer(const char* Data, size_t Size)
{
	// The last chunk is followed by the empty line alone: the server takes no trailer fields (nothing would read them).
	const size_t Available = FMath::Min<size_t>(Size - Offset, 2);
	if (std::memcmp(Data + Offset, "\r\n", Available) != 0)
	{
		Refuse(400, TEXT("The request's chunked body has trailer fields (or no empty line after its last chunk): the server takes none."));
		return false;
	}
	if (Available < 2)
	{
		return false;
	}
	Finish(Data, Offset + 2);
	return true;
}

void FRemoteControlRequestFraming::Finish(const char* Data, size_t Length)
{
	if (bChunked)
	{
		Request.Body.reserve((size_t)BodyBytes);
		for (const std::pair<size_t, size_t>& Span : ChunkSpans)
		{
			Request.Body.append(Data + Span.first, Span.second);
		}
	}
	else
	{
		Request.Body.assign(Data + HeadLength, Length - HeadLength);
	}
	RequestLength = Length;
	State = EState::Complete;
}

void FRemoteControlRequestFraming::Refuse(int32 Status, const FString& Message)
{
	RefusalStatus = Status;
	RefusalMessage = Message;
	State = EState::Refused;
}
