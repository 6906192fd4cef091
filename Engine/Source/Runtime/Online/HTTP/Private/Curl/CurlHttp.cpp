#include "Curl/CurlHttp.h"
#include "HAL/PlatformTime.h"
#include "HttpLog.h"
#include "HttpManager.h"
#include "HttpModule.h"
#include "Misc/App.h"
#include "Misc/FileHelper.h"
#include <cmath>
#include <cstring>

namespace
{
	/** Header names and values go on the wire as they are: a line break in one would start another header. */
	bool HasLineBreak(const FString& Text)
	{
		int32 Index = INDEX_NONE;
		return Text.FindChar(TEXT('\r'), Index) || Text.FindChar(TEXT('\n'), Index) || Text.FindChar(TEXT('\0'), Index);
	}

	/** A verb is one token of letters, digits, '-' and '_': anything else would change the request line. */
	bool IsVerbToken(const FString& Verb)
	{
		if (Verb.IsEmpty())
		{
			return false;
		}
		for (int32 Index = 0; Index < Verb.Len(); ++Index)
		{
			const TCHAR Character = Verb[Index];
			const bool bAllowed = (Character >= TEXT('A') && Character <= TEXT('Z')) || (Character >= TEXT('a') && Character <= TEXT('z'))
				|| (Character >= TEXT('0') && Character <= TEXT('9')) || Character == TEXT('-') || Character == TEXT('_');
			if (!bAllowed)
			{
				return false;
			}
		}
		return true;
	}

	bool IsConnectionFailure(CURLcode Result)
	{
		return Result == CURLE_COULDNT_CONNECT || Result == CURLE_COULDNT_RESOLVE_HOST || Result == CURLE_COULDNT_RESOLVE_PROXY;
	}

	FString HeaderLineOf(const FString& Name, const FString& Value)
	{
		// "Name:" alone tells curl to leave a header out; "Name;" sends it with an empty value.
		return Value.IsEmpty() ? Name + TEXT(";") : Name + TEXT(": ") + Value;
	}

	FString DefaultUserAgent()
	{
		const FString Project = FApp::GetProjectName();
		return FString::Printf(TEXT("game=%s, engine=UE4, version=4.27, platform=Linux"), Project.IsEmpty() ? TEXT("UE4") : *Project);
	}
}

FCurlHttpRequest::FCurlHttpRequest()
{
	ErrorBuffer[0] = 0;
}

FCurlHttpRequest::~FCurlHttpRequest()
{
	// A request is released by the HTTP thread only after its handle was freed; this covers one never handed over.
	if (EasyHandle)
	{
		curl_easy_cleanup(EasyHandle);
	}
	if (HeaderList)
	{
		curl_slist_free_all(HeaderList);
	}
}

FString FCurlHttpRequest::GetURLParameter(const FString& ParameterName) const
{
	return CurlHttp::FindURLParameter(URL, ParameterName);
}

FString FCurlHttpRequest::GetHeader(const FString& HeaderName) const
{
	const FString* Value = Headers.Find(HeaderName);
	return Value ? *Value : FString();
}

TArray<FString> FCurlHttpRequest::GetAllHeaders() const
{
	TArray<FString> Result;
	for (const TPair<FString, FString>& Header : Headers)
	{
		Result.Add(Header.Key + TEXT(": ") + Header.Value);
	}
	return Result;
}

void FCurlHttpRequest::SetVerb(const FString& InVerb)
{
	Verb = InVerb.ToUpper();
}

void FCurlHttpRequest::SetURL(const FString& InURL)
{
	URL = InURL;
}

void FCurlHttpRequest::SetContent(const TArray<uint8>& ContentPayload)
{
	Payload = ContentPayload;
}

void FCurlHttpRequest::SetContent(TArray<uint8>&& ContentPayload)
{
	Payload = MoveTemp(ContentPayload);
}

