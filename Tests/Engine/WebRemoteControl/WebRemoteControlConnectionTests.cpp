#include "CoreMinimal.h"
#include "LogCapture.h"
#include "RemoteControlServerTest.h"
#include "RemoteFixtureLibrary.h"
#include "TestHostProcess.h"
#include "UObject/Package.h"
#include "TestHttpConnection.h"
#include <algorithm>
#include <set>
#include <thread>
#include <zlib.h>

// Remote Control against clients no HTTP library would be: bodies over the limit in every transfer encoding, clients
// that send slowly or not at all, web pages of other origins, and names the server is not.

using namespace RemoteControlTest;

namespace
{
	const char* const CallPath = "/remote/object/call";

	std::string Head(const std::string& Method, const std::string& Path, const std::string& Host, const std::string& Fields = std::string())
	{
		return Method + " " + Path + " HTTP/1.1\r\nHost: " + Host + "\r\n" + Fields + "\r\n";
	}

	/** DataBytes of spaces in chunks of ChunkBytes, then the last chunk. */
	std::string ChunkedSpaces(size_t DataBytes, size_t ChunkBytes)
	{
		std::string Body;
		char Size[32];
		for (size_t Done = 0; Done < DataBytes; Done += ChunkBytes)
		{
			const size_t Count = std::min(ChunkBytes, DataBytes - Done);
			std::snprintf(Size, sizeof(Size), "%zx\r\n", Count);
			Body += Size + std::string(Count, ' ') + "\r\n";
		}
		return Body + "0\r\n\r\n";
	}

	/** Data as one chunk of a chunked body. */
	std::string Chunk(const std::string& Data)
	{
		char Size[32];
		std::snprintf(Size, sizeof(Size), "%zx\r\n", Data.size());
		return Size + Data + "\r\n";
	}

	/** Text compressed as gzip, the way a client sends a body with "Content-Encoding: gzip". */
	std::string Gzipped(const std::string& Text)
	{
		z_stream Stream {};
		// 15 bits of window, and 16 more for the gzip wrapper.
		EXPECT_EQ(deflateInit2(&Stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
		std::string Compressed(deflateBound(&Stream, (uLong)Text.size()), '\0');
		Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Text.data()));
		Stream.avail_in = (uInt)Text.size();
		Stream.next_out = reinterpret_cast<Bytef*>(&Compressed[0]);
		Stream.avail_out = (uInt)Compressed.size();
		EXPECT_EQ(deflate(&Stream, Z_FINISH), Z_STREAM_END);
		Compressed.resize(Stream.total_out);
		deflateEnd(&Stream);
		return Compressed;
	}

	/** Distinct loopback addresses, none of them 127.0.0.1, for connections from clients of their own. */
	std::vector<std::string> OtherClientAddresses(size_t Count)
	{
		std::set<std::string> Addresses;
		while (Addresses.size() < Count)
		{
			const std::string Address = FTestHostProcess::MakeLoopbackAddress();
			if (Address != "127.0.0.1")
			{
				Addresses.insert(Address);
			}
		}
		return std::vector<std::string>(Addresses.begin(), Addresses.end());
	}

	/**
	 * How many of Connections but Answered have answered. Answered itself is left out: once its reply is read, whether
	 * anything more is there to read depends on how soon the server closes its side.
	 */
	size_t CountOthersAnswered(const std::vector<std::unique_ptr<FTestHttpConnection>>& Connections, const FTestHttpConnection* Answered)
	{
		return (size_t)std::count_if(Connections.begin(), Connections.end(),
			[Answered](const std::unique_ptr<FTestHttpConnection>& Connection) { return Connection.get() != Answered && Connection->HasAnswered(); });
	}

	/** Waits until one of Connections has answered (or was closed) and gives it; null when none did in time. */
	FTestHttpConnection* WaitForAnAnswer(const std::vector<std::unique_ptr<FTestHttpConnection>>& Connections)
	{
		FTestHttpConnection* Answered = nullptr;
		FTestHostProcess::WaitFor([&]() {
			for (const std::unique_ptr<FTestHttpConnection>& Connection : Connections)
			{
				Answered = Connection->HasAnswered() ? Connection.get() : Answered;
			}
			return Answered != nullptr;
		}, 10.0);
		return Answered;
	}

