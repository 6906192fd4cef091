#pragma once

#include "AuthRequest.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace norvo
{
namespace auth
{

struct AuthTransfer;

/**
 * The library's own thread: runs every submitted request over HTTP, several at once, and calls each request's
 * callback exactly once from this thread, with the status and body or with httpCode 0 and what went wrong.
 *
 * The thread starts with the first request. Destroying the worker cancels what still runs and drops the callbacks
 * that were not called: at process exit nobody is left to hear them.
 */
class AuthWorker
{
public:
	AuthWorker();
	~AuthWorker();
	AuthWorker(const AuthWorker&) = delete;
	AuthWorker& operator=(const AuthWorker&) = delete;

	void submit(AuthRequest request);

private:
	void run();
	void startTransfers(std::deque<AuthRequest>& requests);
	void finishTransfers();
	void finish(AuthTransfer* transfer, int httpCode, const std::string& body);

	std::mutex m_mutex;
	std::deque<AuthRequest> m_incoming;
	bool m_stopping = false;
	std::thread m_thread;
	/** Used by the worker thread only, once it runs. */
	void* m_multi = nullptr;
	std::set<AuthTransfer*> m_active;
};

} // namespace auth
} // namespace norvo
