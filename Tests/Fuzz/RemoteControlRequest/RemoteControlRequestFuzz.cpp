#include "CoreMinimal.h"
#include "FuzzSupport.h"
#include "RemoteControlOriginPolicy.h"
#include "RemoteControlRequestFraming.h"
#include "RemoteControlRequestTarget.h"
#include "RemoteControlRoutes.h"
#include <cstring>
#include <httplib.h>
#include <memory>
#include <strings.h>

// The bytes a client sends the Remote Control server, read by its framing, which takes a request whole before
// anything acts on it, and by the HTTP library, whose router then serves it. Small limits here, so inputs reach them.
//
// - Whatever arrives, the framing ends within its limits, and comes to the same reading whether the bytes arrive at
//   once or a few at a time.
// - A request the framing takes is read as it was sent: its request line and each field line hold exactly the
//   method, target, version, names and values the framing gives.
// - The library, handed the request as the server hands it over, reads exactly that: method, the path the framing
//   decoded, version, every field and the body. Handed the client's own bytes instead, it reads the same wherever it
//   takes them at all (it decodes '%' in values, which is why the server never hands them over).
// - The route the server finds for a head (to refuse it before its body is invited) is the one the library's router,
//   given the server's routes, serves the request by; no route for one is no route for the other.
// - The server on 127.0.0.1:30010 admits a request only for one Host that is its address or localhost, with its own
//   port or none, as sent.

namespace
{
	constexpr size_t MaxHeadBytes = 512;
	constexpr size_t MaxBodyBytes = 2048;
	constexpr size_t MaxChunkOverheadBytes = 256;
	/** The most the bytes of a body may be: chunk framing, the last chunk-size line and the empty line after it included. */
	constexpr size_t MaxBodyBytesRead = MaxBodyBytes + MaxChunkOverheadBytes + FRemoteControlRequestFraming::MaxChunkLineBytes + 2;
	constexpr uint32 ServerPort = 30010;

	/** The fields the server deals with itself and so never hands the library: the body's framing, Expect (answered) and Range (whole replies). */
	bool IsAnsweredByServer(const std::string& Name)
	{
		for (const char* Answered : {"Content-Length", "Transfer-Encoding", "Expect", "Range"})
		{
			if (strcasecmp(Name.c_str(), Answered) == 0)
			{
				return true;
			}
		}
		return false;
	}

	/** The fields the library adds to those it read: the connection's ends. */
	const char* const LibraryOwnFields[] = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"};

	FString Text(const std::string& Bytes)
	{
		return FString(UTF8_TO_TCHAR(Bytes.substr(0, 200).c_str())).ReplaceCharWithEscapedChar();
	}

	void CheckWithinLimits(const FRemoteControlRequestFraming& Framing, size_t Size)
	{
		switch (Framing.GetState())
		{
			case FRemoteControlRequestFraming::EState::Complete:
				NorvoFuzz::Check(Framing.GetRequestLength() <= Size && Framing.GetHeadLength() <= Framing.GetRequestLength(), TEXT("a request longer than what arrived"));
				NorvoFuzz::Check(Framing.GetHeadLength() <= MaxHeadBytes, TEXT("a request with a head over the limit was taken"));
				NorvoFuzz::Check(Framing.GetRequestLength() - Framing.GetHeadLength() <= MaxBodyBytesRead, TEXT("a request with a body over the limit was taken"));
				NorvoFuzz::Check(Framing.GetRequest().Body.size() <= MaxBodyBytes, TEXT("a body over the limit was read"));
				break;
			case FRemoteControlRequestFraming::EState::Refused:
			{
				const int32 Status = Framing.GetRefusalStatus();
				NorvoFuzz::Check(Status == 400 || Status == 413 || Status == 414 || Status == 415 || Status == 431 || Status == 501 || Status == 505,
					FString::Printf(TEXT("a refusal with status %d"), Status));
				NorvoFuzz::Check(!Framing.GetRefusalMessage().IsEmpty(), TEXT("a refusal says no reason"));
				break;
			}
			case FRemoteControlRequestFraming::EState::NeedMore:
				NorvoFuzz::Check(Framing.IsHeadComplete() || Size <= MaxHeadBytes, TEXT("the framing waits on a head over the limit"));
				NorvoFuzz::Check(Size - Framing.GetHeadLength() <= MaxBodyBytesRead, TEXT("the framing waits on a body over the limit"));
				break;
		}
	}

