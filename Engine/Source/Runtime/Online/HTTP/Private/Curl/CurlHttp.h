#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include <atomic>
#include <curl/curl.h>

namespace CurlHttp
{
	/** The value of a query parameter of URL ("b" of "http://host/path?a=1&b=2" is "2"); empty when absent. */
	FString FindURLParameter(const FString& URL, const FString& ParameterName);
}

/** A reply as the HTTP thread received it; read-only once handed to the game thread. */
class FCurlHttpResponse : public IHttpResponse
{
public:
	FString GetURL() const override { return URL; }
	FString GetURLParameter(const FString& ParameterName) const override;
	FString GetHeader(const FString& HeaderName) const override;
	TArray<FString> GetAllHeaders() const override;
	FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
	int32 GetContentLength() const override { return Content.Num(); }
	const TArray<uint8>& GetContent() const override { return Content; }
	int32 GetResponseCode() const override { return ResponseCode; }
	FString GetContentAsString() const override;

	FString URL;
	int32 ResponseCode = EHttpResponseCodes::Unknown;
	/** Names and values in the order they came; a repeated header keeps each value. */
	TArray<TPair<FString, FString>> Headers;
	TArray<uint8> Content;
};

/**
 * A request over a curl easy handle. Set up on any thread before ProcessRequest; from then on the HTTP thread owns the
 * handle and the reply being received, and the game thread runs the completion (FinishRequest) once the HTTP thread
 * handed the request back.
 */
class FCurlHttpRequest : public IHttpRequest
{
public:
	FCurlHttpRequest();
	~FCurlHttpRequest() override;

	// IHttpBase
	FString GetURL() const override { return URL; }
	FString GetURLParameter(const FString& ParameterName) const override;
	FString GetHeader(const FString& HeaderName) const override;
	TArray<FString> GetAllHeaders() const override;
	FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
	int32 GetContentLength() const override { return Payload.Num(); }
	const TArray<uint8>& GetContent() const override { return Payload; }

	// IHttpRequest
	FString GetVerb() const override { return Verb; }
	void SetVerb(const FString& InVerb) override;
	void SetURL(const FString& InURL) override;
	void SetContent(const TArray<uint8>& ContentPayload) override;
	void SetContent(TArray<uint8>&& ContentPayload) override;
	void SetContentAsString(const FString& ContentString) override;
	bool SetContentAsStreamedFile(const FString& Filename) override;
	void SetHeader(const FString& HeaderName, const FString& HeaderValue) override;
	void AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue) override;
	void SetTimeout(float InTimeoutSecs) override;
	void ClearTimeout() override;
	TOptional<float> GetTimeout() const override { return Timeout; }
	bool ProcessRequest() override;
	FHttpRequestCompleteDelegate& OnProcessRequestComplete() override { return CompleteDelegate; }
	FHttpRequestProgressDelegate& OnRequestProgress() override { return ProgressDelegate; }
	FHttpRequestHeaderReceivedDelegate& OnHeaderReceived() override { return HeaderDelegate; }
	void CancelRequest() override;
	EHttpRequestStatus::Type GetStatus() const override { return Status; }
	const FHttpResponsePtr GetResponse() const override { return Response; }
	void Tick(float DeltaSeconds) override;
	float GetElapsedTime() const override;

	// The HTTP thread's side.

	/** Makes the easy handle from the request's settings; false (with the reason) when it cannot be sent. */
	bool SetupEasyHandle(FString& OutError);
	CURL* GetEasyHandle() const { return EasyHandle; }
	/** Ends the transfer with curl's result (CURLE_ABORTED_BY_CALLBACK for a cancel) and frees the handle. */
	void CompleteOnHttpThread(CURLcode Result);

	// The game thread's side.

	/** Runs the completion once the HTTP thread has handed the request back. */
	void FinishRequest();
	/** Runs the completion with a failure without the HTTP thread (never started, or the module is going). */
	void FailWithoutThread(bool bRunCompletion);

private:
	static size_t OnBodyReceived(char* Data, size_t Size, size_t Count, void* UserData);
	static size_t OnHeaderLine(char* Data, size_t Size, size_t Count, void* UserData);
	static int OnTransferProgress(void* UserData, curl_off_t DownloadTotal, curl_off_t DownloadNow, curl_off_t UploadTotal, curl_off_t UploadNow);
	void ReportProgress();

	FString URL;
	FString Verb = TEXT("GET");
	TMap<FString, FString> Headers;
	TArray<uint8> Payload;
	TOptional<float> Timeout;
	std::atomic<EHttpRequestStatus::Type> Status {EHttpRequestStatus::NotStarted};
	std::atomic<bool> bCanceled {false};
	FHttpRequestCompleteDelegate CompleteDelegate;
	FHttpRequestProgressDelegate ProgressDelegate;
	FHttpRequestHeaderReceivedDelegate HeaderDelegate;
	FHttpResponsePtr Response;
	double StartTime = 0.0;
	std::atomic<double> EndTime {0.0};

	// Module settings taken when the request starts, so the HTTP thread never reads the module.
	float TimeoutSeconds = 0.0f;
	float ConnectionTimeoutSeconds = -1.0f;
	float ReceiveTimeoutSeconds = -1.0f;
	float SendTimeoutSeconds = -1.0f;
	int32 ReadBufferSize = 0;
	int64 MaxContentSize = 0;
	TMap<FString, FString> DefaultHeaders;

	// Owned by the HTTP thread between SetupEasyHandle and CompleteOnHttpThread.
	CURL* EasyHandle = nullptr;
	curl_slist* HeaderList = nullptr;
	TSharedPtr<FCurlHttpResponse, ESPMode::ThreadSafe> PendingResponse;
	bool bContentTooLarge = false;
	char ErrorBuffer[CURL_ERROR_SIZE];

	// Handed from the HTTP thread to the game thread.
	std::atomic<int64> BytesSent {0};
	std::atomic<int64> BytesReceived {0};
	EHttpRequestStatus::Type CompletedStatus = EHttpRequestStatus::Failed;
	FString FailureReason;

	// The game thread's record of the progress it reported.
	int64 ReportedBytesSent = 0;
	int64 ReportedBytesReceived = 0;
};
