#include "NorvoRenderManagerService/RequestParsing.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// Every reader of the service takes the same input: as a body (a login, a refresh, a recording's stop, a job's
// creation, a tracking upload and the base64 of its files), a header value, a fault, an accounts file, and (split at
// line breaks) a command line whose accounts file holds the input again. What a reader accepts must be whole.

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

	std::string EncodeBase64(const std::string& Bytes)
	{
		static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
		std::string Text;
		for (size_t Index = 0; Index < Bytes.size(); Index += 3)
		{
			const size_t Count = std::min<size_t>(3, Bytes.size() - Index);
			unsigned Group = 0;
			for (size_t Offset = 0; Offset < 3; ++Offset)
			{
				Group = (Group << 8) | (Offset < Count ? static_cast<unsigned char>(Bytes[Index + Offset]) : 0u);
			}
			for (size_t Offset = 0; Offset < 4; ++Offset)
			{
				Text += Offset <= Count ? Alphabet[(Group >> (18 - 6 * Offset)) & 63] : '=';
			}
		}
		return Text;
	}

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

	CreateJobRequest Job;
	std::string JobError;
	if (!parseCreateJobBody(Text, Job, JobError))
	{
		Check(!JobError.empty(), "a job body that does not read must say why");
	}

	TrackingUploadRecord Upload;
	std::string UploadError;
	if (parseTrackingUploadBody(Text, Upload, UploadError))
	{
		// The service lists the metadata back from its text: it must read again as the object it was.
		const nlohmann::json Metadata = nlohmann::json::parse(Upload.cameraMetadata, nullptr, false);
		Check(Metadata.is_object(), "the camera metadata kept does not read back as an object");
		Check(!Metadata.dump().empty(), "the camera metadata kept does not write");
	}
	else
	{
		Check(!UploadError.empty(), "an upload that does not read must say why");
	}

	// What decodes is three bytes for every four characters, less the padding, and encodes back to the same bytes.
	std::string Bytes;
	if (decodeBase64(Text, Bytes))
	{
		const size_t Padding = Text.empty() ? 0 : (Text.back() == '=') + (Text.size() > 1 && Text[Text.size() - 2] == '=');
		Check(Bytes.size() == Text.size() / 4 * 3 - Padding, "base64 decoded to the wrong number of bytes");
		std::string Again;
		Check(decodeBase64(EncodeBase64(Bytes), Again) && Again == Bytes, "decoded base64 does not survive encoding");
	}
	else
	{
		Check(Bytes.empty(), "base64 that does not decode left bytes behind");
	}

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
