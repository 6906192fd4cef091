#include "HttpModule.h"
#include "Containers/Ticker.h"
#include "Curl/CurlHttp.h"
#include "HttpLog.h"
#include "HttpManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Modules/ModuleManager.h"
#include <curl/curl.h>

DEFINE_LOG_CATEGORY(LogHttp);

IMPLEMENT_MODULE(FHttpModule, HTTP);

FHttpModule* FHttpModule::Singleton = nullptr;

FHttpModule& FHttpModule::Get()
{
	if (Singleton == nullptr)
	{
		check(IsInGameThread());
		FModuleManager::LoadModuleChecked<FHttpModule>(TEXT("HTTP"));
	}
	check(Singleton != nullptr);
	return *Singleton;
}

void FHttpModule::StartupModule()
{
	Singleton = this;
	curl_global_init(CURL_GLOBAL_DEFAULT);
	UpdateConfigs();
	HttpManager = new FHttpManager();
	// Completions reach their callers on the game thread, which ticks the core ticker every frame.
	TickerHandle = FTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateRaw(HttpManager, &FHttpManager::Tick), 0.0f);
}

void FHttpModule::ShutdownModule()
{
	FTicker::GetCoreTicker().RemoveTicker(TickerHandle);
	if (HttpManager)
	{
		HttpManager->Flush(true);
		delete HttpManager;
		HttpManager = nullptr;
	}
	curl_global_cleanup();
	if (Singleton == this)
	{
		Singleton = nullptr;
	}
}

void FHttpModule::UpdateConfigs()
{
	if (GConfig == nullptr)
	{
		return;
	}
	const TCHAR* Section = TEXT("HTTP");
	GConfig->GetFloat(Section, TEXT("HttpTimeout"), HttpTimeout, GEngineIni);
	GConfig->GetFloat(Section, TEXT("HttpConnectionTimeout"), HttpConnectionTimeout, GEngineIni);
	GConfig->GetFloat(Section, TEXT("HttpReceiveTimeout"), HttpReceiveTimeout, GEngineIni);
	GConfig->GetFloat(Section, TEXT("HttpSendTimeout"), HttpSendTimeout, GEngineIni);
	GConfig->GetInt(Section, TEXT("HttpMaxConnectionsPerServer"), HttpMaxConnectionsPerServer, GEngineIni);
	GConfig->GetBool(Section, TEXT("bEnableHttp"), bEnableHttp, GEngineIni);
	GConfig->GetFloat(Section, TEXT("HttpDelayTime"), HttpDelayTime, GEngineIni);
	GConfig->GetInt(Section, TEXT("MaxReadBufferSize"), MaxReadBufferSize, GEngineIni);
}

TSharedRef<IHttpRequest, ESPMode::ThreadSafe> FHttpModule::CreateRequest()
{
	return MakeShared<FCurlHttpRequest, ESPMode::ThreadSafe>();
}

FHttpManager& FHttpModule::GetHttpManager()
{
	check(HttpManager != nullptr);
	return *HttpManager;
}