void FCurlHttpRequest::SetContentAsString(const FString& ContentString)
{
	FTCHARToUTF8 Converted(*ContentString, ContentString.Len());
	Payload.Reset();
	Payload.Append((const uint8*)Converted.Get(), Converted.Length());
}

bool FCurlHttpRequest::SetContentAsStreamedFile(const FString& Filename)
{
	TArray<uint8> FileContent;
	if (!FFileHelper::LoadFileToArray(FileContent, *Filename))
	{
		UE_LOG(LogHttp, Warning, TEXT("Request content file %s cannot be read."), *Filename);
		return false;
	}
	Payload = MoveTemp(FileContent);
	return true;
}

void FCurlHttpRequest::SetHeader(const FString& HeaderName, const FString& HeaderValue)
{
	if (HeaderName.IsEmpty() || HasLineBreak(HeaderName) || HasLineBreak(HeaderValue))
	{
		UE_LOG(LogHttp, Warning, TEXT("Header '%s' is left out: a header name must not be empty, and neither name nor value may hold a line break."), *HeaderName.Replace(TEXT("\n"), TEXT("\\n")).Replace(TEXT("\r"), TEXT("\\r")));
		return;
	}
	Headers.Add(HeaderName, HeaderValue);
}

void FCurlHttpRequest::AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue)
{
	const FString* Existing = Headers.Find(HeaderName);
	SetHeader(HeaderName, Existing && !Existing->IsEmpty() ? *Existing + TEXT(", ") + AdditionalHeaderValue : AdditionalHeaderValue);
}

void FCurlHttpRequest::SetTimeout(float InTimeoutSecs)
{
	Timeout = InTimeoutSecs;
}

void FCurlHttpRequest::ClearTimeout()
{
	Timeout.Reset();
}

bool FCurlHttpRequest::ProcessRequest()
{
	if (URL.IsEmpty())
	{
		UE_LOG(LogHttp, Warning, TEXT("Cannot process an HTTP request without a URL."));
		return false;
	}
	if (Status == EHttpRequestStatus::Processing)
	{
		UE_LOG(LogHttp, Warning, TEXT("The request to %s is under way already."), *URL);
		return false;
	}
	FHttpModule& Module = FHttpModule::Get();
	if (!Module.IsHttpEnabled())
	{
		UE_LOG(LogHttp, Verbose, TEXT("HTTP is switched off; the request to %s does not start."), *URL);
		return false;
	}
	TimeoutSeconds = Timeout.IsSet() ? Timeout.GetValue() : Module.GetHttpTimeout();
	ConnectionTimeoutSeconds = Module.GetHttpConnectionTimeout();
	ReceiveTimeoutSeconds = Module.GetHttpReceiveTimeout();
	SendTimeoutSeconds = Module.GetHttpSendTimeout();
	ReadBufferSize = Module.GetMaxReadBufferSize();
	MaxContentSize = Module.GetMaxResponseContentSize();
	DefaultHeaders = Module.GetDefaultHeaders();

	Response.Reset();
	bCanceled = false;
	bContentTooLarge = false;
	BytesSent = 0;
	BytesReceived = 0;
	ReportedBytesSent = 0;
	ReportedBytesReceived = 0;
	FailureReason.Reset();
	StartTime = FPlatformTime::Seconds();
	EndTime = 0.0;
	Status = EHttpRequestStatus::Processing;
	Module.GetHttpManager().AddThreadedRequest(SharedThis(this));
	return true;
}

void FCurlHttpRequest::CancelRequest()
{
	if (bCanceled.exchange(true))
	{
		return;
	}
	const EHttpRequestStatus::Type CurrentStatus = Status;
	if (CurrentStatus == EHttpRequestStatus::Processing)
	{
		FHttpModule::Get().GetHttpManager().CancelThreadedRequest(SharedThis(this));
	}
	else if (CurrentStatus == EHttpRequestStatus::NotStarted)
	{
		FailWithoutThread(true);
	}
}