	std::string ErrorMessageOf(const std::string& Reply)
	{
		TSharedPtr<FJsonObject> Json;
		FString Message;
		const std::string Body = FTestHttpConnection::BodyOf(Reply);
		if (FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(UTF8_TO_TCHAR(Body.c_str())), Json) && Json.IsValid())
		{
			Json->TryGetStringField(TEXT("errorMessage"), Message);
		}
		return TCHAR_TO_UTF8(*Message);
	}

	/** A request the server refuses: the status, and a part of the errorMessage that says why. */
	struct FRefusedRequest
	{
		const char* Name;
		std::string Request;
		int Status;
		const char* MessagePart;
	};

	class FRemoteControlConnectionTest : public FRemoteControlTest
	{
	protected:
		int Port() { return (int)WebRemoteControl().GetHttpServerPort(); }

		/** An object whose SetValue a served call changes, and nothing else does. */
		URemoteFixtureTarget* MakeTarget(const TCHAR* Name)
		{
			URemoteFixtureTarget* Target = NewObject<URemoteFixtureTarget>(GetTransientPackage(), Name);
			Target->AddToRoot();
			Targets.Add(Target);
			return Target;
		}

		static std::string SetValueCall(const URemoteFixtureTarget* Target, int32 Value)
		{
			return CallBody(TCHAR_TO_UTF8(*Target->GetPathName()), "SetValue", "{\"NewValue\":" + std::to_string(Value) + "}");
		}

		void TearDown() override
		{
			for (URemoteFixtureTarget* Target : Targets)
			{
				Target->RemoveFromRoot();
			}
			FRemoteControlTest::TearDown();
		}

		TArray<URemoteFixtureTarget*> Targets;

		/** Starts the server with time-outs long enough that no half-sent request is cut off while the test runs. */
		void StartPatientServer()
		{
			LoadModules();
			WebRemoteControl().SetHttpServerTimeouts(60.0, 60.0);
			ASSERT_TRUE(WebRemoteControl().StartHttpServer());
		}

		/** Count connections, each from the next of Clients in turn, each sending a request head it never finishes. */
		std::vector<std::unique_ptr<FTestHttpConnection>> HoldHalfSentRequests(int Count, const std::vector<std::string>& Clients)
		{
			std::vector<std::unique_ptr<FTestHttpConnection>> Held;
			for (int Index = 0; Index < Count; ++Index)
			{
				Held.push_back(std::make_unique<FTestHttpConnection>("127.0.0.1", Port(), Clients[Index % Clients.size()]));
				EXPECT_TRUE(Held.back()->Send("GET /remote/info HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(Port()) + "\r\n"));
			}
			return Held;
		}

		/** Sends the case's request and expects its refusal, with its status and its reason. */
		void ExpectRefused(const FRefusedRequest& Case)
		{
			const std::string Reply = Exchange(Case.Request);
			EXPECT_EQ(FTestHttpConnection::StatusOf(Reply), Case.Status) << Case.Name << ": " << Reply.substr(0, 300);
			EXPECT_NE(ErrorMessageOf(Reply).find(Case.MessagePart), std::string::npos) << Case.Name << ": " << Reply.substr(0, 300);
		}

		/** Sends Request on a connection of its own from another thread and reads the reply, pumping the game thread meanwhile. */
		std::string Exchange(const std::string& Request, const std::string& Address = "127.0.0.1", const std::string& SourceAddress = std::string())
		{
			FTestHttpConnection Connection(Address, Port(), SourceAddress);
			EXPECT_TRUE(Connection.IsConnected());
			// The server may refuse before it read everything: the sender then stops, the reply is read all the same.
			std::thread Sender([&Connection, &Request]() { Connection.Send(Request); });
			std::future<std::string> Reply = std::async(std::launch::async, [&Connection]() { return Connection.ReadReply(10.0); });
			const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
			while (Reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready && std::chrono::steady_clock::now() < Deadline)
			{
				FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
			}
			std::string Text = Reply.get();
			// Ends a send the server stopped reading.
			Connection.Shutdown();
			Sender.join();
			return Text;
		}

		/**
		 * Sends Head, which waits for "100 Continue", then Body once the server answered it (with the invitation or with
		 * its refusal), and reads the reply, pumping the game thread meanwhile; bOutContinued: whether the body was invited.
		 */
		std::string ExchangeAfterContinue(const std::string& Head, const std::string& Body, bool& bOutContinued)
		{
			bOutContinued = false;
			FTestHttpConnection Connection("127.0.0.1", Port());
			if (!Connection.Send(Head) || !FTestHostProcess::WaitFor([&Connection]() { return Connection.HasAnswered(); }, 10.0))
			{
				ADD_FAILURE() << "no answer to the head " << Head;
				return std::string();
			}
			// After a refusal the server reads and drops what still comes: the reply is read all the same.
			Connection.Send(Body);
			std::future<std::string> Reply = std::async(std::launch::async, [&Connection]() { return Connection.ReadReply(10.0); });
			const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
			while (Reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready && std::chrono::steady_clock::now() < Deadline)
			{
				FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
			}
			const std::string Text = Reply.get();
			bOutContinued = Connection.WasContinued();
			return Text;
		}
	};
}

TEST_F(FRemoteControlConnectionTest, BodiesOverTheLimitAreRefusedInEveryTransferEncodingBeforeTheyAreRead)
{
	StartServer();
	const std::string Host = "127.0.0.1:" + std::to_string(Port());
	const std::string Json = "Content-Type: application/json\r\n";
	const std::string Chunked = Json + "Transfer-Encoding: chunked\r\n";
	const FRefusedRequest Cases[] = {
		{"chunked, 2 MiB in chunks of 64 KiB", Head("PUT", CallPath, Host, Chunked) + ChunkedSpaces(2 * 1024 * 1024, 64 * 1024), 413, "larger than 1 MiB"},
		{"chunked, one chunk said to be 64 MiB", Head("PUT", CallPath, Host, Chunked) + "4000000\r\n" + std::string(1024, ' '), 413, "larger than 1 MiB"},
		{"chunked, 1 MiB in chunks of one byte", Head("PUT", CallPath, Host, Chunked) + ChunkedSpaces(1024 * 1024, 1), 413, "chunk framing is larger than 64 KiB"},
		{"said to be 64 MiB", Head("PUT", CallPath, Host, Json + "Content-Length: 67108864\r\n") + std::string(1024, ' '), 413, "larger than 1 MiB"},
		{"two lengths", Head("PUT", CallPath, Host, Chunked + "Content-Length: 5\r\n") + "0\r\n\r\n", 400, "both Content-Length and Transfer-Encoding"},
		{"a compressed body", Head("PUT", CallPath, Host, Json + "Transfer-Encoding: gzip, chunked\r\n") + "0\r\n\r\n", 501, "not supported"},
		{"a chunk longer than it says", Head("PUT", CallPath, Host, Chunked) + "2\r\n{}}\r\n0\r\n\r\n", 400, "longer than its size"},
		{"a head over 16 KiB", Head("GET", "/remote/info", Host, "X-Padding: " + std::string(20 * 1024, 'a') + "\r\n"), 431, "head is longer"},
		// The HTTP library reads lines of 8 KiB at most: the framing takes none it would not.
		{"a request line over 8 KiB", Head("GET", "/remote/info?" + std::string(9 * 1024, 'a'), Host), 414, "request line is longer than 8 KiB"},
		{"a field over 8 KiB once its '%' are written for the library", Head("GET", "/remote/info", Host, "X-Padding: " + std::string(3 * 1024, '%') + "\r\n"), 431,
			"X-Padding is longer than 8 KiB"},
	};
	for (const FRefusedRequest& Case : Cases)
	{
		ExpectRefused(Case);
	}
	EXPECT_EQ(FTaskGraphInterface::Get().GetNumQueuedGameThreadTasks(), 0) << "no refused request reached the game thread";

	// Within the limit a chunked call runs like any other, "100 Continue" and all.
	const std::string Call = CallBody(LibraryPath, "Add", "{\"A\":40,\"B\":2}");
	char Size[16];
	std::snprintf(Size, sizeof(Size), "%zx\r\n", Call.size());
	const std::string Reply = Exchange(Head("PUT", CallPath, Host, Chunked + "Expect: 100-continue\r\n") + Size + Call + "\r\n0\r\n\r\n");
	EXPECT_EQ(FTestHttpConnection::StatusOf(Reply), 200) << Reply;
	EXPECT_NE(FTestHttpConnection::BodyOf(Reply).find("42"), std::string::npos) << Reply;
}

TEST_F(FRemoteControlConnectionTest, ClientsThatSendSlowlyHoldUpNoOneAndAreCutOffAtTheirTimeOuts)
{
	LoadModules();
	WebRemoteControl().SetHttpServerTimeouts(3.0, 3.0);
	ASSERT_TRUE(WebRemoteControl().StartHttpServer());
	const std::string Host = "127.0.0.1:" + std::to_string(Port());

	// As many as one client address may hold: the server serves every one of them.
	const std::string SlowClient = OtherClientAddresses(1)[0];
	std::vector<std::unique_ptr<FTestHttpConnection>> HalfHeads;
	for (int Index = 0; Index < 16; ++Index)
	{
		HalfHeads.push_back(std::make_unique<FTestHttpConnection>("127.0.0.1", Port(), SlowClient));
		ASSERT_TRUE(HalfHeads.back()->Send("PUT /remote/object/call HTTP/1.1\r\nHost: " + Host + "\r\nContent-Ty"));
	}
	FTestHttpConnection HalfBody("127.0.0.1", Port());
	ASSERT_TRUE(HalfBody.Send(Head("PUT", CallPath, Host, "Content-Type: application/json\r\nContent-Length: 100\r\n") + "{\"objectPa"));
	FTestHttpConnection Silent("127.0.0.1", Port());

	const FReply Info = Send("GET", "/remote/info", std::string());
	EXPECT_EQ(Info.Status, 200) << Info.Body;
	for (const std::unique_ptr<FTestHttpConnection>& Connection : HalfHeads)
	{
		EXPECT_FALSE(Connection->HasAnswered()) << "the info was served while the slow requests were still being waited for";
	}

	for (const std::unique_ptr<FTestHttpConnection>& Connection : HalfHeads)
	{
		const std::string Reply = Connection->ReadReply(10.0);
		EXPECT_EQ(FTestHttpConnection::StatusOf(Reply), 408) << Reply;
		EXPECT_NE(ErrorMessageOf(Reply).find("head did not arrive whole within 3 seconds"), std::string::npos) << Reply;
	}
	const std::string Reply = HalfBody.ReadReply(10.0);
	EXPECT_EQ(FTestHttpConnection::StatusOf(Reply), 408) << Reply;
	EXPECT_NE(ErrorMessageOf(Reply).find("body did not arrive whole within 3 seconds"), std::string::npos) << Reply;
	EXPECT_TRUE(Silent.WaitForClose(10.0)) << "a connection that says nothing is closed";
}

TEST_F(FRemoteControlConnectionTest, AConnectionBeyondSixtyFourIsAnswered503AtOnceAndServedOnceOthersEnd)
{
	// The only early answer is the refusal.
	StartPatientServer();

	// Each connection counts from when its thread starts, in any order: of 65 held open, exactly one is the 65th.
	// They come from five clients, none of which holds as many as one address may.
	const auto Start = std::chrono::steady_clock::now();
	std::vector<std::unique_ptr<FTestHttpConnection>> Held = HoldHalfSentRequests(65, OtherClientAddresses(5));
	FTestHttpConnection* Refused = WaitForAnAnswer(Held);
	ASSERT_NE(Refused, nullptr) << "no connection beyond the limit was refused";
	// A bound that catches connections kept waiting for a place in the server's queue (a second or more each), not a
	// measure of speed.
	EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(3));
	const std::string Reply = Refused->ReadReply(10.0);
	EXPECT_EQ(FTestHttpConnection::StatusOf(Reply), 503) << Reply;
	EXPECT_NE(ErrorMessageOf(Reply).find("serves 64 connections at once"), std::string::npos) << Reply;
	EXPECT_EQ(CountOthersAnswered(Held, Refused), 0u) << "one connection alone is beyond the limit";

	// The threads of connections that end free their places: a new one is served once they have gone.
	Held.clear();
	FReply Info;
	ASSERT_TRUE(FTestHostProcess::WaitFor([&]() { return (Info = Send("GET", "/remote/info", std::string())).Status != 503; }, 10.0));
	EXPECT_EQ(Info.Status, 200) << Info.Body;
}

