#include "LocalHttpServer.h"
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

FLocalHttpServer::FLocalHttpServer()
{
	auto Echo = [](const httplib::Request& Request, httplib::Response& Response) {
		std::string Text = Request.method + "\n";
		for (const auto& Header : Request.headers)
		{
			Text += Header.first + ": " + Header.second + "\n";
		}
		Text += "\n" + Request.body;
		Response.set_header("X-Echo", "yes");
		Response.set_content(Text, "text/plain");
	};
	Server.Get("/echo", Echo);
	Server.Post("/echo", Echo);
	Server.Put("/echo", Echo);
	Server.Patch("/echo", Echo);
	Server.Delete("/echo", Echo);
	Server.Get("/status/418", [](const httplib::Request&, httplib::Response& Response) {
		Response.status = 418;
		Response.set_content("{\"error\":\"teapot\"}", "application/json");
	});
	Server.Get("/utf8", [](const httplib::Request&, httplib::Response& Response) { Response.set_content("caf\xC3\xA9 \xE2\x9C\x93", "text/plain; charset=utf-8"); });
	Server.Get("/sized", [](const httplib::Request& Request, httplib::Response& Response) {
		Response.set_content(std::string(std::stoul(Request.get_param_value("n")), 's'), "application/octet-stream");
	});
	Server.Get("/chunked", [](const httplib::Request& Request, httplib::Response& Response) {
		const size_t Total = std::stoul(Request.get_param_value("n"));
		Response.set_chunked_content_provider("application/octet-stream", [Total](size_t Offset, httplib::DataSink& Sink) {
			if (Offset >= Total)
			{
				Sink.done();
				return true;
			}
			const std::string Chunk(std::min<size_t>(1024, Total - Offset), 'c');
			return Sink.write(Chunk.data(), Chunk.size());
		});
	});
	Server.Get("/stall", [this](const httplib::Request&, httplib::Response& Response) {
		std::unique_lock<std::mutex> Lock(Mutex);
		++StalledRequests;
		Changed.notify_all();
		Changed.wait_for(Lock, std::chrono::seconds(60), [this]() { return bReleased; });
		Response.set_content("late", "text/plain");
	});
	BoundPort = Server.bind_to_any_port("127.0.0.1");
	Thread = std::thread([this]() { Server.listen_after_bind(); });
	while (!Server.is_running())
	{
		std::this_thread::yield();
	}
}

FLocalHttpServer::~FLocalHttpServer()
{
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		bReleased = true;
	}
	Changed.notify_all();
	Server.stop();
	Thread.join();
}

bool FLocalHttpServer::WaitForStalledRequest()
{
	std::unique_lock<std::mutex> Lock(Mutex);
	return Changed.wait_for(Lock, std::chrono::seconds(10), [this]() { return StalledRequests > 0; });
}

namespace
{
	int BindLoopback(int Type, int& OutPort)
	{
		const int Socket = socket(AF_INET, Type | SOCK_CLOEXEC, 0);
		sockaddr_in Address = {};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t Size = sizeof(Address);
		bind(Socket, (sockaddr*)&Address, sizeof(Address));
		getsockname(Socket, (sockaddr*)&Address, &Size);
		OutPort = ntohs(Address.sin_port);
		return Socket;
	}
}

int FindClosedPort()
{
	int Port = 0;
	close(BindLoopback(SOCK_STREAM, Port));
	return Port;
}

FRawRequestCapture::FRawRequestCapture()
{
	ListenSocket = BindLoopback(SOCK_STREAM, BoundPort);
	listen(ListenSocket, 1);
	Thread = std::thread([this]() {
		const int Connection = accept(ListenSocket, nullptr, nullptr);
		std::string Received;
		char Buffer[4096];
		while (Connection >= 0 && Received.find("\r\n\r\n") == std::string::npos)
		{
			const ssize_t Read = recv(Connection, Buffer, sizeof(Buffer), 0);
			if (Read <= 0)
			{
				break;
			}
			Received.append(Buffer, (size_t)Read);
		}
		if (Connection >= 0)
		{
			const char Reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
			send(Connection, Reply, sizeof(Reply) - 1, MSG_NOSIGNAL);
			close(Connection);
		}
		std::lock_guard<std::mutex> Lock(Mutex);
		Head = Received.substr(0, Received.find("\r\n\r\n") + 2);
		bDone = true;
		Changed.notify_all();
	});
}

FRawRequestCapture::~FRawRequestCapture()
{
	// Shutting the listener down wakes an accept that never got its request.
	shutdown(ListenSocket, SHUT_RDWR);
	Thread.join();
	close(ListenSocket);
}

std::string FRawRequestCapture::WaitForRequestHead()
{
	std::unique_lock<std::mutex> Lock(Mutex);
	Changed.wait_for(Lock, std::chrono::seconds(10), [this]() { return bDone; });
	return Head;
}