void FCurlHttpRequest::Tick(float DeltaSeconds)
{
	if (Status == EHttpRequestStatus::Processing)
	{
		ReportProgress();
	}
}

float FCurlHttpRequest::GetElapsedTime() const
{
	if (StartTime <= 0.0)
	{
		return 0.0f;
	}
	const double End = EndTime;
	return (float)((End > 0.0 ? End : FPlatformTime::Seconds()) - StartTime);
}

bool FCurlHttpRequest::SetupEasyHandle(FString& OutError)
{
	if (!IsVerbToken(Verb))
	{
		OutError = FString::Printf(TEXT("'%s' is no HTTP verb"), *Verb);
		return false;
	}
	EasyHandle = curl_easy_init();
	if (EasyHandle == nullptr)
	{
		OutError = TEXT("curl could not make a handle");
		return false;
	}
	PendingResponse = MakeShared<FCurlHttpResponse, ESPMode::ThreadSafe>();
	PendingResponse->URL = URL;

	curl_easy_setopt(EasyHandle, CURLOPT_URL, TCHAR_TO_UTF8(*URL));
	// Only the web's own schemes: a URL from outside must not reach files or other protocols.
	curl_easy_setopt(EasyHandle, CURLOPT_PROTOCOLS_STR, "http,https");
	curl_easy_setopt(EasyHandle, CURLOPT_NOSIGNAL, 1L);
	curl_easy_setopt(EasyHandle, CURLOPT_PRIVATE, this);
	curl_easy_setopt(EasyHandle, CURLOPT_ERRORBUFFER, ErrorBuffer);
	curl_easy_setopt(EasyHandle, CURLOPT_WRITEFUNCTION, &FCurlHttpRequest::OnBodyReceived);
	curl_easy_setopt(EasyHandle, CURLOPT_WRITEDATA, this);
	curl_easy_setopt(EasyHandle, CURLOPT_HEADERFUNCTION, &FCurlHttpRequest::OnHeaderLine);
	curl_easy_setopt(EasyHandle, CURLOPT_HEADERDATA, this);
	curl_easy_setopt(EasyHandle, CURLOPT_XFERINFOFUNCTION, &FCurlHttpRequest::OnTransferProgress);
	curl_easy_setopt(EasyHandle, CURLOPT_XFERINFODATA, this);
	curl_easy_setopt(EasyHandle, CURLOPT_NOPROGRESS, 0L);
	if (ReadBufferSize > 0)
	{
		curl_easy_setopt(EasyHandle, CURLOPT_BUFFERSIZE, (long)FMath::Clamp(ReadBufferSize, 1024, CURL_MAX_READ_SIZE));
	}
	if (MaxContentSize > 0)
	{
		curl_easy_setopt(EasyHandle, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t)MaxContentSize);
	}

	if (Verb == TEXT("GET"))
	{
		curl_easy_setopt(EasyHandle, CURLOPT_HTTPGET, 1L);
	}
	else if (Verb == TEXT("HEAD"))
	{
		curl_easy_setopt(EasyHandle, CURLOPT_NOBODY, 1L);
	}
	else
	{
		// Every other verb sends the content (an empty one as "Content-Length: 0") under its own name.
		curl_easy_setopt(EasyHandle, CURLOPT_POST, 1L);
		curl_easy_setopt(EasyHandle, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t)Payload.Num());
		curl_easy_setopt(EasyHandle, CURLOPT_COPYPOSTFIELDS, Payload.Num() > 0 ? (const char*)Payload.GetData() : "");
		if (Verb != TEXT("POST"))
		{
			curl_easy_setopt(EasyHandle, CURLOPT_CUSTOMREQUEST, TCHAR_TO_UTF8(*Verb));
		}
	}

	TMap<FString, FString> AllHeaders = Headers;
	for (const TPair<FString, FString>& Default : DefaultHeaders)
	{
		if (!AllHeaders.Contains(Default.Key) && !HasLineBreak(Default.Key) && !HasLineBreak(Default.Value))
		{
			AllHeaders.Add(Default.Key, Default.Value);
		}
	}
	if (!AllHeaders.Contains(TEXT("User-Agent")))
	{
		AllHeaders.Add(TEXT("User-Agent"), DefaultUserAgent());
	}
	for (const TPair<FString, FString>& Header : AllHeaders)
	{
		HeaderList = curl_slist_append(HeaderList, TCHAR_TO_UTF8(*HeaderLineOf(Header.Key, Header.Value)));
	}
	if (!AllHeaders.Contains(TEXT("Expect")))
	{
		// Without it curl waits for a "100 Continue" before sending larger contents.
		HeaderList = curl_slist_append(HeaderList, "Expect:");
	}
	curl_easy_setopt(EasyHandle, CURLOPT_HTTPHEADER, HeaderList);

	if (TimeoutSeconds > 0.0f)
	{
		curl_easy_setopt(EasyHandle, CURLOPT_TIMEOUT_MS, (long)std::ceil(TimeoutSeconds * 1000.0f));
	}
	if (ConnectionTimeoutSeconds > 0.0f)
	{
		curl_easy_setopt(EasyHandle, CURLOPT_CONNECTTIMEOUT_MS, (long)std::ceil(ConnectionTimeoutSeconds * 1000.0f));
	}
	// curl watches a stalled transfer in both directions at once: the shorter of the two limits applies.
	const float StallSeconds = ReceiveTimeoutSeconds > 0.0f && SendTimeoutSeconds > 0.0f ? FMath::Min(ReceiveTimeoutSeconds, SendTimeoutSeconds) : FMath::Max(ReceiveTimeoutSeconds, SendTimeoutSeconds);
	if (StallSeconds > 0.0f)
	{
		curl_easy_setopt(EasyHandle, CURLOPT_LOW_SPEED_LIMIT, 1L);
		curl_easy_setopt(EasyHandle, CURLOPT_LOW_SPEED_TIME, (long)std::ceil(StallSeconds));
	}
	return true;
}