TEST_F(FRemoteControlConnectionTest, OneClientAddressHoldsAtMostSixteenConnectionsAndOtherClientsAreStillServed)
{
	// The only early answer is the refusal.
	StartPatientServer();
	const std::string Host = "127.0.0.1:" + std::to_string(Port());
	const std::vector<std::string> Clients = OtherClientAddresses(2);
	const std::string& Greedy = Clients[0];

	// Of 17 held open from one address, in whatever order the server takes them, exactly one is the 17th.
	std::vector<std::unique_ptr<FTestHttpConnection>> Held = HoldHalfSentRequests(17, {Greedy});
	FTestHttpConnection* Refused = WaitForAnAnswer(Held);
	ASSERT_NE(Refused, nullptr) << "no connection beyond one address's share was refused";
	const std::string Reply = Refused->ReadReply(10.0);
	EXPECT_EQ(FTestHttpConnection::StatusOf(Reply), 503) << Reply;
	EXPECT_NE(ErrorMessageOf(Reply).find("at most 16 connections at once from one address, and " + Greedy + " has as many open"), std::string::npos) << Reply;
	EXPECT_EQ(CountOthersAnswered(Held, Refused), 0u) << "one connection alone is beyond the limit";

	// Other clients are served meanwhile: another address, and this machine's own through an HTTP library.
	const std::string Other = Exchange(Head("GET", "/remote/info", Host, "Connection: close\r\n"), "127.0.0.1", Clients[1]);
	EXPECT_EQ(FTestHttpConnection::StatusOf(Other), 200) << Other;
	EXPECT_EQ(Send("GET", "/remote/info", std::string()).Status, 200);

	// A connection of the greedy client that ends gives its place back to that client.
	Held.erase(std::find_if(Held.begin(), Held.end(), [Refused](const std::unique_ptr<FTestHttpConnection>& Connection) { return Connection.get() != Refused; }));
	std::string Again;
	ASSERT_TRUE(FTestHostProcess::WaitFor([&]() {
		Again = Exchange(Head("GET", "/remote/info", Host, "Connection: close\r\n"), "127.0.0.1", Greedy);
		return FTestHttpConnection::StatusOf(Again) != 503;
	}, 10.0)) << Again;
	EXPECT_EQ(FTestHttpConnection::StatusOf(Again), 200) << Again;
}

