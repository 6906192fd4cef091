#include "RemoteControlHttpServer.h"
#include "Async/Async.h"
#include "WebRemoteControlLog.h"
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <httplib.h>
#include <mutex>
#include <sys/socket.h>

namespace
{
	/** Server threads: enough for a few controllers at once; each call waits on the one game thread anyway. */
	const size_t ServerThreads = 8;

	void SendReply(httplib::Response& Response, const FRemoteControlReply& Reply)
	{
		Response.status = Reply.Code;
		FTCHARToUTF8 Body(*Reply.Body, Reply.Body.Len());
		Response.set_content(std::string(Body.Get(), (size_t)Body.Length()), "application/json");
	}

	bool IsJsonContentType(const httplib::Request& Request)
	{
		// "application/json", with or without parameters such as "; charset=utf-8".
		std::string Type = Request.get_header_value("Content-Type");
		Type = Type.substr(0, Type.find(';'));
		while (!Type.empty() && (Type.back() == ' ' || Type.back() == '\t'))
		{
			Type.pop_back();
		}
		return FString(UTF8_TO_TCHAR(Type.c_str())).Equals(TEXT("application/json"), ESearchCase::IgnoreCase);
	}
}

/** Lets server threads wait for game-thread work, and lets Stop release them all at once. */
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

bool FRemoteControlHttpServer::Start(const FString& Address, uint32 Port)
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
	std::unique_ptr<httplib::Server> NewServer = std::make_unique<httplib::Server>();
	NewServer->new_task_queue = [] { return new httplib::ThreadPool(ServerThreads); };
	NewServer->set_payload_max_length(MaxBodySize);
	NewServer->set_keep_alive_timeout(2);
	NewServer->set_read_timeout(5, 0);
	NewServer->set_write_timeout(5, 0);
	NewServer->set_socket_options([](socket_t Socket) {
		// Not inherited by programs the engine starts, so the port closes with the engine.
		fcntl(Socket, F_SETFD, FD_CLOEXEC);
		int Yes = 1;
		setsockopt(Socket, SOL_SOCKET, SO_REUSEADDR, &Yes, sizeof(Yes));
	});
	NewServer->Put("/remote/object/call", [this](const httplib::Request& Request, httplib::Response& Response) { HandleObjectCall(Request, Response); });
	NewServer->Get("/remote/info", [this](const httplib::Request& Request, httplib::Response& Response) { HandleInfo(Request, Response); });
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
	Gate = std::make_shared<FGameThreadGate>();
	Server = std::move(NewServer);
	BoundPort = (uint32)Bound;
	httplib::Server* Listening = Server.get();
	ListenThread = std::thread([Listening]() { Listening->listen_after_bind(); });
	// Stop can only end a server whose accept loop runs: wait for it, so a quick Stop never misses it.
	const auto ReadyDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (!Listening->is_running() && std::chrono::steady_clock::now() < ReadyDeadline)
	{
		std::this_thread::sleep_for(std::chrono::microseconds(100));
	}
	UE_LOG(LogRemoteControl, Display, TEXT("Web Remote Control server listening on %s:%u."), *Address, BoundPort);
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
	Server->stop();
	if (ListenThread.joinable())
	{
		ListenThread.join();
	}
	Server.reset();
	UE_LOG(LogRemoteControl, Display, TEXT("Web Remote Control server on port %u stopped."), BoundPort);
	BoundPort = 0;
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

void FRemoteControlHttpServer::HandleObjectCall(const httplib::Request& Request, httplib::Response& Response)
{
	if (!IsJsonContentType(Request))
	{
		SendReply(Response, FRemoteControlReply::Error(415, TEXT("The request body must be sent as \"Content-Type: application/json\".")));
		return;
	}
	FUTF8ToTCHAR Converted(Request.body.data(), (int32)Request.body.size());
	FRemoteControlObjectCall Call;
	FRemoteControlReply Error;
	if (!FRemoteControlObjectCall::Parse(FString(Converted.Length(), Converted.Get()), Call, Error))
	{
		SendReply(Response, Error);
		return;
	}
	SendReply(Response, RunOnGameThread([Call = MoveTemp(Call)]() { return Call.Run(); }));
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
	TSharedRef<FJsonObject> Info = MakeShared<FJsonObject>();
	Info->SetArrayField(TEXT("HttpRoutes"), Routes);
	SendReply(Response, FRemoteControlReply::Ok(Info));
}
