#include "NorvoRenderManagerService/RequestParsing.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// Every reader of the service takes the same input: as a body, a header value, a fault, an accounts file, and (split
// at line breaks) a command line whose accounts file holds the input again. What a reader accepts must be whole.

namespace
{
	void Check(bool bHolds, const char* What)
	{
		if (!bHolds)
		{
			std::fprintf(stderr, "Fuzz property failed: %s\n", What);
			std::abort();
		}
	}

	std::string Input;

	bool ReadInputAsFile(const std::string&, std::string& Text)
	{
		Text = Input;
		return true;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	using namespace norvo::sim;
	Input.assign(reinterpret_cast<const char*>(Data), Size);
	const std::string_view Text(Input);

	LoginRequest Login;
	parseLoginBody(Text, Login);
	std::string RefreshToken;
	parseRefreshBody(Text, RefreshToken);
	StopRecordingRequest Stop;
	parseStopRecordingBody(Text, Stop);

	std::string Token;
	if (parseBearer(Text, Token))
	{
		Check(!Token.empty(), "a bearer header gave an empty token");
	}

	std::string Endpoint;
	EndpointFault Fault;
	std::string Error;
	if (parseFaultText(Text, Endpoint, Fault, Error))
	{
		Check(!Endpoint.empty(), "a fault was read without its endpoint");
		Check(Fault.status == 0 || (Fault.status >= 100 && Fault.status <= 599), "a fault's status is out of range");
	}
	else
	{
		Check(!Error.empty(), "a fault that does not read must say why");
	}

	ServiceAccounts Accounts;
	Error.clear();
	if (!parseAccounts(Text, Accounts, Error))
	{
		Check(!Error.empty(), "an accounts file that does not read must say why");
		Check(Accounts.users.empty() && Accounts.serviceTokens.empty(), "an accounts file that does not read changed the accounts");
	}

	std::vector<std::string> Arguments = {"NorvoRenderManagerService"};
	size_t Start = 0;
	while (Start <= Input.size())
	{
		const size_t End = Input.find('\n', Start);
		Arguments.push_back(Input.substr(Start, End == std::string::npos ? std::string::npos : End - Start));
		if (End == std::string::npos)
		{
			break;
		}
		Start = End + 1;
	}
	std::vector<const char*> Argv;
	for (const std::string& Argument : Arguments)
	{
		Argv.push_back(Argument.c_str());
	}
	ServiceOptions Options;
	Error.clear();
	if (parseCommandLine(static_cast<int>(Argv.size()), Argv.data(), Options, Error, &ReadInputAsFile))
	{
		Check(Options.port >= 0 && Options.port <= 65535, "the command line gave a port out of range");
	}
	else
	{
		Check(!Error.empty(), "a command line that does not read must say why");
	}
	return 0;
}