TEST_F(FRemoteControlConnectionTest, CompressedBodiesAreRefusedBeforeTheyAreInflated)
{
	StartServer();
	const std::string Host = "127.0.0.1:" + std::to_string(Port());
	const std::string Call = CallBody(LibraryPath, "Add", "{\"A\":40,\"B\":2}");
	// 32 MiB of spaces in some 32 KiB: the 1 MiB limit only holds if nothing inflates it.
	const std::string Bomb = Gzipped(std::string(32 * 1024 * 1024, ' '));
	ASSERT_LT(Bomb.size(), 64u * 1024u);
	const auto WithEncoding = [&Host](const std::string& Encoding, const std::string& Body) {
		return Head("PUT", CallPath, Host, "Content-Type: application/json\r\nContent-Encoding: " + Encoding + "\r\nContent-Length: " + std::to_string(Body.size()) + "\r\n") + Body;
	};
	struct FCase
	{
		const char* Name;
		std::string Request;
		const char* MessagePart;
	};
	const FCase Cases[] = {
		{"a gzip bomb", WithEncoding("gzip", Bomb), "Content-Encoding \"gzip\" is not supported"},
		{"a call in gzip", WithEncoding("gzip", Gzipped(Call)), "Content-Encoding \"gzip\" is not supported"},
		{"brotli", WithEncoding("br", "\x0b\x02\x80{}\x03"), "Content-Encoding \"br\" is not supported"},
		{"deflate, in capitals", WithEncoding("DEFLATE", Gzipped(Call)), "Content-Encoding \"DEFLATE\" is not supported"},
		{"identity, then gzip", Head("PUT", CallPath, Host, "Content-Type: application/json\r\nContent-Encoding: identity\r\nContent-Encoding: gzip\r\nContent-Length: "
			+ std::to_string(Gzipped(Call).size()) + "\r\n") + Gzipped(Call), "Content-Encoding \"gzip\" is not supported"},
		{"gzip in chunks", Head("PUT", CallPath, Host, "Content-Type: application/json\r\nContent-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n") + "0\r\n\r\n",
			"Content-Encoding \"gzip\" is not supported"},
	};
	for (const FCase& Case : Cases)
	{
		const std::string Reply = Exchange(Case.Request);
		EXPECT_EQ(FTestHttpConnection::StatusOf(Reply), 415) << Case.Name << ": " << Reply.substr(0, 300);
		EXPECT_NE(ErrorMessageOf(Reply).find(Case.MessagePart), std::string::npos) << Case.Name << ": " << Reply.substr(0, 300);
	}
	EXPECT_EQ(FTaskGraphInterface::Get().GetNumQueuedGameThreadTasks(), 0) << "no refused request reached the game thread";

	// A body said to be as it is runs like any other.
	const std::string Reply = Exchange(WithEncoding("identity", Call));
	EXPECT_EQ(FTestHttpConnection::StatusOf(Reply), 200) << Reply;
	EXPECT_NE(FTestHttpConnection::BodyOf(Reply).find("42"), std::string::npos) << Reply;
}

