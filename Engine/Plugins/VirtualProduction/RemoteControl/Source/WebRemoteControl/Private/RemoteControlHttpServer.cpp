#include "RemoteControlHttpServer.h"
#include "RemoteControlObjectProperty.h"
#include "RemoteControlRoutes.h"
#include "Async/Async.h"
#include "HAL/PlatformTime.h"
#include "WebRemoteControlLog.h"
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <httplib.h>
#include <list>
#include <mutex>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	void SendReply(httplib::Response& Response, const FRemoteControlReply& Reply)
	{
		Response.status = Reply.Code;
		FTCHARToUTF8 Body(*Reply.Body, Reply.Body.Len());
		Response.set_content(std::string(Body.Get(), (size_t)Body.Length()), "application/json");
	}

	FString ToFString(const std::string& Text)
	{
		FUTF8ToTCHAR Converted(Text.data(), (int32)FMath::Min<size_t>(Text.size(), MAX_int32));
		return FString(Converted.Length(), Converted.Get());
	}

	/** The message of an error reply the router made itself (an unknown route or verb, a request it could not read). */
	FString RouterErrorMessage(const httplib::Request& Request, int Status)
	{
		const FString Route = FString::Printf(TEXT("%s %s"), *ToFString(Request.method).Left(16), *ToFString(Request.path).Left(256));
		switch (Status)
		{
			case 404:
			case 405:
				return RemoteControlRoutes::NoRouteMessage(ToFString(Request.method).Left(16), ToFString(Request.path).Left(256));
			case 413:
				return FString::Printf(TEXT("The request body is larger than %d MiB."), (int32)(FRemoteControlHttpServer::MaxBodySize / (1024 * 1024)));
			case 414:
				return TEXT("The request's path is too long.");
			case 400:
				return TEXT("The request could not be read as HTTP.");
			default:
				return FString::Printf(TEXT("The request %s could not be served (status %d)."), *Route, Status);
		}
	}

	/** The IPv4 address and port of one end of a connection (getpeername: the client's, getsockname: the server's). */
	template <typename FunctionType>
	void SocketAddressOf(FunctionType Function, int Socket, std::string& Ip, int& Port)
	{
		sockaddr_in Address = {};
		socklen_t Length = sizeof(Address);
		char Text[INET_ADDRSTRLEN] = {};
		if (Function(Socket, reinterpret_cast<sockaddr*>(&Address), &Length) == 0 && Address.sin_family == AF_INET)
		{
			inet_ntop(AF_INET, &Address.sin_addr, Text, sizeof(Text));
			Port = ntohs(Address.sin_port);
		}
		Ip = Text;
	}

	FString ClientAddressOf(int Socket)
	{
		std::string Ip;
		int Port = 0;
		SocketAddressOf(getpeername, Socket, Ip, Port);
		return ToFString(Ip);
	}

	/** One request read whole, handed to the router as if it came from the socket; replies go out on the connection. */
	class FRequestStream : public httplib::Stream
	{
	public:
		FRequestStream(FRemoteControlConnection& InConnection, const std::string& InRequest)
			: Connection(InConnection)
			, Request(InRequest)
		{
		}

		bool is_readable() const override { return Offset < Request.size(); }
		bool is_writable() const override { return true; }

		ssize_t read(char* Data, size_t Size) override
		{
			const size_t Count = FMath::Min(Size, Request.size() - Offset);
			std::memcpy(Data, Request.data() + Offset, Count);
			Offset += Count;
			return (ssize_t)Count;
		}

		ssize_t write(const char* Data, size_t Size) override
		{
			return Connection.Write(Data, Size) ? (ssize_t)Size : -1;
		}

		void get_remote_ip_and_port(std::string& Ip, int& Port) const override { SocketAddressOf(getpeername, Connection.GetSocket(), Ip, Port); }
		void get_local_ip_and_port(std::string& Ip, int& Port) const override { SocketAddressOf(getsockname, Connection.GetSocket(), Ip, Port); }
		socket_t socket() const override { return Connection.GetSocket(); }

	private:
		FRemoteControlConnection& Connection;
		const std::string& Request;
		size_t Offset = 0;
	};
}

/** cpp-httplib's router and reply writer, fed with requests the connection already read whole. */
class FRemoteControlHttpServer::FServer : public httplib::Server
{
public:
	explicit FServer(FRemoteControlHttpServer& InOwner)
		: Owner(InOwner)
	{
	}

	/** Routes one request and writes its reply; bConnectionClosed tells whether the connection ends after it. */
	void ServeRequest(httplib::Stream& Stream, bool bLastRequest, bool& bConnectionClosed)
	{
		process_request(Stream, bLastRequest, bConnectionClosed, [](httplib::Request&) {});
	}

private:
	bool process_and_close_socket(socket_t Socket) override
	{
		Owner.ServeConnection(Socket);
		return true;
	}

