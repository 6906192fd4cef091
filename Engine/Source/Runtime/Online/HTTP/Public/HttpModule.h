#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include "Modules/ModuleInterface.h"

class FHttpManager;

/**
 * The HTTP module: makes requests and keeps their settings. Time-outs and limits come from the [HTTP] section of the
 * engine's config (GEngineIni), read at start-up and by UpdateConfigs:
 *
 *   HttpTimeout                  seconds a request may take in all (180; 0 or less: no limit)
 *   HttpConnectionTimeout        seconds to connect (-1: the platform's)
 *   HttpReceiveTimeout           seconds a transfer may stall (nothing received) before its request fails (-1: no limit)
 *   HttpSendTimeout              seconds a transfer may stall (nothing sent) before its request fails (-1: no limit)
 *   HttpMaxConnectionsPerServer  connections open at once to one server (16)
 *   bEnableHttp                  false: requests do not start (true)
 *   MaxReadBufferSize            bytes read from the network at a time (256 KiB)
 */
class HTTP_API FHttpModule : public IModuleInterface
{
public:
	/** The module, loaded on first use (which must be on the game thread). */
	static FHttpModule& Get();

	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> CreateRequest();
	FHttpManager& GetHttpManager();

	void UpdateConfigs();

	float GetHttpTimeout() const { return HttpTimeout; }
	void SetHttpTimeout(float TimeOutInSec) { HttpTimeout = TimeOutInSec; }
	float GetHttpConnectionTimeout() const { return HttpConnectionTimeout; }
	float GetHttpReceiveTimeout() const { return HttpReceiveTimeout; }
	float GetHttpSendTimeout() const { return HttpSendTimeout; }
	int32 GetHttpMaxConnectionsPerServer() const { return HttpMaxConnectionsPerServer; }
	int32 GetMaxReadBufferSize() const { return MaxReadBufferSize; }
	bool IsHttpEnabled() const { return bEnableHttp; }
	float GetHttpDelayTime() const { return HttpDelayTime; }
	void SetHttpDelayTime(float InHttpDelayTime) { HttpDelayTime = InHttpDelayTime; }

	/** Headers every request gets unless it sets them itself. */
	void AddDefaultHeader(const FString& HeaderName, const FString& HeaderValue) { DefaultHeaders.Add(HeaderName, HeaderValue); }
	const TMap<FString, FString>& GetDefaultHeaders() const { return DefaultHeaders; }

	/**
	 * The largest reply content taken: a longer reply fails its request (as a transport failure, without a response).
	 * 64 MiB unless set.
	 */
	STANDIN_TEST_HOOK int64 GetMaxResponseContentSize() const { return MaxResponseContentSize; }
	STANDIN_TEST_HOOK void SetMaxResponseContentSize(int64 InBytes) { MaxResponseContentSize = InBytes; }

	// IModuleInterface
	void StartupModule() override;
	void ShutdownModule() override;
	bool SupportsDynamicReloading() override { return false; }

private:
	static FHttpModule* Singleton;

	FHttpManager* HttpManager = nullptr;
	FDelegateHandle TickerHandle;
	float HttpTimeout = 180.0f;
	float HttpConnectionTimeout = -1.0f;
	float HttpReceiveTimeout = -1.0f;
	float HttpSendTimeout = -1.0f;
	int32 HttpMaxConnectionsPerServer = 16;
	int32 MaxReadBufferSize = 256 * 1024;
	bool bEnableHttp = true;
	float HttpDelayTime = 0.0f;
	TMap<FString, FString> DefaultHeaders;
	int64 MaxResponseContentSize = 64 * 1024 * 1024;
};