TEST_F(FRemoteControlConnectionTest, AHeadThatReadsTwoWaysIsRefusedAndNothingItCarriesIsCalled)
{
	StartServer();
	URemoteFixtureTarget* Target = MakeTarget(TEXT("HeadTarget"));
	const std::string Host = "Host: 127.0.0.1:" + std::to_string(Port()) + "\r\n";
	const std::string Json = "Content-Type: application/json\r\n";
	const std::string Call = SetValueCall(Target, 7);
	const std::string Line = "PUT /remote/object/call HTTP/1.1\r\n";
	const auto Length = [](const std::string& Body) { return "Content-Length: " + std::to_string(Body.size()) + "\r\n"; };
	const std::string Chunked = "Transfer-Encoding: chunked\r\n";

	// For a reader that ends the head at the bare LF, what follows is a body of Content-Length bytes; for one that
	// skips the bare LF, it is two more fields and a gzip bomb in chunks: the call and 32 MiB of blanks after it.
	const std::string Smuggled = "Content-Encoding: gzip\r\n" + Chunked + "\r\n" + Chunk(Gzipped(Call + std::string(32 * 1024 * 1024, ' '))) + "0\r\n\r\n";
	ASSERT_LT(Smuggled.size(), 64u * 1024u);
	const FRefusedRequest Cases[] = {
		{"a bare LF ending the head, a gzip body behind it", Line + Host + Json + Length(Smuggled) + "\n" + Smuggled, 400, "ends in a bare LF"},
		{"a bare LF ending a field", Line + "Host: 127.0.0.1\n" + Json + Length(Call) + "\r\n" + Call, 400, "ends in a bare LF"},
		{"a bare LF ending the request line", "PUT /remote/object/call HTTP/1.1\n" + Host + Json + Length(Call) + "\r\n" + Call, 400, "ends in a bare LF"},
		{"a field folded onto the one before", Line + Host + Json + " Content-Encoding: gzip\r\n" + Length(Call) + "\r\n" + Call, 400, "no header field"},
		{"a blank before the colon", Line + Host + Json + "Transfer-Encoding : chunked\r\n" + Length(Call) + "\r\n" + Call, 400, "('Transfer-Encoding ')"},
		{"a line that is no field", Line + Host + "Content-Type application/json\r\n" + Length(Call) + "\r\n" + Call, 400, "no header field"},
		{"a CR inside a value", Line + "Host: 127.0.0.1\rTransfer-Encoding: chunked\r\n" + Json + Length(Call) + "\r\n" + Call, 400, "Host holds a control character"},
		{"a body sent as a form", Line + Host + "Content-Type: multipart/form-data; boundary=x\r\n" + Length(Call) + "\r\n" + Call, 415, "not as a form"},
		{"a content type written with an escape", Line + Host + "Content-Type: application%2Fjson\r\n" + Length(Call) + "\r\n" + Call, 415, "application/json"},
		{"a chunk ended by a bare LF", Line + Host + Json + Chunked + "\r\n" + "a\r\n" + Call.substr(0, 10) + "\n" + Chunk(Call.substr(10)) + "0\r\n\r\n", 400,
			"ends in a bare LF"},
		{"a chunk size ended by a bare LF", Line + Host + Json + Chunked + "\r\n" + Chunk(Call).replace(Chunk(Call).find("\r\n"), 2, "\n") + "0\r\n\r\n", 400, "ends in a bare LF"},
		{"trailer fields", Line + Host + Json + Chunked + "\r\n" + Chunk(Call) + "0\r\nContent-Encoding: gzip\r\n\r\n", 400, "trailer fields"},
		{"a method the server does not know", "TRACE /remote/object/call HTTP/1.1\r\n" + Host + Json + Length(Call) + "\r\n" + Call, 501, "\"TRACE\" is not one the server knows"},
		{"another HTTP version", "PUT /remote/object/call HTTP/2.0\r\n" + Host + Json + Length(Call) + "\r\n" + Call, 505, "\"HTTP/2.0\" is not supported"},
		{"two blanks after the method", "PUT  /remote/object/call HTTP/1.1\r\n" + Host + Json + Length(Call) + "\r\n" + Call, 400, "one space between each"},
		{"a second '?' in the target", "PUT /remote/object/call?a?b HTTP/1.1\r\n" + Host + Json + Length(Call) + "\r\n" + Call, 400, "a second '?'"},
	};
	for (const FRefusedRequest& Case : Cases)
	{
		ExpectRefused(Case);
		EXPECT_EQ(Target->Value, 0) << Case.Name << ": the call it carried ran";
	}
	EXPECT_EQ(FTaskGraphInterface::Get().GetNumQueuedGameThreadTasks(), 0) << "no refused request reached the game thread";

	// Written plainly, the same call runs, as it is sent at once or in chunks, with fields the server answers itself.
	const std::string Plain = Exchange(Line + Host + Json + Length(Call) + "\r\n" + Call);
	EXPECT_EQ(FTestHttpConnection::StatusOf(Plain), 200) << Plain;
	EXPECT_EQ(Target->Value, 7);
	const std::string InChunks = Exchange(Line + Host + Json + Chunked + "Expect: 100-continue\r\nRange: bytes=0-1\r\n\r\n" + Chunk(Call.substr(0, 10))
		+ Chunk(SetValueCall(Target, 8).substr(10)) + "0\r\n\r\n");
	EXPECT_EQ(FTestHttpConnection::StatusOf(InChunks), 200) << InChunks;
	EXPECT_EQ(Target->Value, 8);
}

TEST_F(FRemoteControlConnectionTest, StoppingEndsEveryConnectionAtOnceWhateverItsClientDoes)
{
	StartServer();
	const std::string Host = "127.0.0.1:" + std::to_string(Port());
	FTestHttpConnection HalfHead("127.0.0.1", Port());
	ASSERT_TRUE(HalfHead.Send("PUT /remote/object/call HTTP/1.1\r\nHost: "));
	FTestHttpConnection HalfBody("127.0.0.1", Port());
	ASSERT_TRUE(HalfBody.Send(Head("PUT", CallPath, Host, "Content-Type: application/json\r\nContent-Length: 1000000\r\n") + std::string(100 * 1024, ' ')));
	FTestHttpConnection SlowChunks("127.0.0.1", Port());
	ASSERT_TRUE(SlowChunks.Send(Head("PUT", CallPath, Host, "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n") + "400\r\n" + std::string(1024, ' ') + "\r\n"));
	FTestHttpConnection KeptOpen("127.0.0.1", Port());
	ASSERT_TRUE(KeptOpen.Send(Head("GET", "/remote/info", Host)));
	ASSERT_EQ(FTestHttpConnection::StatusOf(KeptOpen.ReadReply()), 200);

	const auto Start = std::chrono::steady_clock::now();
	WebRemoteControl().StopHttpServer();
	EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(1));
	for (FTestHttpConnection* Connection : {&HalfHead, &HalfBody, &SlowChunks, &KeptOpen})
	{
		EXPECT_TRUE(Connection->WaitForClose(5.0));
	}
}