	FRemoteControlHttpServer& Owner;
};

/** A thread per connection, so a slow client holds only its own; the threads are joined when the server stops. */
class FRemoteControlHttpServer::FConnectionThreads : public httplib::TaskQueue
{
public:
	void enqueue(std::function<void()> Task) override
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		// Threads of connections that ended are joined as new ones come, so they never pile up.
		for (auto It = Threads.begin(); It != Threads.end();)
		{
			if (It->bDone->load())
			{
				It->Thread.join();
				It = Threads.erase(It);
			}
			else
			{
				++It;
			}
		}
		std::shared_ptr<std::atomic<bool>> Done = std::make_shared<std::atomic<bool>>(false);
		Threads.push_back({std::thread([Task = std::move(Task), Done]() {
			Task();
			Done->store(true);
		}), Done});
	}

	void shutdown() override
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		for (FConnectionThread& Connection : Threads)
		{
			Connection.Thread.join();
		}
		Threads.clear();
	}

private:
	struct FConnectionThread
	{
		std::thread Thread;
		std::shared_ptr<std::atomic<bool>> bDone;
	};
	std::mutex Mutex;
	std::list<FConnectionThread> Threads;
};

/** Lets connection threads wait for game-thread work, and lets Stop release them all at once. */
struct FRemoteControlHttpServer::FGameThreadGate
{
	std::mutex Mutex;
	std::condition_variable Condition;
	bool bStopping = false;
};

FRemoteControlHttpServer::FRemoteControlHttpServer()
{
}

FRemoteControlHttpServer::~FRemoteControlHttpServer()
{
	Stop();
}

bool FRemoteControlHttpServer::Start(const FString& Address, uint32 Port, const FString& AllowedOrigins, const FRemoteControlConnectionLimits& InLimits)
{
	if (Server)
	{
		return true;
	}
	if (Port > 65535)
	{
		UE_LOG(LogRemoteControl, Error, TEXT("Remote Control cannot listen on port %u: ports go up to 65535."), Port);
		return false;
	}
	Limits = InLimits;
	Limits.MaxBodyBytes = MaxBodySize;
	std::unique_ptr<FServer> NewServer = std::make_unique<FServer>(*this);
	NewServer->new_task_queue = [] { return new FConnectionThreads(); };
	NewServer->set_payload_max_length(MaxBodySize);
	int ListeningSocket = -1;
	NewServer->set_socket_options([&ListeningSocket](socket_t Socket) {
		// Not inherited by programs the engine starts, so the port closes with the engine.
		fcntl(Socket, F_SETFD, FD_CLOEXEC);
		int Yes = 1;
		setsockopt(Socket, SOL_SOCKET, SO_REUSEADDR, &Yes, sizeof(Yes));
		ListeningSocket = Socket;
	});
	for (const FRemoteControlRouteEntry& Entry : RemoteControlRoutes::GetAll())
	{
		httplib::Server::Handler Handler;
		switch (Entry.Route)
		{
			case ERemoteControlRoute::ObjectCall:
				Handler = [this](const httplib::Request& Request, httplib::Response& Response) { HandleJsonRequest<FRemoteControlObjectCall>(Request, Response); };
				break;
			case ERemoteControlRoute::ObjectProperty:
				Handler = [this](const httplib::Request& Request, httplib::Response& Response) { HandleJsonRequest<FRemoteControlObjectProperty>(Request, Response); };
				break;
			case ERemoteControlRoute::Info:
				Handler = [this](const httplib::Request& Request, httplib::Response& Response) { HandleInfo(Request, Response); };
				break;
			case ERemoteControlRoute::Preflight:
				Handler = [](const httplib::Request&, httplib::Response& Response) {
					Response.status = 204;
					Response.set_header("Access-Control-Allow-Methods", "GET, PUT, OPTIONS");
					Response.set_header("Access-Control-Allow-Headers", "Content-Type");
				};
				break;
			case ERemoteControlRoute::None:
				continue;
		}
		const std::string Method = Entry.Method;
		if (Method == "PUT")
		{
			NewServer->Put(Entry.PathPattern, MoveTemp(Handler));
		}
		else if (Method == "GET")
		{
			NewServer->Get(Entry.PathPattern, MoveTemp(Handler));
		}
		else if (Method == "OPTIONS")
		{
			NewServer->Options(Entry.PathPattern, MoveTemp(Handler));
		}
	}
	NewServer->set_post_routing_handler([](const httplib::Request& Request, httplib::Response& Response) {
		if (Request.has_header("Origin"))
		{
			// Only a request whose origin the policy admitted reaches the router.
			Response.set_header("Access-Control-Allow-Origin", Request.get_header_value("Origin"));
			Response.set_header("Vary", "Origin");
		}
	});
	NewServer->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request& Request, httplib::Response& Response) {
		if (!Response.body.empty())
		{
			return httplib::Server::HandlerResponse::Unhandled;
		}
		SendReply(Response, FRemoteControlReply::Error(Response.status, RouterErrorMessage(Request, Response.status)));
		return httplib::Server::HandlerResponse::Handled;
	}));
	NewServer->set_exception_handler([](const httplib::Request&, httplib::Response& Response, std::exception_ptr) {
		SendReply(Response, FRemoteControlReply::Error(500, TEXT("The request could not be handled.")));
	});

	const std::string Host = TCHAR_TO_UTF8(*Address);
	int Bound = -1;
	if (Port == 0)
	{
		Bound = NewServer->bind_to_any_port(Host);
	}
	else if (NewServer->bind_to_port(Host, (int)Port))
	{
		Bound = (int)Port;
	}
	if (Bound <= 0)
	{
		UE_LOG(LogRemoteControl, Error, TEXT("Remote Control cannot listen on %s:%u (is the port in use, or the address not this machine's?)."), *Address, Port);
		return false;
	}
	// The library listens with a queue of five: clients that connect at once beyond it wait for their connection
	// request to be sent again, a second and more later. Every connection served at once gets its place in the queue.
	if (ListeningSocket >= 0)
	{
		listen(ListeningSocket, MaxConnections);
	}
	// The options were for the socket bound above; none is bound again.
	NewServer->set_socket_options([](socket_t) {});
	OriginPolicy = FRemoteControlOriginPolicy(Address, (uint32)Bound, AllowedOrigins);
	StopEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
	Gate = std::make_shared<FGameThreadGate>();
	Server = std::move(NewServer);
	BoundPort = (uint32)Bound;
	FServer* Listening = Server.get();
	ListenThread = std::thread([Listening]() { Listening->listen_after_bind(); });
	// Stop can only end a server whose accept loop runs: wait for it, so a quick Stop never misses it.
	const auto ReadyDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (!Listening->is_running() && std::chrono::steady_clock::now() < ReadyDeadline)
	{
		std::this_thread::sleep_for(std::chrono::microseconds(100));
	}
	UE_LOG(LogRemoteControl, Display, TEXT("Web Remote Control server listening on %s:%u."), *Address, BoundPort);
	if (!FRemoteControlOriginPolicy::IsLoopbackAddress(Address))
	{
		UE_LOG(LogRemoteControl, Warning, TEXT("Remote Control listens on %s, which is not a loopback address: every machine that reaches port %u can drive this engine (call any Blueprint-callable function, console commands included)."),
			*Address, BoundPort);
	}
	return true;
}

