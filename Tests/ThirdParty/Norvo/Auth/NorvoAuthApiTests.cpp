#include "NorvoAuthAPI/NorvoAuth.h"
#include "NorvoRenderManagerService/RenderManagerService.h"
#include "NorvoRenderManagerService/RequestParsing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using norvo::NorvoAuth;
using norvo::sim::EndpointFault;
using norvo::sim::RenderManagerService;

namespace
{
const char* const kUser = "alice";
const char* const kPassword = "secret";
const char* const kServiceToken = "studio-token";

/** The callbacks of the library's requests, from whatever thread they come. */
class FReplies
{
public:
	struct FReply
	{
		int HttpCode;
		std::string Body;
		std::thread::id Thread;
	};

	norvo::AuthCallback Callback()
	{
		return [this](int HttpCode, const norvo::NorvoString& Body) {
			std::lock_guard<std::mutex> Lock(Mutex);
			Replies.push_back({HttpCode, Body.c_str(), std::this_thread::get_id()});
			Changed.notify_all();
			return true;
		};
	}

	bool WaitFor(size_t Count, int TimeoutMs = 10000)
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		return Changed.wait_for(Lock, std::chrono::milliseconds(TimeoutMs), [&] { return Replies.size() >= Count; });
	}

	std::vector<FReply> Get()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Replies;
	}

	FReply At(size_t Index)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Replies.at(Index);
	}

private:
	std::mutex Mutex;
	std::condition_variable Changed;
	std::vector<FReply> Replies;
};

EndpointFault Fault(const std::string& FaultText)
{
	std::string Endpoint;
	EndpointFault Parsed;
	std::string Error;
	EXPECT_TRUE(norvo::sim::parseFaultText(FaultText, Endpoint, Parsed, Error)) << Error;
	return Parsed;
}

std::string Field(const std::string& Body, const char* Name)
{
	const nlohmann::json Parsed = nlohmann::json::parse(Body, nullptr, false);
	return Parsed.is_object() && Parsed.contains(Name) && Parsed[Name].is_string() ? Parsed[Name].get<std::string>() : std::string();
}
}

class NorvoAuthApi : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Service.addUser(kUser, kPassword);
		Service.addServiceToken(kServiceToken);
		std::string Error;
		ASSERT_TRUE(Service.start(&Error)) << Error;
		Url = Service.url();
		setenv("NORVO_AUTH_URL", Url.c_str(), 1);
		unsetenv("NORVO_AUTH_TIMEOUT_SECONDS");
	}

	void TearDown() override
	{
		// Any request of this test still waiting at the service is answered before the replies go.
		Service.stop();
		Replies.WaitFor(Expected, 60000);
	}

	/** Logs in and returns the reply's body. */
	std::string LogIn()
	{
		NorvoAuth::instance()->getAccessToken(kUser, kPassword, Replies.Callback());
		++Expected;
		EXPECT_TRUE(Replies.WaitFor(Expected));
		return Replies.At(Expected - 1).Body;
	}

	FReplies::FReply Call(const std::function<void(norvo::AuthCallback)>& Request)
	{
		Request(Replies.Callback());
		++Expected;
		EXPECT_TRUE(Replies.WaitFor(Expected));
		return Expected <= Replies.Get().size() ? Replies.At(Expected - 1) : FReplies::FReply{-1, "<no reply>", {}};
	}

	RenderManagerService Service;
	std::string Url;
	FReplies Replies;
	size_t Expected = 0;
};

TEST_F(NorvoAuthApi, EachOperationReachesItsEndpointAndCallsBackOnceOnTheLibrarysThread)
{
	const std::string Login = LogIn();
	EXPECT_EQ(Replies.At(0).HttpCode, 200);
	EXPECT_NE(Replies.At(0).Thread, std::this_thread::get_id());
	const std::string Access = Field(Login, "access_token");
	const std::string Refresh = Field(Login, "refresh_token");
	ASSERT_FALSE(Access.empty());

	EXPECT_EQ(Call([&](norvo::AuthCallback Callback) { NorvoAuth::instance()->getRefreshToken(Refresh.c_str(), Callback); }).HttpCode, 200);
	EXPECT_EQ(Call([&](norvo::AuthCallback Callback) { NorvoAuth::instance()->verifyAccessToken((Url + "/auth/v1/verify").c_str(), Access.c_str(), Callback); }).HttpCode, 200);
	EXPECT_EQ(Call([&](norvo::AuthCallback Callback) { NorvoAuth::instance()->verifyAccessToken((Url + "/auth/v1/verify").c_str(), "forged", Callback); }).HttpCode, 401);

	const FReplies::FReply Converted = Call([&](norvo::AuthCallback Callback) { NorvoAuth::instance()->convertAccessToken((Url + "/").c_str(), kServiceToken, Callback); });
	EXPECT_EQ(Converted.HttpCode, 200);
	EXPECT_EQ(Service.accessTokenFamily(Field(Converted.Body, "access_token")), "render_manager");
	const FReplies::FReply Lens = Call([&](norvo::AuthCallback Callback) { NorvoAuth::instance()->convertAccessTokenLens(Url.c_str(), Access.c_str(), Callback); });
	EXPECT_EQ(Lens.HttpCode, 200);
	EXPECT_EQ(Service.accessTokenFamily(Field(Lens.Body, "access_token")), "lens");

	for (const char* Endpoint : {"login", "refresh", "convert", "convert_lens"})
	{
		EXPECT_EQ(Service.requestCount(Endpoint), 1) << Endpoint;
	}
	EXPECT_EQ(Service.requestCount("verify"), 2);
	EXPECT_EQ(Replies.Get().size(), Expected);
}