TEST_F(FRemoteControlConnectionTest, OnlyRequestsForItsOwnAddressAndFromListedBrowserOriginsAreServed)
{
	GetMutableDefault<URemoteControlSettings>()->AllowedOrigin = TEXT("http://panel.example:8080, http://desk.example, http://p%41nel.example");
	StartServer();
	const std::string Port = std::to_string(this->Port());
	struct FCase
	{
		const char* Name;
		std::string Method;
		std::string Host;
		std::string Origin;
		int Status;
		/** A part of the errorMessage of a refusal; the Access-Control-Allow-Origin of an answer to a page. */
		std::string Expected;
	};
	const FCase Cases[] = {
		{"its own address", "GET", "127.0.0.1:" + Port, "", 200, ""},
		{"localhost on a loopback address", "GET", "LocalHost:" + Port, "", 200, ""},
		{"a name rebound to it", "GET", "attacker.example:" + Port, "", 403, "not for host 'attacker.example:" + Port + "'"},
		{"another loopback address", "GET", "127.0.0.2:" + Port, "", 403, "its own address only"},
		{"a page of another origin", "GET", "127.0.0.1:" + Port, "http://attacker.example", 403, "list it in AllowedOrigin"},
		{"a rebound page", "PUT", "attacker.example", "http://attacker.example", 403, "not for host"},
		{"a page of a listed origin", "GET", "127.0.0.1:" + Port, "http://desk.example", 200, "http://desk.example"},
		{"the preflight of a listed origin", "OPTIONS", "localhost:" + Port, "http://panel.example:8080", 204, "http://panel.example:8080"},
		// Origins are read as sent, by the check and by the reply alike: escapes are not decoded.
		{"a listed origin written with escapes", "GET", "127.0.0.1:" + Port, "http%3A%2F%2Fdesk.example", 403, "of origin 'http%3A%2F%2Fdesk.example'"},
		{"a listed origin that holds an escape", "GET", "127.0.0.1:" + Port, "http://p%41nel.example", 200, "http://p%41nel.example"},
	};
	for (const FCase& Case : Cases)
	{
		const std::string Path = Case.Method == "PUT" ? CallPath : "/remote/info";
		const std::string Fields = (Case.Origin.empty() ? std::string() : "Origin: " + Case.Origin + "\r\n") + "Content-Length: 0\r\nConnection: close\r\n";
		const std::string Reply = Exchange(Head(Case.Method, Path, Case.Host, Fields));
		EXPECT_EQ(FTestHttpConnection::StatusOf(Reply), Case.Status) << Case.Name << ": " << Reply;
		if (Case.Status >= 400)
		{
			EXPECT_NE(ErrorMessageOf(Reply).find(Case.Expected), std::string::npos) << Case.Name << ": " << Reply;
		}
		else
		{
			EXPECT_EQ(FTestHttpConnection::HeaderOf(Reply, "Access-Control-Allow-Origin"), Case.Expected) << Case.Name << ": " << Reply;
		}
	}
}

TEST_F(FRemoteControlConnectionTest, ARequestIsServedOnlyWithOneHostHeaderThatNamesTheServerAsSent)
{
	StartServer();
	URemoteFixtureTarget* Target = MakeTarget(TEXT("HostTarget"));
	const std::string Port = std::to_string(this->Port());
	const std::string OtherPort = std::to_string(this->Port() == 1 ? 2 : this->Port() - 1);
	struct FCase
	{
		const char* Name;
		std::string HostLines;
		int Status;
		/** A part of the errorMessage of a refusal. */
		std::string MessagePart;
	};
	const FCase Cases[] = {
		{"no Host", "", 400, "The request names no host"},
		{"an empty Host", "Host:\r\n", 400, "The request names no host"},
		{"its address with more after the port", "Host: 127.0.0.1:1@attacker.example\r\n", 400, "no host and port ('127.0.0.1:1@attacker.example')"},
		{"a port that is no number", "Host: 127.0.0.1:http\r\n", 400, "no host and port"},
		{"a port past 65535", "Host: 127.0.0.1:65536\r\n", 400, "no host and port"},
		{"an empty port", "Host: 127.0.0.1:\r\n", 400, "no host and port ('127.0.0.1:')"},
		{"two names", "Host: 127.0.0.1 attacker.example\r\n", 400, "no host and port"},
		// Read as sent: what a percent escape would decode to is not what was sent.
		{"its address with an escape", "Host: 127.0.0.%31:" + Port + "\r\n", 400, "no host and port ('127.0.0.%31:" + Port + "')"},
		{"localhost with an escape", "Host: local%68ost:" + Port + "\r\n", 400, "no host and port ('local%68ost:"},
		{"an escaped NUL before another name", "Host: localhost%00.evil.example\r\n", 400, "no host and port ('localhost%00.evil.example')"},
		{"a NUL before another name", std::string("Host: localhost") + '\0' + ".evil.example\r\n", 400, "Host holds a control character"},
		{"an IPv6 address", "Host: [::1]:" + Port + "\r\n", 400, "no host and port"},
		{"a second Host naming another", "Host: 127.0.0.1:" + Port + "\r\nHost: attacker.example\r\n", 400, "has 2 Host headers"},
		{"its own address twice", "Host: 127.0.0.1\r\nHost: 127.0.0.1\r\n", 400, "has 2 Host headers"},
		{"an empty Host before its address", "Host:\r\nHost: 127.0.0.1\r\n", 400, "has 2 Host headers"},
		{"another address that reads", "Host: 127.0.0.2:1\r\n", 403, "not for host '127.0.0.2:1'"},
		{"its address with port 0", "Host: 127.0.0.1:0\r\n", 403, "not for host '127.0.0.1:0'"},
		{"localhost with another port", "Host: localhost:" + OtherPort + "\r\n", 403, "not for host 'localhost:" + OtherPort + "'"},
		{"its own address without a port", "Host: 127.0.0.1\r\n", 200, ""},
		{"its own address and port", "Host: 127.0.0.1:" + Port + "\r\n", 200, ""},
		{"localhost without a port", "Host: localhost\r\n", 200, ""},
		{"localhost written as a full name", "Host: localhost.:" + Port + "\r\n", 200, ""},
	};
	int32 Value = 0;
	for (const FCase& Case : Cases)
	{
		// Each case asks for a value of its own: the object holds the last one a served call set.
		const std::string Body = SetValueCall(Target, ++Value);
		const int32 Before = Target->Value;
		const std::string Reply = Exchange("PUT /remote/object/call HTTP/1.1\r\n" + Case.HostLines + "Content-Type: application/json\r\nContent-Length: "
			+ std::to_string(Body.size()) + "\r\nConnection: close\r\n\r\n" + Body);
		EXPECT_EQ(FTestHttpConnection::StatusOf(Reply), Case.Status) << Case.Name << ": " << Reply;
		EXPECT_NE(ErrorMessageOf(Reply).find(Case.MessagePart), std::string::npos) << Case.Name << ": " << Reply;
		EXPECT_EQ(Target->Value, Case.Status == 200 ? Value : Before) << Case.Name;
	}
}