void FRemoteControlHttpServer::Stop()
{
	if (!Server)
	{
		return;
	}
	{
		std::lock_guard<std::mutex> Lock(Gate->Mutex);
		Gate->bStopping = true;
	}
	Gate->Condition.notify_all();
	// Every connection's wait (for a byte, for room to write) ends with this, so the threads join at once.
	const uint64 One = 1;
	const ssize_t Ignored = write(StopEvent, &One, sizeof(One));
	(void)Ignored;
	Server->stop();
	if (ListenThread.joinable())
	{
		ListenThread.join();
	}
	Server.reset();
	close(StopEvent);
	StopEvent = -1;
	UE_LOG(LogRemoteControl, Display, TEXT("Web Remote Control server on port %u stopped."), BoundPort);
	BoundPort = 0;
}

void FRemoteControlHttpServer::ServeConnection(int Socket)
{
	const FString ClientAddress = ClientAddressOf(Socket);
	const FRemoteControlConnectionSlots::ETakeResult Place = Slots.TryTake(ClientAddress);
	FRemoteControlConnection Connection(Socket, StopEvent, Limits);
	if (Place == FRemoteControlConnectionSlots::ETakeResult::ServerFull)
	{
		Connection.WriteClosingReply(FRemoteControlReply::Error(503, FString::Printf(TEXT("Remote Control serves %d connections at once; try again later."), MaxConnections)));
	}
	else if (Place == FRemoteControlConnectionSlots::ETakeResult::AddressFull)
	{
		Connection.WriteClosingReply(FRemoteControlReply::Error(503, FString::Printf(
			TEXT("Remote Control serves at most %d connections at once from one address, and %s has as many open; try again later."),
			MaxConnectionsPerAddress, *ClientAddress)));
	}
	else
	{
		for (int32 Served = 0; Served < MaxRequestsPerConnection; ++Served)
		{
			FRemoteControlRequest Request;
			FRemoteControlReply Refusal;
			const FRemoteControlConnection::EReadResult Result = Connection.ReadRequest(Served == 0,
				[this](const FRemoteControlRequest& Head, int32& OutStatus, FString& OutMessage) { return OriginPolicy.Admits(Head, OutStatus, OutMessage); },
				&RemoteControlRoutes::AdmitsBodyOf, Request, Refusal);
			if (Result == FRemoteControlConnection::EReadResult::Refused)
			{
				Connection.WriteClosingReply(Refusal);
			}
			if (Result != FRemoteControlConnection::EReadResult::Request)
			{
				break;
			}
			// The router reads the request the checks read, written again from that one reading; never the bytes sent.
			const std::string Text = Request.ToLibraryText();
			FRequestStream Stream(Connection, Text);
			bool bConnectionClosed = false;
			Server->ServeRequest(Stream, Served + 1 == MaxRequestsPerConnection, bConnectionClosed);
			if (bConnectionClosed)
			{
				break;
			}
		}
	}
	// The client reads the last reply before the connection goes, even when it was still sending (a refused body).
	shutdown(Socket, SHUT_WR);
	Connection.DiscardUntilClosed();
	close(Socket);
	if (Place == FRemoteControlConnectionSlots::ETakeResult::Taken)
	{
		Slots.Release(ClientAddress);
	}
}