size_t FCurlHttpRequest::OnBodyReceived(char* Data, size_t Size, size_t Count, void* UserData)
{
	FCurlHttpRequest* Request = (FCurlHttpRequest*)UserData;
	const size_t Bytes = Size * Count;
	TArray<uint8>& Content = Request->PendingResponse->Content;
	if (Request->MaxContentSize > 0 && (int64)Content.Num() + (int64)Bytes > Request->MaxContentSize)
	{
		// Returning less than was given makes curl end the transfer with a write error.
		Request->bContentTooLarge = true;
		return 0;
	}
	Content.Append((const uint8*)Data, (int32)Bytes);
	Request->BytesReceived = Content.Num();
	return Bytes;
}

size_t FCurlHttpRequest::OnHeaderLine(char* Data, size_t Size, size_t Count, void* UserData)
{
	FCurlHttpRequest* Request = (FCurlHttpRequest*)UserData;
	const size_t Bytes = Size * Count;
	FUTF8ToTCHAR Converted(Data, (int32)Bytes);
	FString Line(Converted.Length(), Converted.Get());
	Line.TrimStartAndEndInline();
	if (Line.StartsWith(TEXT("HTTP/"), ESearchCase::CaseSensitive))
	{
		// A status line starts the headers of a new reply (after a "100 Continue", say): only the last one's count.
		Request->PendingResponse->Headers.Reset();
		return Bytes;
	}
	FString Name;
	FString Value;
	if (Line.Split(TEXT(":"), &Name, &Value))
	{
		Request->PendingResponse->Headers.Add(TPair<FString, FString>(Name.TrimStartAndEnd(), Value.TrimStartAndEnd()));
	}
	return Bytes;
}

int FCurlHttpRequest::OnTransferProgress(void* UserData, curl_off_t DownloadTotal, curl_off_t DownloadNow, curl_off_t UploadTotal, curl_off_t UploadNow)
{
	FCurlHttpRequest* Request = (FCurlHttpRequest*)UserData;
	Request->BytesSent = (int64)UploadNow;
	// Non-zero ends the transfer at once: a cancelled request stops without waiting for the thread's next round.
	return Request->bCanceled ? 1 : 0;
}