TEST_F(NorvoAuthApi, PassesStatusAndBodyThroughAsTheyCame)
{
	Service.setFault("login", Fault("login:status=418,body=non_json,count=1"));
	LogIn();
	std::string Garbage;
	norvo::sim::makeGarbageBody("non_json", Garbage);
	EXPECT_EQ(Replies.At(0).HttpCode, 418);
	EXPECT_EQ(Replies.At(0).Body, Garbage);
}

TEST_F(NorvoAuthApi, RefusesWhatCannotBeSentSafelyWithoutSendingIt)
{
	struct FCase
	{
		const char* Name;
		std::function<void(norvo::AuthCallback)> Request;
		const char* Reason;
	};
	const std::string BadUser = "al\xff";
	const std::vector<FCase> Cases = {
		{"EmptyAddress", [](norvo::AuthCallback Callback) { NorvoAuth::instance()->convertAccessToken("", kServiceToken, Callback); }, "no address was given"},
		{"NullAddress", [](norvo::AuthCallback Callback) { NorvoAuth::instance()->convertAccessTokenLens(nullptr, kServiceToken, Callback); }, "no address was given"},
		{"NotHttp", [](norvo::AuthCallback Callback) { NorvoAuth::instance()->verifyAccessToken("file:///etc/passwd", "token", Callback); }, "the address is not an http or https URL"},
		{"NoUrl", [](norvo::AuthCallback Callback) { NorvoAuth::instance()->verifyAccessToken("not a url", "token", Callback); }, "the address is not a valid URL"},
		{"HeaderInToken", [this](norvo::AuthCallback Callback) { NorvoAuth::instance()->convertAccessToken(Url.c_str(), "abc\r\nX-Injected: 1", Callback); }, "the token holds control characters"},
		{"InvalidUtf8", [&BadUser](norvo::AuthCallback Callback) { NorvoAuth::instance()->getAccessToken(BadUser.c_str(), kPassword, Callback); }, "a text of the request is not valid UTF-8"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FReplies::FReply Reply = Call(Case.Request);
		EXPECT_EQ(Reply.HttpCode, 0);
		EXPECT_EQ(Reply.Body, Case.Reason);
	}
	for (const char* Endpoint : {"login", "verify", "convert", "convert_lens"})
	{
		EXPECT_EQ(Service.requestCount(Endpoint), 0) << Endpoint;
	}
}

TEST_F(NorvoAuthApi, EndsAReplyLargerThanTheBoundWithCodeZero)
{
	Service.setFault("login", Fault("login:body=huge,count=1"));
	LogIn();
	EXPECT_EQ(Replies.At(0).HttpCode, 0);
	EXPECT_EQ(Replies.At(0).Body, "the reply body was larger than 1048576 bytes");
}

TEST_F(NorvoAuthApi, EndsARequestTheServiceDoesNotAnswerInTime)
{
	setenv("NORVO_AUTH_TIMEOUT_SECONDS", "1", 1);
	Service.setFault("login", Fault("login:stall,count=1"));
	const auto Start = std::chrono::steady_clock::now();
	LogIn();
	EXPECT_EQ(Replies.At(0).HttpCode, 0);
	EXPECT_EQ(Replies.At(0).Body, "Timeout was reached");
	EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(8));
}

TEST_F(NorvoAuthApi, EndsARequestToAServiceThatIsGone)
{
	Service.stop();
	LogIn();
	EXPECT_EQ(Replies.At(0).HttpCode, 0);
	EXPECT_FALSE(Replies.At(0).Body.empty());
}

TEST_F(NorvoAuthApi, AStalledRequestHoldsUpNoOther)
{
	Service.setFault("login", Fault("login:stall,count=1"));
	NorvoAuth::instance()->getAccessToken(kUser, kPassword, Replies.Callback());
	++Expected;
	ASSERT_TRUE(Service.waitForStalled(1, 60000));

	for (int Index = 0; Index < 5; ++Index)
	{
		NorvoAuth::instance()->convertAccessToken(Url.c_str(), kServiceToken, Replies.Callback());
		++Expected;
	}
	ASSERT_TRUE(Replies.WaitFor(5));
	for (const FReplies::FReply& Reply : Replies.Get())
	{
		EXPECT_EQ(Service.accessTokenFamily(Field(Reply.Body, "access_token")), "render_manager");
	}
	Service.releaseStalled();
	ASSERT_TRUE(Replies.WaitFor(6));
	EXPECT_EQ(Service.accessTokenFamily(Field(Replies.At(5).Body, "access_token")), "login");
}
