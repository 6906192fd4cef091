#include "AuthWorker.h"

#include <curl/curl.h>

#include <string>

namespace norvo
{
namespace auth
{

struct AuthTransfer
{
	AuthRequest request;
	CURL* easy = nullptr;
	curl_slist* headers = nullptr;
	std::string body;
	bool tooLarge = false;

	~AuthTransfer()
	{
		curl_slist_free_all(headers);
		if (easy != nullptr)
		{
			curl_easy_cleanup(easy);
		}
	}
};

namespace
{
// The longest a quiet worker sleeps before it looks at its queue again; submit wakes it at once anyway.
const int kPollMs = 1000;

size_t appendBody(char* data, size_t size, size_t count, void* userData)
{
	AuthTransfer* transfer = static_cast<AuthTransfer*>(userData);
	const size_t bytes = size * count;
	if (transfer->body.size() + bytes > NorvoAuth::kMaxReplyBytes)
	{
		transfer->tooLarge = true;
		return 0;
	}
	transfer->body.append(data, bytes);
	return bytes;
}

/** Calls the user's callback; nothing it does may take the worker thread down. */
void callBack(const AuthCallback& callback, int httpCode, const std::string& body)
{
	if (!callback)
	{
		return;
	}
	try
	{
		callback(httpCode, NorvoString(body.c_str()));
	}
	catch (...)
	{
	}
}
}

AuthWorker::AuthWorker()
{
	m_multi = curl_multi_init();
}

AuthWorker::~AuthWorker()
{
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		m_stopping = true;
	}
	if (m_thread.joinable())
	{
		curl_multi_wakeup(static_cast<CURLM*>(m_multi));
		m_thread.join();
	}
	curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

void AuthWorker::submit(AuthRequest request)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	if (m_stopping)
	{
		return;
	}
	m_incoming.push_back(std::move(request));
	if (!m_thread.joinable())
	{
		m_thread = std::thread(&AuthWorker::run, this);
	}
	curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void AuthWorker::run()
{
	CURLM* multi = static_cast<CURLM*>(m_multi);
	for (;;)
	{
		std::deque<AuthRequest> requests;
		{
			std::lock_guard<std::mutex> lock(m_mutex);
			if (m_stopping)
			{
				break;
			}
			requests.swap(m_incoming);
		}
		startTransfers(requests);

		int running = 0;
		curl_multi_perform(multi, &running);
		finishTransfers();
		curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
	}

	// Abandoned: every transfer still running goes without its callback.
	for (AuthTransfer* transfer : m_active)
	{
		curl_multi_remove_handle(multi, transfer->easy);
		delete transfer;
	}
	m_active.clear();
}

void AuthWorker::startTransfers(std::deque<AuthRequest>& requests)
{
	CURLM* multi = static_cast<CURLM*>(m_multi);
	for (AuthRequest& request : requests)
	{
		if (!request.refusal.empty())
		{
			callBack(request.callback, 0, request.refusal);
			continue;
		}

		AuthTransfer* transfer = new AuthTransfer();
		transfer->request = std::move(request);
		const AuthRequest& sent = transfer->request;
		transfer->easy = curl_easy_init();
		if (transfer->easy == nullptr)
		{
			finish(transfer, 0, "the request could not be prepared");
			continue;
		}
		CURL* easy = transfer->easy;
		curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer);
		curl_easy_setopt(easy, CURLOPT_URL, sent.url.c_str());
		curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
		curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
		curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
		curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, sent.timeoutMs);
		curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, sent.connectTimeoutMs);
		// Token requests are rare: a connection left open would only outlive the service it was made to.
		curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
		curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendBody);
		curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer);

		transfer->headers = curl_slist_append(transfer->headers, "Accept: application/json");
		if (sent.method == "POST")
		{
			curl_easy_setopt(easy, CURLOPT_POST, 1L);
			curl_easy_setopt(easy, CURLOPT_POSTFIELDS, sent.body.c_str());
			curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(sent.body.size()));
			transfer->headers = curl_slist_append(transfer->headers, "Content-Type: application/json");
		}
		else
		{
			curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
		}
		if (!sent.bearerToken.empty())
		{
			transfer->headers = curl_slist_append(transfer->headers, ("Authorization: Bearer " + sent.bearerToken).c_str());
		}
		curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

		if (curl_multi_add_handle(multi, easy) != CURLM_OK)
		{
			finish(transfer, 0, "the request could not be started");
			continue;
		}
		m_active.insert(transfer);
	}
	requests.clear();
}

void AuthWorker::finishTransfers()
{
	CURLM* multi = static_cast<CURLM*>(m_multi);
	int queued = 0;
	while (CURLMsg* message = curl_multi_info_read(multi, &queued))
	{
		if (message->msg != CURLMSG_DONE)
		{
			continue;
		}
		AuthTransfer* transfer = nullptr;
		curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
		const CURLcode result = message->data.result;
		curl_multi_remove_handle(multi, message->easy_handle);
		m_active.erase(transfer);
		if (result == CURLE_OK)
		{
			long httpCode = 0;
			curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &httpCode);
			finish(transfer, static_cast<int>(httpCode), transfer->body);
		}
		else if (transfer->tooLarge)
		{
			finish(transfer, 0, "the reply body was larger than " + std::to_string(NorvoAuth::kMaxReplyBytes) + " bytes");
		}
		else
		{
			finish(transfer, 0, curl_easy_strerror(result));
		}
	}
}

void AuthWorker::finish(AuthTransfer* transfer, int httpCode, const std::string& body)
{
	// The transfer goes before the callback: whatever the callback does, the request's secrets are gone by then.
	AuthCallback callback = std::move(transfer->request.callback);
	const std::string text = body;
	delete transfer;
	callBack(callback, httpCode, text);
}

} // namespace auth
} // namespace norvo