void FCurlHttpRequest::CompleteOnHttpThread(CURLcode Result)
{
	if (Result == CURLE_OK && !bCanceled && EasyHandle)
	{
		long Code = 0;
		curl_easy_getinfo(EasyHandle, CURLINFO_RESPONSE_CODE, &Code);
		PendingResponse->ResponseCode = (int32)Code;
		CompletedStatus = EHttpRequestStatus::Succeeded;
	}
	else
	{
		CompletedStatus = IsConnectionFailure(Result) ? EHttpRequestStatus::Failed_ConnectionError : EHttpRequestStatus::Failed;
		if (bCanceled)
		{
			FailureReason = TEXT("cancelled");
		}
		else if (bContentTooLarge || Result == CURLE_FILESIZE_EXCEEDED)
		{
			FailureReason = FString::Printf(TEXT("the reply's content is larger than %lld bytes"), (long long)MaxContentSize);
		}
		else
		{
			FailureReason = FString::Printf(TEXT("%s (%s)"), UTF8_TO_TCHAR(curl_easy_strerror(Result)), UTF8_TO_TCHAR(ErrorBuffer));
		}
		PendingResponse.Reset();
	}
	EndTime = FPlatformTime::Seconds();
	if (EasyHandle)
	{
		curl_easy_cleanup(EasyHandle);
		EasyHandle = nullptr;
	}
	if (HeaderList)
	{
		curl_slist_free_all(HeaderList);
		HeaderList = nullptr;
	}
}

void FCurlHttpRequest::ReportProgress()
{
	const int64 Sent = BytesSent;
	const int64 Received = BytesReceived;
	if (Sent != ReportedBytesSent || Received != ReportedBytesReceived)
	{
		ReportedBytesSent = Sent;
		ReportedBytesReceived = Received;
		ProgressDelegate.ExecuteIfBound(SharedThis(this), (int32)FMath::Min<int64>(Sent, MAX_int32), (int32)FMath::Min<int64>(Received, MAX_int32));
	}
}

void FCurlHttpRequest::FinishRequest()
{
	const bool bSucceeded = CompletedStatus == EHttpRequestStatus::Succeeded && !bCanceled && PendingResponse.IsValid();
	Response = bSucceeded ? FHttpResponsePtr(PendingResponse) : FHttpResponsePtr();
	PendingResponse.Reset();
	ReportProgress();
	if (!bSucceeded)
	{
		if (bCanceled)
		{
			FailureReason = TEXT("cancelled");
			UE_LOG(LogHttp, Verbose, TEXT("%s %s was cancelled."), *Verb, *URL);
		}
		else
		{
			UE_LOG(LogHttp, Warning, TEXT("%s %s failed after %.3f s: %s."), *Verb, *URL, GetElapsedTime(), *FailureReason);
		}
	}
	Status = bSucceeded ? EHttpRequestStatus::Succeeded : (bCanceled ? EHttpRequestStatus::Failed : CompletedStatus);
	if (bSucceeded)
	{
		for (const TPair<FString, FString>& Header : static_cast<const FCurlHttpResponse&>(*Response).Headers)
		{
			HeaderDelegate.ExecuteIfBound(SharedThis(this), Header.Key, Header.Value);
		}
	}
	CompleteDelegate.ExecuteIfBound(SharedThis(this), Response, bSucceeded);
}

void FCurlHttpRequest::FailWithoutThread(bool bRunCompletion)
{
	Response.Reset();
	PendingResponse.Reset();
	EndTime = FPlatformTime::Seconds();
	Status = EHttpRequestStatus::Failed;
	if (bRunCompletion)
	{
		CompleteDelegate.ExecuteIfBound(SharedThis(this), FHttpResponsePtr(), false);
	}
}