// A client that waits for "100 Continue" before its body learns from the head alone that it will not be served: it is
// never invited to send a body the server then refuses (for who sent it, for want of a route, or for its type). An
// HTTP/1.0 client knows no "100 Continue": it is never sent one, and its body is read as it comes.
TEST_F(FRemoteControlConnectionTest, ARequestRefusedByItsHeadIsAnsweredBeforeItsBodyIsInvited)
{
	StartServer();
	URemoteFixtureTarget* Target = MakeTarget(TEXT("ContinueTarget"));
	const std::string Own = "Host: 127.0.0.1:" + std::to_string(Port()) + "\r\n";
	const std::string Json = "Content-Type: application/json\r\n";
	const std::string Call = "PUT /remote/object/call HTTP/1.1\r\n";
	struct FCase
	{
		const char* Name;
		std::string Head;
		int Status;
		bool bContinued;
	};
	const FCase Cases[] = {
		{"a name rebound to it", Call + "Host: attacker.example\r\n" + Json, 403, false},
		{"a Host that is no host", Call + "Host: 127.0.0.%31\r\n" + Json, 400, false},
		{"a page of another origin", Call + Own + "Origin: http://attacker.example\r\n" + Json, 403, false},
		{"a body that is not JSON", Call + Own + "Content-Type: text/plain\r\n", 415, false},
		{"no Content-Type", Call + Own, 415, false},
		{"a route the server does not have", "PUT /remote/object/calls HTTP/1.1\r\n" + Own + Json, 404, false},
		{"a verb the route does not take", "POST /remote/object/call HTTP/1.1\r\n" + Own + Json, 404, false},
		{"its own address", Call + Own + Json, 200, true},
		{"HTTP/1.0, which is served without 100", "PUT /remote/object/call HTTP/1.0\r\n" + Own + Json, 200, false},
	};
	int32 Value = 0;
	for (const FCase& Case : Cases)
	{
		const std::string Body = SetValueCall(Target, ++Value);
		FTestHttpConnection Connection("127.0.0.1", Port());
		ASSERT_TRUE(Connection.Send(Case.Head + "Expect: 100-continue\r\nContent-Length: " + std::to_string(Body.size()) + "\r\nConnection: close\r\n\r\n")) << Case.Name;
		if (Case.Status != 200)
		{
			const std::string Reply = Connection.ReadReply(10.0);
			EXPECT_EQ(FTestHttpConnection::StatusOf(Reply), Case.Status) << Case.Name << ": " << Reply;
			EXPECT_FALSE(Connection.WasContinued()) << Case.Name;
			EXPECT_NE(ErrorMessageOf(Reply), "") << Case.Name << ": " << Reply;
			continue;
		}
		if (Case.bContinued)
		{
			// The server's own address is invited, and then served on the game thread.
			ASSERT_TRUE(FTestHostProcess::WaitFor([&Connection]() { return Connection.HasAnswered(); }, 10.0)) << Case.Name;
		}
		ASSERT_TRUE(Connection.Send(Body)) << Case.Name;
		std::future<std::string> Answer = std::async(std::launch::async, [&Connection]() { return Connection.ReadReply(10.0); });
		while (Answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
		{
			FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
		}
		const std::string Reply = Answer.get();
		EXPECT_EQ(FTestHttpConnection::StatusOf(Reply), 200) << Case.Name << ": " << Reply;
		EXPECT_EQ(Connection.WasContinued(), Case.bContinued) << Case.Name << ": " << Reply;
		EXPECT_EQ(Target->Value, Value) << Case.Name;
	}
	EXPECT_EQ(Target->Value, Value) << "only the served calls set a value";
}

// A target is read once: the check of a head that waits for "100 Continue" and the router read the same path, so
// however a target is spelled (escapes in either case, escapes of escapes, of '?', '#' or '/', a query, escapes that
// are none) it is served or refused alike with and without the wait, and the refusal comes before the body is invited.
TEST_F(FRemoteControlConnectionTest, EverySpellingOfATargetIsServedOrRefusedAlikeWhetherItsClientWaitsForContinue)
{
	StartServer();
	URemoteFixtureTarget* Target = MakeTarget(TEXT("SpellingTarget"));
	const std::string Fields = "Host: 127.0.0.1:" + std::to_string(Port()) + "\r\nContent-Type: application/json\r\nConnection: close\r\n";
	struct FCase
	{
		const char* Method;
		const char* Target;
		int Status;
	};
	const FCase Cases[] = {
		// Escapes decode whatever the case of their digits; an escaped '%' stays a '%'.
		{"PUT", "/remote/object/call", 200},
		{"PUT", "/remote/object/%63all", 200},
		{"PUT", "/remote/object/ca%6cl", 200},
		{"PUT", "/remote/object/%63ALL", 404},
		{"PUT", "/remote/object/%2563all", 404},
		{"PUT", "/remote/object%2Fcall", 200},
		{"PUT", "/remote/object/call?generateTransaction=1", 200},
		{"PUT", "/remote/object/call?", 200},
		{"PUT", "/remote/object/call?a=%0A&b=%G1", 200},
		{"PUT", "/remote/object/call+", 404},
		// An escaped '?', '#' or blank is part of the path, not its end.
		{"PUT", "/remote/object/call%3F", 404},
		{"PUT", "/remote/object/call%23x", 404},
		{"PUT", "/remote/object/call%20", 404},
		{"GET", "/remote/%69nfo", 200},
		{"OPTIONS", "/remote/%3F", 204},
		{"OPTIONS", "/remote/%2563", 204},
		{"OPTIONS", "/remote/a+b", 204},
		{"OPTIONS", "/remote/%C3%A9", 204},
		{"OPTIONS", "/elsewhere/%2e", 404},
		// A control character is no more taken escaped than as it is.
		{"OPTIONS", "/remote/%0A", 400},
		{"OPTIONS", "/remote/%0D", 400},
		{"OPTIONS", "/remote/a%0Ab", 400},
		{"OPTIONS", "/remote/%00", 400},
		{"PUT", "/remote/object/call%00", 400},
		{"OPTIONS", "/remote/%7F", 400},
		// A '%' that starts no escape of two hex digits reads one way to one reader and another to the next.
		{"OPTIONS", "/remote/%G1", 400},
		{"OPTIONS", "/remote/x%", 400},
		{"OPTIONS", "/remote/x%4", 400},
		{"OPTIONS", "/remote/%u0041", 400},
		{"PUT", "/remote/object/c%u0061ll", 400},
		// A target with no path before its query.
		{"OPTIONS", "?/remote/x", 400},
	};
	int32 Value = 0;
	for (const FCase& Case : Cases)
	{
		const std::string Name = std::string(Case.Method) + " " + Case.Target;
		const bool bServed = Case.Status < 400;
		const std::string Body = SetValueCall(Target, ++Value);
		const std::string Head = std::string(Case.Method) + " " + Case.Target + " HTTP/1.1\r\n" + Fields + "Content-Length: " + std::to_string(Body.size()) + "\r\n";

		Target->Value = 0;
		const std::string Plain = Exchange(Head + "\r\n" + Body);
		EXPECT_EQ(FTestHttpConnection::StatusOf(Plain), Case.Status) << Name << ": " << Plain;
		EXPECT_EQ(Target->Value, bServed && std::string(Case.Method) == "PUT" ? Value : 0) << Name;

		Target->Value = 0;
		bool bContinued = false;
		const std::string Waited = ExchangeAfterContinue(Head + "Expect: 100-continue\r\n\r\n", Body, bContinued);
		EXPECT_EQ(bContinued, bServed) << Name << ": " << Waited;
		EXPECT_EQ(FTestHttpConnection::StatusOf(Waited), FTestHttpConnection::StatusOf(Plain)) << Name << ": " << Waited;
		EXPECT_EQ(FTestHttpConnection::BodyOf(Waited), FTestHttpConnection::BodyOf(Plain)) << Name;
		EXPECT_EQ(Target->Value, bServed && std::string(Case.Method) == "PUT" ? Value : 0) << Name;
	}
}

TEST_F(FRemoteControlConnectionTest, ListeningOnEveryAddressIsWarnedAboutAndTakesAddressesButNoNames)
{
	FLogCapture Log;
	FCommandLine::Set(TEXT("Stage.uproject -game -multihome=0.0.0.0"));
	StartServer();
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Remote Control listens on 0.0.0.0, which is not a loopback address: every machine that reaches port %d can drive this engine"), Port()),
		TEXT("LogRemoteControl"), ELogVerbosity::Warning)) << TCHAR_TO_UTF8(*Log.Dump());
	const std::string Port = std::to_string(this->Port());
	EXPECT_EQ(FTestHttpConnection::StatusOf(Exchange(Head("GET", "/remote/info", "127.0.0.1:" + Port, "Connection: close\r\n"))), 200);
	EXPECT_EQ(FTestHttpConnection::StatusOf(Exchange(Head("GET", "/remote/info", "192.168.7.7:" + Port, "Connection: close\r\n"))), 200);
	EXPECT_EQ(FTestHttpConnection::StatusOf(Exchange(Head("GET", "/remote/info", "10.1.2.3", "Connection: close\r\n"))), 200);
	EXPECT_EQ(FTestHttpConnection::StatusOf(Exchange(Head("GET", "/remote/info", "engine.example:" + Port, "Connection: close\r\n"))), 403);
	EXPECT_EQ(FTestHttpConnection::StatusOf(Exchange(Head("GET", "/remote/info", "192.168.7.7:0", "Connection: close\r\n"))), 403);
	// An address only once its escapes are decoded is no address.
	EXPECT_EQ(FTestHttpConnection::StatusOf(Exchange(Head("GET", "/remote/info", "127.0.0.%37%37:" + Port, "Connection: close\r\n"))), 400);
}
