#pragma once

#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>

/**
 * A cpp-httplib server on 127.0.0.1 and a free port, for requests to go to:
 *   /echo           any verb: replies 200 with "<verb>\n<header lines>\n\n<body>" and the header "X-Echo: yes"
 *   /status/418     replies 418 with a body
 *   /utf8           replies text with letters beyond ASCII
 *   /sized?n=N      replies N bytes with a Content-Length
 *   /chunked?n=N    replies N bytes in chunks, without a length
 *   /stall          never replies until the server goes (for time-outs and cancels)
 */
class FLocalHttpServer
{
public:
	FLocalHttpServer();
	~FLocalHttpServer();

	int Port() const { return BoundPort; }
	std::string Url(const std::string& Path) const { return "http://127.0.0.1:" + std::to_string(BoundPort) + Path; }
	/** Waits (bounded) until a /stall request has arrived. */
	bool WaitForStalledRequest();

private:
	httplib::Server Server;
	std::thread Thread;
	int BoundPort = 0;
	std::mutex Mutex;
	std::condition_variable Changed;
	bool bReleased = false;
	int StalledRequests = 0;
};

/** A listener on 127.0.0.1 that takes one request, keeps its bytes as they came, and answers 200 with no content. */
class FRawRequestCapture
{
public:
	FRawRequestCapture();
	~FRawRequestCapture();

	int Port() const { return BoundPort; }
	/** The request's head (request line and headers) as sent; waits (bounded) for it. */
	std::string WaitForRequestHead();

private:
	int ListenSocket = -1;
	int BoundPort = 0;
	std::thread Thread;
	std::mutex Mutex;
	std::condition_variable Changed;
	std::string Head;
	bool bDone = false;
};

/** A port on 127.0.0.1 that nothing listens on (it was free a moment ago). */
int FindClosedPort();
