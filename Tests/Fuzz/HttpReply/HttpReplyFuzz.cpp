#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "FuzzSupport.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Modules/ModuleManager.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

// Each input is the whole reply of a server, byte for byte: a request goes out through the HTTP module to a listener of
// the run's own, which reads the request, sends the input and closes. The game thread (this one) ticks until the
// request completes and reads everything a caller can read of the reply.

namespace
{
	class FRawServer
	{
	public:
		FRawServer()
		{
			ListenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
			sockaddr_in Local{};
			Local.sin_family = AF_INET;
			inet_pton(AF_INET, "127.0.0.1", &Local.sin_addr);
			socklen_t Length = sizeof(Local);
			if (ListenFd < 0 || bind(ListenFd, reinterpret_cast<sockaddr*>(&Local), sizeof(Local)) != 0 || listen(ListenFd, 8) != 0 ||
				getsockname(ListenFd, reinterpret_cast<sockaddr*>(&Local), &Length) != 0 || pipe(WakePipe) != 0)
			{
				NorvoFuzz::Fail(FString::Printf(TEXT("cannot listen: %s"), UTF8_TO_TCHAR(std::strerror(errno))));
			}
			Port = ntohs(Local.sin_port);
			Thread = std::thread([this] { Serve(); });
		}

		~FRawServer()
		{
			const char Wake = 1;
			(void)!write(WakePipe[1], &Wake, 1);
			Thread.join();
			close(ListenFd);
			close(WakePipe[0]);
			close(WakePipe[1]);
		}

		void SetReply(const uint8_t* Data, size_t Size)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			Reply.assign(reinterpret_cast<const char*>(Data), Size);
		}

		uint16_t Port = 0;

	private:
		void Serve()
		{
			for (;;)
			{
				pollfd Polled[2] = {{WakePipe[0], POLLIN, 0}, {ListenFd, POLLIN, 0}};
				if (poll(Polled, 2, -1) < 0 && errno != EINTR)
				{
					return;
				}
				if (Polled[0].revents != 0)
				{
					return;
				}
				if ((Polled[1].revents & POLLIN) == 0)
				{
					continue;
				}
				const int Fd = accept4(ListenFd, nullptr, nullptr, SOCK_CLOEXEC);
				if (Fd < 0)
				{
					continue;
				}
				// The request's head, then the reply whatever the request was.
				std::string Request;
				char Buffer[4096];
				while (Request.find("\r\n\r\n") == std::string::npos && Request.size() < 65536)
				{
					pollfd Client {Fd, POLLIN, 0};
					if (poll(&Client, 1, 5000) != 1)
					{
						break;
					}
					const ssize_t Received = recv(Fd, Buffer, sizeof(Buffer), 0);
					if (Received <= 0)
					{
						break;
					}
					Request.append(Buffer, (size_t)Received);
				}
				std::string Answer;
				{
					std::lock_guard<std::mutex> Lock(Mutex);
					Answer = Reply;
				}
				size_t Sent = 0;
				while (Sent < Answer.size())
				{
					const ssize_t Written = send(Fd, Answer.data() + Sent, Answer.size() - Sent, MSG_NOSIGNAL);
					if (Written <= 0)
					{
						break;
					}
					Sent += (size_t)Written;
				}
				shutdown(Fd, SHUT_WR);
				close(Fd);
			}
		}

		int ListenFd = -1;
		int WakePipe[2] = {-1, -1};
		std::thread Thread;
		std::mutex Mutex;
		std::string Reply;
	};

	struct FHarness
	{
		FRawServer Server;

		FHarness()
		{
			// Every request stays on loopback, whatever proxy the environment names.
			for (const char* Variable : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
			{
				unsetenv(Variable);
			}
			if (FModuleManager::Get().LoadModule(TEXT("HTTP")) == nullptr)
			{
				NorvoFuzz::Fail(TEXT("the HTTP module did not load"));
			}
		}

		~FHarness()
		{
			FModuleManager::Get().UnloadModule(TEXT("HTTP"));
		}

		void Run(const uint8_t* Data, size_t Size)
		{
			Server.SetReply(Data, Size);
			const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
			Request->SetVerb(TEXT("GET"));
			Request->SetURL(FString::Printf(TEXT("http://127.0.0.1:%d/reply?a=1&b=%%20two#frag"), (int32)Server.Port));
			Request->SetTimeout(10.0f);
			int32 Completions = 0;
			Request->OnHeaderReceived().BindLambda([](FHttpRequestPtr, const FString& Name, const FString& Value) {
				NorvoFuzz::Check(!Name.Contains(TEXT("\n")) && !Value.Contains(TEXT("\n")), TEXT("a header came with a line break in it"));
			});
			Request->OnProcessRequestComplete().BindLambda([&Completions](FHttpRequestPtr, FHttpResponsePtr Response, bool bSucceeded) {
				++Completions;
				NorvoFuzz::Check(bSucceeded == Response.IsValid(), TEXT("a completion's success and its reply disagree"));
				if (!Response.IsValid())
				{
					return;
				}
				Response->GetResponseCode();
				Response->GetContentType();
				Response->GetHeader(TEXT("Content-Length"));
				Response->GetAllHeaders();
				Response->GetURLParameter(TEXT("b"));
				NorvoFuzz::Check(Response->GetContentLength() == Response->GetContent().Num(), TEXT("the content's length is not its size"));
				Response->GetContentAsString();
			});
			NorvoFuzz::Check(Request->ProcessRequest(), TEXT("the request did not start"));
			// No limit of its own beyond the request's timeout: a request that never completes is a hang, which
			// libFuzzer reports with the input.
			while (Completions == 0)
			{
				FTicker::GetCoreTicker().Tick(0.0f);
				std::this_thread::yield();
			}
			NorvoFuzz::Check(Completions == 1, TEXT("a request completed more than once"));
		}
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static FHarness Harness;
	Harness.Run(Data, Size);
	return 0;
}
