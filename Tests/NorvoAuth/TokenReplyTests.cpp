#include "CoreMinimal.h"
#include "NorvoTokenReply.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
	struct FTokenReplyCase
	{
		const char* Name;
		std::string Body;
		ENorvoTokenReplyKind Kind;
		/** The tokens read, as UTF-8. */
		std::string AccessToken;
		std::string RefreshToken;
	};

	void PrintTo(const FTokenReplyCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	class TokenReply : public ::testing::TestWithParam<FTokenReplyCase>
	{
	};

	std::string Nested(int Depth, const std::string& Inner)
	{
		return std::string(Depth, '[') + Inner + std::string(Depth, ']');
	}
}

TEST_P(TokenReply, ReadsOnlyAPairOfNonEmptyStrings)
{
	const FTokenReplyCase& Case = GetParam();
	const FNorvoTokenReply Reply = ParseNorvoTokenReply(Case.Body.data(), (int32)Case.Body.size());
	EXPECT_EQ(Reply.Kind, Case.Kind);
	EXPECT_EQ(Reply.AccessToken, FString(UTF8_TO_TCHAR(Case.AccessToken.c_str())));
	EXPECT_EQ(Reply.RefreshToken, FString(UTF8_TO_TCHAR(Case.RefreshToken.c_str())));
}

INSTANTIATE_TEST_SUITE_P(Cases, TokenReply,
	::testing::Values(
		FTokenReplyCase{"Usable", R"({"access_token":"abc","refresh_token":"def","expires_in":3600})", ENorvoTokenReplyKind::Usable, "abc", "def"},
		FTokenReplyCase{"NamesInAnyCase", R"({"ACCESS_TOKEN":"abc","Refresh_Token":"def"})", ENorvoTokenReplyKind::Usable, "abc", "def"},
		FTokenReplyCase{"Utf8Tokens", "{\"access_token\":\"\xc3\xa4\xe2\x82\xac\",\"refresh_token\":\"\xf0\x9f\x94\x91\"}", ENorvoTokenReplyKind::Usable,
			"\xc3\xa4\xe2\x82\xac", "\xf0\x9f\x94\x91"},
		FTokenReplyCase{"NumbersAreNoStrings", R"({"access_token":1,"refresh_token":2})", ENorvoTokenReplyKind::MissingFields, "", ""},
		FTokenReplyCase{"NullIsNoString", R"({"access_token":null,"refresh_token":"def"})", ENorvoTokenReplyKind::MissingFields, "", ""},
		FTokenReplyCase{"ObjectIsNoString", R"({"access_token":{"v":"abc"},"refresh_token":"def"})", ENorvoTokenReplyKind::MissingFields, "", ""},
		FTokenReplyCase{"OneFieldMissing", R"({"access_token":"abc"})", ENorvoTokenReplyKind::MissingFields, "", ""},
		FTokenReplyCase{"EmptyStrings", R"({"access_token":"","refresh_token":""})", ENorvoTokenReplyKind::EmptyTokens, "", ""},
		FTokenReplyCase{"EmptyRefreshToken", R"({"access_token":"abc","refresh_token":""})", ENorvoTokenReplyKind::EmptyTokens, "abc", ""},
		FTokenReplyCase{"Array", R"([{"access_token":"abc","refresh_token":"def"}])", ENorvoTokenReplyKind::NotAnObject, "", ""},
		FTokenReplyCase{"String", R"("abc")", ENorvoTokenReplyKind::NotAnObject, "", ""},
		FTokenReplyCase{"Html", "<html>502</html>", ENorvoTokenReplyKind::NotAnObject, "", ""},
		FTokenReplyCase{"Empty", "", ENorvoTokenReplyKind::NotAnObject, "", ""},
		FTokenReplyCase{"Truncated", R"({"access_token":"abc","refresh_)", ENorvoTokenReplyKind::NotAnObject, "", ""},
		FTokenReplyCase{"NestedAsDeepAsAllowed", R"({"access_token":"abc","refresh_token":"def","x":)" + Nested(NorvoTokenReplyMaxDepth - 1, "") + "}",
			ENorvoTokenReplyKind::Usable, "abc", "def"},
		FTokenReplyCase{"NestedTooDeep", R"({"access_token":"abc","refresh_token":"def","x":)" + Nested(NorvoTokenReplyMaxDepth, "") + "}",
			ENorvoTokenReplyKind::NotAnObject, "", ""},
		FTokenReplyCase{"BracketsInStringsDoNotNest", R"({"access_token":")" + std::string(1000, '[') + R"(\"","refresh_token":"def"})",
			ENorvoTokenReplyKind::Usable, std::string(1000, '[') + "\"", "def"},
		FTokenReplyCase{"HundredThousandLevels", Nested(100000, ""), ENorvoTokenReplyKind::NotAnObject, "", ""},
		FTokenReplyCase{"InvalidUtf8", "{\"access_token\":\"\xff\xfe\",\"refresh_token\":\"def\"}", ENorvoTokenReplyKind::Usable, "??", "def"}),
	[](const ::testing::TestParamInfo<FTokenReplyCase>& Info) { return std::string(Info.param.Name); });
