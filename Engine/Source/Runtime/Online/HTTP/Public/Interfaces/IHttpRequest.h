#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpBase.h"
#include "Interfaces/IHttpResponse.h"
#include "Misc/Optional.h"

class IHttpRequest;

namespace EHttpRequestStatus
{
	enum Type
	{
		/** Made but not started with ProcessRequest. */
		NotStarted,
		/** Sent and waiting for its reply. */
		Processing,
		/** Ended without a reply: cancelled, timed out, refused, or a reply it could not take. */
		Failed,
		/** Ended because no connection could be made. */
		Failed_ConnectionError,
		/** A reply came (of any status code). */
		Succeeded,
	};

	inline const TCHAR* ToString(const EHttpRequestStatus::Type& Value)
	{
		switch (Value)
		{
			case NotStarted: return TEXT("NotStarted");
			case Processing: return TEXT("Processing");
			case Failed: return TEXT("Failed");
			case Failed_ConnectionError: return TEXT("ConnectionError");
			case Succeeded: return TEXT("Succeeded");
		}
		return TEXT("Unknown");
	}

	inline bool IsFinished(const EHttpRequestStatus::Type Value)
	{
		return Value != NotStarted && Value != Processing;
	}
}

typedef TSharedPtr<IHttpRequest, ESPMode::ThreadSafe> FHttpRequestPtr;
typedef TSharedRef<IHttpRequest, ESPMode::ThreadSafe> FHttpRequestRef;

/** Called on the game thread when a request ends: with its response and true when a reply came, else a null response and false. */
DECLARE_DELEGATE_ThreeParams(FHttpRequestCompleteDelegate, FHttpRequestPtr /*Request*/, FHttpResponsePtr /*Response*/, bool /*bConnectedSuccessfully*/);
/** Called on the game thread while a request is under way, with the bytes sent and received so far. */
DECLARE_DELEGATE_ThreeParams(FHttpRequestProgressDelegate, FHttpRequestPtr /*Request*/, int32 /*BytesSent*/, int32 /*BytesReceived*/);
/** Called on the game thread for each header of a reply, before the completion. */
DECLARE_DELEGATE_ThreeParams(FHttpRequestHeaderReceivedDelegate, FHttpRequestPtr /*Request*/, const FString& /*HeaderName*/, const FString& /*NewHeaderValue*/);

/**
 * One HTTP request, made by FHttpModule::CreateRequest. Set it up, bind its completion, then ProcessRequest; the HTTP
 * module keeps it alive until the completion has run on the game thread. ProcessRequest may be called on any thread.
 */
class HTTP_API IHttpRequest : public IHttpBase, public TSharedFromThis<IHttpRequest, ESPMode::ThreadSafe>
{
public:
	/** GET unless set. */
	virtual FString GetVerb() const = 0;
	virtual void SetVerb(const FString& Verb) = 0;
	virtual void SetURL(const FString& URL) = 0;
	virtual void SetContent(const TArray<uint8>& ContentPayload) = 0;
	virtual void SetContent(TArray<uint8>&& ContentPayload) = 0;
	/** The text is sent as UTF-8. */
	virtual void SetContentAsString(const FString& ContentString) = 0;
	/** The file's bytes become the content; false (content unchanged) when it cannot be read. */
	virtual bool SetContentAsStreamedFile(const FString& Filename) = 0;
	/** Sets a header, replacing a value set before; a header may be set to an empty value. */
	virtual void SetHeader(const FString& HeaderName, const FString& HeaderValue) = 0;
	/** Adds to a header's value, after a comma and a blank. */
	virtual void AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue) = 0;
	/** How long the whole request may take, in seconds, instead of the module's time-out. */
	virtual void SetTimeout(float InTimeoutSecs) = 0;
	virtual void ClearTimeout() = 0;
	virtual TOptional<float> GetTimeout() const = 0;

	/** Starts the request; false (and no completion) when it cannot start: no URL, already under way, or HTTP off. */
	virtual bool ProcessRequest() = 0;
	virtual FHttpRequestCompleteDelegate& OnProcessRequestComplete() = 0;
	virtual FHttpRequestProgressDelegate& OnRequestProgress() = 0;
	virtual FHttpRequestHeaderReceivedDelegate& OnHeaderReceived() = 0;
	/** Ends the request; its completion runs with a failure (at once when it was never started). */
	virtual void CancelRequest() = 0;

	virtual EHttpRequestStatus::Type GetStatus() const = 0;
	/** The response once the request succeeded; null before and after a failure. */
	virtual const FHttpResponsePtr GetResponse() const = 0;
	/** Requests are ticked by the HTTP manager; nothing to do for one alone. */
	virtual void Tick(float DeltaSeconds) = 0;
	/** Seconds since ProcessRequest, up to the completion. */
	virtual float GetElapsedTime() const = 0;
};