	bool SameRequest(const FRemoteControlRequest& A, const FRemoteControlRequest& B)
	{
		const auto SameField = [](const FRemoteControlHeaderField& X, const FRemoteControlHeaderField& Y) { return X.Name == Y.Name && X.Value == Y.Value; };
		return A.Method == B.Method && A.Target == B.Target && A.Path == B.Path && A.Version == B.Version && A.Body == B.Body && A.Fields.size() == B.Fields.size()
			&& std::equal(A.Fields.begin(), A.Fields.end(), B.Fields.begin(), SameField);
	}

	/** The head's lines hold exactly what the framing read: nothing it left out, nothing it changed. */
	void CheckReadAsSent(const char* Head, size_t HeadLength, const FRemoteControlRequest& Request)
	{
		std::vector<std::string> Lines;
		for (size_t Start = 0; Start < HeadLength;)
		{
			const char* End = static_cast<const char*>(std::memchr(Head + Start, '\n', HeadLength - Start));
			NorvoFuzz::Check(End != nullptr && End > Head + Start && End[-1] == '\r', TEXT("a head was taken with a line that does not end in CR LF"));
			Lines.emplace_back(Head + Start, End - 1);
			Start = (size_t)(End - Head) + 1;
		}
		NorvoFuzz::Check(Lines.size() == Request.Fields.size() + 2 && Lines.back().empty(), TEXT("the head's lines are not its request line, its fields and an empty line"));
		NorvoFuzz::Check(Lines[0] == Request.Method + " " + Request.Target + " " + Request.Version, FString::Printf(TEXT("request line '%s' read otherwise"), *Text(Lines[0])));
		for (size_t Index = 0; Index < Request.Fields.size(); ++Index)
		{
			const FRemoteControlHeaderField& Field = Request.Fields[Index];
			const std::string& Line = Lines[Index + 1];
			size_t Begin = Field.Name.size() + 1;
			size_t End = Line.size();
			while (Begin < End && (Line[Begin] == ' ' || Line[Begin] == '\t'))
			{
				++Begin;
			}
			while (End > Begin && (Line[End - 1] == ' ' || Line[End - 1] == '\t'))
			{
				--End;
			}
			NorvoFuzz::Check(Line.compare(0, Field.Name.size() + 1, Field.Name + ":") == 0 && Line.compare(Begin, End - Begin, Field.Value) == 0,
				FString::Printf(TEXT("field line '%s' read as '%s' = '%s'"), *Text(Line), *Text(Field.Name), *Text(Field.Value)));
		}
	}