FRemoteControlReply FRemoteControlHttpServer::RunOnGameThread(TUniqueFunction<FRemoteControlReply()> Work)
{
	struct FPending
	{
		bool bDone = false;
		FRemoteControlReply Reply;
	};
	std::shared_ptr<FPending> Pending = std::make_shared<FPending>();
	std::shared_ptr<FGameThreadGate> WaitGate = Gate;
	AsyncTask(ENamedThreads::GameThread, [WaitGate, Pending, Work = MoveTemp(Work)]() mutable {
		{
			std::lock_guard<std::mutex> Lock(WaitGate->Mutex);
			if (WaitGate->bStopping)
			{
				return;
			}
		}
		FRemoteControlReply Reply = Work();
		{
			std::lock_guard<std::mutex> Lock(WaitGate->Mutex);
			Pending->Reply = MoveTemp(Reply);
			Pending->bDone = true;
		}
		WaitGate->Condition.notify_all();
	});

	std::unique_lock<std::mutex> Lock(WaitGate->Mutex);
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(GameThreadTimeoutSeconds);
	WaitGate->Condition.wait_until(Lock, Deadline, [&]() { return Pending->bDone || WaitGate->bStopping; });
	if (Pending->bDone)
	{
		return MoveTemp(Pending->Reply);
	}
	return FRemoteControlReply::Error(503, WaitGate->bStopping ? TEXT("The engine is shutting down.") : TEXT("The engine did not take the call in time."));
}

template <typename RequestType>
void FRemoteControlHttpServer::HandleJsonRequest(const httplib::Request& Request, httplib::Response& Response)
{
	if (!RemoteControlRoutes::IsJsonContentType(Request.get_header_value("Content-Type")))
	{
		SendReply(Response, FRemoteControlReply::Error(415, RemoteControlRoutes::NotJsonMessage()));
		return;
	}
	RequestType Parsed;
	FRemoteControlReply Error;
	if (!RequestType::Parse(ToFString(Request.body), Parsed, Error))
	{
		SendReply(Response, Error);
		return;
	}
	SendReply(Response, RunOnGameThread([Parsed = MoveTemp(Parsed)]() { return Parsed.Run(); }));
}

void FRemoteControlHttpServer::HandleInfo(const httplib::Request& Request, httplib::Response& Response)
{
	auto Route = [](const TCHAR* Path, const TCHAR* Verb, const TCHAR* Description) {
		TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetStringField(TEXT("Path"), Path);
		Object->SetStringField(TEXT("Verb"), Verb);
		Object->SetStringField(TEXT("Description"), Description);
		return MakeShared<FJsonValueObject>(Object);
	};
	TArray<TSharedPtr<FJsonValue>> Routes;
	Routes.Add(Route(TEXT("/remote/info"), TEXT("Get"), TEXT("Get information about different routes available on this API.")));
	Routes.Add(Route(TEXT("/remote/object/call"), TEXT("Put"), TEXT("Call a function on a remote object.")));
	Routes.Add(Route(TEXT("/remote/object/property"), TEXT("Put"), TEXT("Read a property of a remote object.")));
	TSharedRef<FJsonObject> Info = MakeShared<FJsonObject>();
	Info->SetArrayField(TEXT("HttpRoutes"), Routes);
	SendReply(Response, FRemoteControlReply::Ok(Info));
}
