#pragma once

#include "CoreMinimal.h"
#include "Async/TaskGraphInterfaces.h"
#include "Dom/JsonObject.h"
#include "IWebRemoteControlModule.h"
#include "Misc/CommandLine.h"
#include "Modules/ModuleManager.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "RemoteControlSettings.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "UObject/UObjectGlobals.h"
#include <gtest/gtest.h>
#include <chrono>
#include <future>
#include <httplib.h>
#include <string>

// The Remote Control modules loaded in the test's process, the test's thread as the game thread, and a real HTTP
// client on other threads.

namespace RemoteControlTest
{
	const char* const LibraryPath = "/Script/RemoteControlTestFixture.Default__RemoteFixtureLibrary";

	struct FReply
	{
		int Status = 0;
		std::string Body;
		TSharedPtr<FJsonObject> Json;
	};

	/** Writes JSON condensed, for comparing replies whatever their layout. */
	inline FString Condensed(const TSharedPtr<FJsonValue>& Value)
	{
		FString Text;
		TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text);
		FJsonSerializer::Serialize(Value, FString(), Writer);
		return Text;
	}

	inline std::string CallBody(const std::string& ObjectPath, const std::string& FunctionName, const std::string& Parameters = std::string())
	{
		std::string Body = "{\"objectPath\":\"" + ObjectPath + "\",\"functionName\":\"" + FunctionName + "\"";
		if (!Parameters.empty())
		{
			Body += ",\"parameters\":" + Parameters;
		}
		return Body + "}";
	}

	/** Loads the Remote Control modules (the server not started unless the command line asks) and unloads them after. */
	class FRemoteControlTest : public ::testing::Test
	{
	protected:
		void LoadModules()
		{
			// Classes and their defaults made as the engine's start-up makes them.
			ProcessNewlyLoadedUObjects();
			// Settings are read before the server module starts, as from the project's ini.
			GetMutableDefault<URemoteControlSettings>()->RemoteControlHttpServerPort = 0;
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("RemoteControl")), nullptr);
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("WebRemoteControl")), nullptr);
		}

		void TearDown() override
		{
			FModuleManager::Get().UnloadModule(TEXT("WebRemoteControl"));
			FModuleManager::Get().UnloadModule(TEXT("RemoteControl"));
			// What a test chose for its server is not the next test's.
			FCommandLine::Set(TEXT(""));
			GIsEditor = false;
			URemoteControlSettings* Settings = GetMutableDefault<URemoteControlSettings>();
			Settings->bAutoStartWebServer = true;
			Settings->AllowedOrigin.Empty();
		}

		IWebRemoteControlModule& WebRemoteControl() { return FModuleManager::GetModuleChecked<IWebRemoteControlModule>(TEXT("WebRemoteControl")); }

		/** Sends a request from another thread and pumps the game thread until its reply came (at most ten seconds). */
		FReply Send(const std::string& Method, const std::string& Path, const std::string& Body, const std::string& ContentType = "application/json", const std::string& Host = "127.0.0.1")
		{
			const int Port = (int)WebRemoteControl().GetHttpServerPort();
			std::future<FReply> Pending = std::async(std::launch::async, [=]() {
				httplib::Client Client(Host, Port);
				Client.set_read_timeout(15, 0);
				httplib::Result Result = Method == "GET" ? Client.Get(Path.c_str())
					: Method == "POST"                   ? Client.Post(Path.c_str(), Body, ContentType.c_str())
														 : Client.Put(Path.c_str(), Body, ContentType.c_str());
				FReply Reply;
				if (Result)
				{
					Reply.Status = Result->status;
					Reply.Body = Result->body;
				}
				return Reply;
			});
			const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
			while (Pending.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready && std::chrono::steady_clock::now() < Deadline)
			{
				FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
			}
			if (Pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
			{
				ADD_FAILURE() << "no reply to " << Method << " " << Path;
				return FReply();
			}
			FReply Reply = Pending.get();
			FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(UTF8_TO_TCHAR(Reply.Body.c_str())), Reply.Json);
			return Reply;
		}

		FReply Call(const std::string& Body) { return Send("PUT", "/remote/object/call", Body); }

		void StartServer()
		{
			LoadModules();
			ASSERT_TRUE(WebRemoteControl().StartHttpServer());
			ASSERT_GT(WebRemoteControl().GetHttpServerPort(), 0u);
		}
	};
}