	/** The HTTP library's router, fed one request's bytes as the server feeds it, keeping what it read and the route it took. */
	class FLibraryReader : public httplib::Server
	{
	public:
		/** Routes every path of every method. */
		FLibraryReader()
		{
			for (const char* Method : {"GET", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"})
			{
				Route(Method, ".*", nullptr);
			}
		}

		/** Routes as the server's router does: the server's routes, and nothing else. */
		explicit FLibraryReader(TArrayView<const FRemoteControlRouteEntry> Routes)
		{
			for (const FRemoteControlRouteEntry& Entry : Routes)
			{
				Route(Entry.Method, Entry.PathPattern, &Entry);
			}
		}

		/** What the library read from Bytes, or null when it routed nothing (it refused the request, or found no route). */
		std::unique_ptr<httplib::Request> ReadRequest(const std::string& Bytes)
		{
			Read.reset();
			Routed = nullptr;
			FStream Stream(Bytes);
			bool bClosed = false;
			process_request(Stream, true, bClosed, [](httplib::Request&) {});
			return std::move(Read);
		}

		/** The server's route the last request was served by; null for none. */
		const FRemoteControlRouteEntry* GetRouted() const { return Routed; }

	private:
		void Route(const std::string& Method, const char* Pattern, const FRemoteControlRouteEntry* Entry)
		{
			const Handler Keep = [this, Entry](const httplib::Request& Request, httplib::Response& Response) {
				Read = std::make_unique<httplib::Request>(Request);
				Routed = Entry;
				Response.status = 200;
			};
			if (Method == "GET")
			{
				Get(Pattern, Keep);
			}
			else if (Method == "POST")
			{
				Post(Pattern, Keep);
			}
			else if (Method == "PUT")
			{
				Put(Pattern, Keep);
			}
			else if (Method == "PATCH")
			{
				Patch(Pattern, Keep);
			}
			else if (Method == "DELETE")
			{
				Delete(Pattern, Keep);
			}
			else if (Method == "OPTIONS")
			{
				Options(Pattern, Keep);
			}
			else
			{
				NorvoFuzz::Check(false, FString::Printf(TEXT("a route of method %s, which the reader cannot route"), UTF8_TO_TCHAR(Method.c_str())));
			}
		}

		class FStream : public httplib::Stream
		{
		public:
			explicit FStream(const std::string& InBytes)
				: Bytes(InBytes)
			{
			}
			bool is_readable() const override { return Offset < Bytes.size(); }
			bool is_writable() const override { return true; }
			ssize_t read(char* Data, size_t Size) override
			{
				const size_t Count = std::min(Size, Bytes.size() - Offset);
				std::memcpy(Data, Bytes.data() + Offset, Count);
				Offset += Count;
				return (ssize_t)Count;
			}
			ssize_t write(const char*, size_t Size) override { return (ssize_t)Size; }
			void get_remote_ip_and_port(std::string& Ip, int& Port) const override { Ip = "127.0.0.1"; Port = 50000; }
			void get_local_ip_and_port(std::string& Ip, int& Port) const override { Ip = "127.0.0.1"; Port = (int)ServerPort; }
			socket_t socket() const override { return 0; }

		private:
			const std::string& Bytes;
			size_t Offset = 0;
		};

		std::unique_ptr<httplib::Request> Read;
		const FRemoteControlRouteEntry* Routed = nullptr;
	};

	/** Whether the library reads a body for this method at all (it leaves a GET's unread). */
	bool LibraryReadsBody(const std::string& Method)
	{
		return Method == "POST" || Method == "PUT" || Method == "PATCH" || Method == "DELETE";
	}

	/** The fields the library read, without those it adds itself (each added after any the client sent under its name). */
	httplib::Headers ClientFields(httplib::Headers Headers)
	{
		for (const char* Own : LibraryOwnFields)
		{
			const auto Range = Headers.equal_range(Own);
			NorvoFuzz::Check(Range.first != Range.second, FString::Printf(TEXT("the library did not add %s"), UTF8_TO_TCHAR(Own)));
			Headers.erase(std::prev(Range.second));
		}
		return Headers;
	}

	/** The target the server writes for the library: the decoded path escaped again, and the query as sent. */
	std::string LibraryTarget(const FRemoteControlRequest& Request)
	{
		const size_t Query = Request.Target.find('?');
		return RemoteControlRequestTarget::EncodePath(Request.Path) + (Query == std::string::npos ? std::string() : Request.Target.substr(Query));
	}

	/** The library read the request line as Target, and the path the framing decoded from it. */
	void CheckLineAndBody(const FRemoteControlRequest& Request, const std::string& Target, const httplib::Request& Read, const TCHAR* How)
	{
		NorvoFuzz::Check(Read.method == Request.Method && Read.target == Target && Read.version == Request.Version,
			FString::Printf(TEXT("%s: the library read '%s %s %s' for '%s %s %s'"), How, *Text(Read.method), *Text(Read.target), *Text(Read.version),
				*Text(Request.Method), *Text(Target), *Text(Request.Version)));
		NorvoFuzz::Check(Read.path == Request.Path, FString::Printf(TEXT("%s: the library read the path '%s' where the framing read '%s'"), How, *Text(Read.path), *Text(Request.Path)));
		const std::string Expected = LibraryReadsBody(Request.Method) ? Request.Body : std::string();
		NorvoFuzz::Check(Read.body == Expected, FString::Printf(TEXT("%s: the library read a body of %d bytes for one of %d"), How, (int32)Read.body.size(), (int32)Expected.size()));
	}

	/** The library reads the request the server hands it exactly as the framing read it. */
	void CheckServedReading(FLibraryReader& Library, const FRemoteControlRequest& Request)
	{
		std::unique_ptr<httplib::Request> Read = Library.ReadRequest(Request.ToLibraryText());
		NorvoFuzz::Check(Read != nullptr, FString::Printf(TEXT("the library refused a request the framing took: '%s'"), *Text(Request.ToLibraryText())));
		CheckLineAndBody(Request, LibraryTarget(Request), *Read, TEXT("served"));
		NorvoFuzz::Check(Read->target.size() <= Request.Target.size(), TEXT("the target written for the library is longer than the one sent"));
		httplib::Headers Expected;
		for (const FRemoteControlHeaderField& Field : Request.Fields)
		{
			if (!Field.Value.empty() && !IsAnsweredByServer(Field.Name))
			{
				Expected.emplace(Field.Name, Field.Value);
			}
		}
		if (!Request.Body.empty())
		{
			Expected.emplace("Content-Length", std::to_string(Request.Body.size()));
		}
		const httplib::Headers Fields = ClientFields(Read->headers);
		NorvoFuzz::Check(Fields.size() == Expected.size(), FString::Printf(TEXT("the library read %d fields for %d"), (int32)Fields.size(), (int32)Expected.size()));
		httplib::Headers::const_iterator ExpectedIt = Expected.begin();
		for (httplib::Headers::const_iterator It = Fields.begin(); It != Fields.end(); ++It, ++ExpectedIt)
		{
			NorvoFuzz::Check(It->first == ExpectedIt->first && It->second == ExpectedIt->second,
				FString::Printf(TEXT("the library read field '%s: %s' for '%s: %s'"), *Text(It->first), *Text(It->second), *Text(ExpectedIt->first), *Text(ExpectedIt->second)));
		}
	}

	/**
	 * The library, handed the client's bytes, reads them as the framing did wherever it takes them: the request line,
	 * the body, and each field with a value (it keeps none without), but for a value with a '%', which it decodes.
	 */
	void CheckSameBytesReading(FLibraryReader& Library, const std::string& Bytes, const FRemoteControlRequest& Request)
	{
		std::unique_ptr<httplib::Request> Read = Library.ReadRequest(Bytes);
		if (Read == nullptr)
		{
			// It refuses a Range it cannot read (the server never hands it one), and routes nothing then.
			NorvoFuzz::Check(!Request.GetValues("Range").empty(), FString::Printf(TEXT("as sent: the library refused a request the framing took: '%s'"), *Text(Bytes)));
			return;
		}
		CheckLineAndBody(Request, Request.Target, *Read, TEXT("as sent"));
		const httplib::Headers Fields = ClientFields(Read->headers);
		size_t Compared = 0;
		for (const FRemoteControlHeaderField& Field : Request.Fields)
		{
			if (Field.Value.empty())
			{
				continue;
			}
			// The n-th value of a name is the n-th the library keeps under it.
			size_t Nth = 0;
			for (const FRemoteControlHeaderField& Before : Request.Fields)
			{
				if (&Before == &Field)
				{
					break;
				}
				Nth += !Before.Value.empty() && strcasecmp(Before.Name.c_str(), Field.Name.c_str()) == 0 ? 1 : 0;
			}
			auto Range = Fields.equal_range(Field.Name);
			auto It = Range.first;
			for (size_t Step = 0; Step < Nth && It != Range.second; ++Step)
			{
				++It;
			}
			NorvoFuzz::Check(It != Range.second && It->first == Field.Name && (Field.Value.find('%') != std::string::npos || It->second == Field.Value),
				FString::Printf(TEXT("as sent: the library did not read field '%s: %s' as sent"), *Text(Field.Name), *Text(Field.Value)));
			++Compared;
		}
		NorvoFuzz::Check(Compared == Fields.size(), FString::Printf(TEXT("as sent: the library read %d fields where the framing read %d"), (int32)Fields.size(), (int32)Compared));
	}

	/** Whether Value, as sent, names the server on 127.0.0.1:30010: its address or localhost (maybe with a final dot), its port or none. */
	bool NamesThisServer(const std::string& Value)
	{
		const size_t Colon = Value.find(':');
		const std::string Host = Value.substr(0, Colon);
		const bool bHost = strcasecmp(Host.c_str(), "127.0.0.1") == 0 || strcasecmp(Host.c_str(), "127.0.0.1.") == 0 || strcasecmp(Host.c_str(), "localhost") == 0
			|| strcasecmp(Host.c_str(), "localhost.") == 0;
		if (!bHost || Host.size() != std::strlen(Host.c_str()))
		{
			return false;
		}
		if (Colon == std::string::npos)
		{
			return true;
		}
		const std::string Port = Value.substr(Colon + 1);
		return !Port.empty() && Port.size() <= 5 && Port.find_first_not_of("0123456789") == std::string::npos && std::stoul(Port) == ServerPort;
	}

	/**
	 * The head check of a client that waits for "100 Continue" refuses for want of a route exactly the requests the
	 * router finds no route for, and the route it finds is the one the router serves the request by.
	 */
	void CheckRoute(FLibraryReader& Router, const FRemoteControlRequest& Request)
	{
		int32 Status = 0;
		FString Message;
		const bool bAdmitted = RemoteControlRoutes::AdmitsBodyOf(Request, Status, Message);
		const FRemoteControlRouteEntry* Found = RemoteControlRoutes::Find(Request.Method, Request.Path);
		Router.ReadRequest(Request.ToLibraryText());
		const FRemoteControlRouteEntry* Routed = Router.GetRouted();
		NorvoFuzz::Check(Routed == Found, FString::Printf(TEXT("the head check found route '%s' for %s '%s', the router took '%s'"),
			Found ? UTF8_TO_TCHAR(Found->PathPattern) : TEXT("none"), *Text(Request.Method), *Text(Request.Path), Routed ? UTF8_TO_TCHAR(Routed->PathPattern) : TEXT("none")));
		NorvoFuzz::Check(bAdmitted || Status == 404 || (Status == 415 && Found && Found->bTakesJsonBody), FString::Printf(TEXT("the head check refused with %d: %s"), Status, *Message));
		NorvoFuzz::Check((!bAdmitted && Status == 404) == (Routed == nullptr),
			FString::Printf(TEXT("the head check %s %s '%s', for which the router %s"), bAdmitted ? TEXT("admitted") : *FString::Printf(TEXT("refused with %d"), Status),
				*Text(Request.Method), *Text(Request.Target), Routed ? TEXT("has a route") : TEXT("has none")));
	}

	void CheckAdmission(const FRemoteControlRequest& Request)
	{
		static const FRemoteControlOriginPolicy Policy(TEXT("127.0.0.1"), ServerPort, FString());
		int32 Status = 0;
		FString Message;
		if (!Policy.Admits(Request, Status, Message))
		{
			NorvoFuzz::Check((Status == 400 || Status == 403) && !Message.IsEmpty(), FString::Printf(TEXT("a refusal with status %d: %s"), Status, *Message));
			return;
		}
		const std::vector<std::string> Hosts = Request.GetValues("Host");
		NorvoFuzz::Check(Hosts.size() == 1 && NamesThisServer(Hosts[0]), FString::Printf(TEXT("the server on 127.0.0.1:30010 took Host '%s'"), Hosts.empty() ? TEXT("") : *Text(Hosts[0])));
		NorvoFuzz::Check(Request.GetValues("Origin").empty(), TEXT("the server took a request from a web page of an origin it does not list"));
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static FLibraryReader Library;
	static FLibraryReader Router(RemoteControlRoutes::GetAll());
	const char* Bytes = reinterpret_cast<const char*>(Data);
	FRemoteControlRequestFraming AtOnce(MaxHeadBytes, MaxBodyBytes, MaxChunkOverheadBytes);
	AtOnce.Scan(Bytes, Size);
	CheckWithinLimits(AtOnce, Size);

	// The same bytes in pieces of a size the input's first byte chooses, as a slow connection delivers them.
	const size_t Piece = Size > 0 ? (size_t)Data[0] % 7 + 1 : 1;
	FRemoteControlRequestFraming InPieces(MaxHeadBytes, MaxBodyBytes, MaxChunkOverheadBytes);
	size_t Arrived = 0;
	while (InPieces.GetState() == FRemoteControlRequestFraming::EState::NeedMore && Arrived < Size)
	{
		Arrived = FMath::Min(Size, Arrived + Piece);
		InPieces.Scan(Bytes, Arrived);
		CheckWithinLimits(InPieces, Arrived);
	}
	NorvoFuzz::Check(InPieces.GetState() == AtOnce.GetState(), TEXT("the bytes in pieces end otherwise than at once"));
	NorvoFuzz::Check(InPieces.GetRequestLength() == AtOnce.GetRequestLength() && InPieces.GetRefusalStatus() == AtOnce.GetRefusalStatus(),
		TEXT("the bytes in pieces frame another request than at once"));

	// What the framing refuses never reaches the library.
	if (AtOnce.GetState() != FRemoteControlRequestFraming::EState::Complete)
	{
		return 0;
	}
	const FRemoteControlRequest& Request = AtOnce.GetRequest();
	NorvoFuzz::Check(SameRequest(Request, InPieces.GetRequest()), TEXT("the bytes in pieces read as another request than at once"));
	CheckReadAsSent(Bytes, AtOnce.GetHeadLength(), Request);
	CheckServedReading(Library, Request);
	CheckSameBytesReading(Library, std::string(Bytes, AtOnce.GetRequestLength()), Request);
	CheckRoute(Router, Request);
	CheckAdmission(Request);
	return 0;
}
