#include "NorvoRenderManagerService/RequestParsing.h"

#include <nlohmann/json.hpp>

#include <errno.h>
#include <stdlib.h>

#include <cctype>

namespace norvo
{
namespace sim
{

namespace
{
/**
 * Deeper than any body the plugin sends. The parser keeps its own stack, but writing a value back (the camera
 * metadata of an upload is kept as text) recurses once a level: an upload nested a hundred thousand levels deep
 * overflowed the stack of the thread serving it and took the whole service down.
 */
const int kMaxBodyDepth = 256;

/** Whether arrays and objects in the JSON text nest deeper than the limit (brackets inside strings do not count). */
bool nestsDeeperThan(std::string_view text, int limit)
{
	int depth = 0;
	bool inString = false;
	bool escaped = false;
	for (const char character : text)
	{
		if (inString)
		{
			if (escaped)
			{
				escaped = false;
			}
			else if (character == '\\')
			{
				escaped = true;
			}
			else if (character == '"')
			{
				inString = false;
			}
		}
		else if (character == '"')
		{
			inString = true;
		}
		else if (character == '[' || character == '{')
		{
			if (++depth > limit)
			{
				return true;
			}
		}
		else if (character == ']' || character == '}')
		{
			--depth;
		}
	}
	return false;
}

/**
 * The JSON object of the body, or a discarded value when the body is anything else; `error`, when given, then says
 * why.
 */
nlohmann::json parseObject(std::string_view body, std::string* error = nullptr)
{
	if (nestsDeeperThan(body, kMaxBodyDepth))
	{
		if (error)
		{
			*error = "the body nests deeper than " + std::to_string(kMaxBodyDepth) + " levels";
		}
		return nlohmann::json(nlohmann::json::value_t::discarded);
	}
	nlohmann::json parsed = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
	if (!parsed.is_object())
	{
		if (error)
		{
			*error = "the body must be a JSON object";
		}
		return nlohmann::json(nlohmann::json::value_t::discarded);
	}
	return parsed;
}

bool readString(const nlohmann::json& object, const char* key, std::string& out)
{
	const auto found = object.find(key);
	if (found == object.end() || !found->is_string())
	{
		return false;
	}
	out = found->get<std::string>();
	return true;
}

bool parseInt(std::string_view text, long low, long high, int& value)
{
	const std::string copy(text);
	if (copy.empty() || copy.size() > 12)
	{
		return false;
	}
	char* end = nullptr;
	errno = 0;
	const long parsed = strtol(copy.c_str(), &end, 10);
	if (errno != 0 || *end != 0 || parsed < low || parsed > high)
	{
		return false;
	}
	value = static_cast<int>(parsed);
	return true;
}

std::string_view trim(std::string_view text)
{
	while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
	{
		text.remove_prefix(1);
	}
	while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
	{
		text.remove_suffix(1);
	}
	return text;
}

/** A job of the job list, complete or without its last field. */
std::string garbageJob(int id, bool bComplete)
{
	nlohmann::json job = {
		{"id", id}, {"name", "Take_" + std::to_string(id)}, {"project", "Stage"}, {"camera", "Camera"},
		{"progress", 0}, {"frames", 100}, {"time_elapsed", 0.0}, {"time_remaining", 0.0},
		{"recv_date", "2024-01-01T00:00:00Z"}, {"status", "Q"}, {"user", 1}, {"preview", ""}, {"renderer_ip", ""},
	};
	if (bComplete)
	{
		job["renderer_name"] = "";
	}
	return job.dump();
}

bool isEndpointName(std::string_view name)
{
	if (name.empty() || name.size() > 64)
	{
		return false;
	}
	for (char character : name)
	{
		if (!std::isalnum(static_cast<unsigned char>(character)) && character != '_')
		{
			return false;
		}
	}
	return true;
}

bool applyFaultOption(std::string_view option, EndpointFault& fault, std::string& error)
{
	const size_t equals = option.find('=');
	const std::string_view key = option.substr(0, equals);
	const std::string_view value = equals == std::string_view::npos ? std::string_view() : option.substr(equals + 1);
	if (key == "stall" && equals == std::string_view::npos)
	{
		fault.stall = true;
		return true;
	}
	if (key == "status" && parseInt(value, 100, 599, fault.status))
	{
		return true;
	}
	if (key == "count" && parseInt(value, 1, 1000000, fault.count))
	{
		return true;
	}
	if (key == "body" && makeGarbageBody(value, fault.body))
	{
		fault.replaceBody = true;
		return true;
	}
	error = "unknown or malformed fault option '" + std::string(option) + "'";
	return false;
}
}

bool parseLoginBody(std::string_view body, LoginRequest& out)
{
	const nlohmann::json object = parseObject(body);
	return !object.is_discarded() && readString(object, "username", out.username) && readString(object, "password", out.password);
}

bool parseRefreshBody(std::string_view body, std::string& refreshToken)
{
	const nlohmann::json object = parseObject(body);
	return !object.is_discarded() && readString(object, "refresh_token", refreshToken);
}

bool parseStopRecordingBody(std::string_view body, StopRecordingRequest& out)
{
	const nlohmann::json object = parseObject(body);
	return !object.is_discarded() && readString(object, "name", out.name) && readString(object, "plugin_version", out.pluginVersion);
}

namespace
{
bool readWholeNumber(const nlohmann::json& object, const char* key, int& out)
{
	const auto found = object.find(key);
	if (found == object.end() || !found->is_number())
	{
		return false;
	}
	const double value = found->get<double>();
	if (!(value >= -2147483648.0 && value <= 2147483647.0) || value != static_cast<double>(static_cast<long long>(value)))
	{
		return false;
	}
	out = static_cast<int>(value);
	return true;
}

bool readNumber(const nlohmann::json& object, const char* key, double& out)
{
	const auto found = object.find(key);
	if (found == object.end() || !found->is_number())
	{
		return false;
	}
	out = found->get<double>();
	return true;
}

bool readUploadedFile(const nlohmann::json& value, UploadedFile& out)
{
	std::string data;
	return value.is_object() && readString(value, "name", out.name) && readString(value, "data", data) && decodeBase64(data, out.bytes);
}

bool readUploadedFiles(const nlohmann::json& object, const char* key, std::vector<UploadedFile>& out)
{
	const auto found = object.find(key);
	if (found == object.end() || !found->is_array())
	{
		return false;
	}
	for (const nlohmann::json& element : *found)
	{
		UploadedFile file;
		if (!readUploadedFile(element, file))
		{
			return false;
		}
		out.push_back(std::move(file));
	}
	return true;
}

int base64Value(char character)
{
	if (character >= 'A' && character <= 'Z')
	{
		return character - 'A';
	}
	if (character >= 'a' && character <= 'z')
	{
		return character - 'a' + 26;
	}
	if (character >= '0' && character <= '9')
	{
		return character - '0' + 52;
	}
	if (character == '+')
	{
		return 62;
	}
	if (character == '/')
	{
		return 63;
	}
	return -1;
}
}

bool decodeBase64(std::string_view text, std::string& bytes)
{
	bytes.clear();
	if (text.size() % 4 != 0)
	{
		return false;
	}
	bytes.reserve(text.size() / 4 * 3);
	for (size_t index = 0; index < text.size(); index += 4)
	{
		const bool last = index + 4 == text.size();
		int values[4];
		int padding = 0;
		for (size_t offset = 0; offset < 4; ++offset)
		{
			const char character = text[index + offset];
			if (character == '=' && last && offset >= 2 && (offset == 3 || text[index + 3] == '='))
			{
				values[offset] = 0;
				++padding;
				continue;
			}
			values[offset] = base64Value(character);
			if (values[offset] < 0)
			{
				bytes.clear();
				return false;
			}
		}
		const unsigned group = (unsigned(values[0]) << 18) | (unsigned(values[1]) << 12) | (unsigned(values[2]) << 6) | unsigned(values[3]);
		bytes.push_back(static_cast<char>((group >> 16) & 0xff));
		if (padding < 2)
		{
			bytes.push_back(static_cast<char>((group >> 8) & 0xff));
		}
		if (padding < 1)
		{
			bytes.push_back(static_cast<char>(group & 0xff));
		}
	}
	return true;
}

bool parseCreateJobBody(std::string_view body, CreateJobRequest& out, std::string& error)
{
	const nlohmann::json object = parseObject(body, &error);
	if (object.is_discarded())
	{
		return false;
	}
	const struct
	{
		const char* key;
		int* value;
	} wholeNumbers[] = {{"project", &out.project}, {"progress", &out.progress}, {"frames", &out.frames}, {"recording", &out.recording}};
	for (const auto& field : wholeNumbers)
	{
		if (!readWholeNumber(object, field.key, *field.value))
		{
			error = std::string("\"") + field.key + "\" must be a whole number within 32 bits";
			return false;
		}
	}
	const struct
	{
		const char* key;
		double* value;
	} numbers[] = {{"time_elapsed", &out.timeElapsed}, {"time_remaining", &out.timeRemaining}};
	for (const auto& field : numbers)
	{
		if (!readNumber(object, field.key, *field.value))
		{
			error = std::string("\"") + field.key + "\" must be a number";
			return false;
		}
	}
	const struct
	{
		const char* key;
		std::string* value;
	} strings[] = {{"camera", &out.camera}, {"name", &out.name}, {"unreal_version", &out.unrealVersion}};
	for (const auto& field : strings)
	{
		if (!readString(object, field.key, *field.value))
		{
			error = std::string("\"") + field.key + "\" must be a string";
			return false;
		}
	}
	return true;
}

bool parseTrackingUploadBody(std::string_view body, TrackingUploadRecord& out, std::string& error)
{
	const nlohmann::json object = parseObject(body, &error);
	if (object.is_discarded())
	{
		return false;
	}
	const struct
	{
		const char* key;
		UploadedFile* file;
	} files[] = {{"main", &out.main}, {"queue", &out.queue}, {"meta", &out.meta}};
	for (const auto& field : files)
	{
		const auto found = object.find(field.key);
		if (found == object.end() || !readUploadedFile(*found, *field.file))
		{
			error = std::string("\"") + field.key + "\" must be an object with the string \"name\" and base64 \"data\"";
			return false;
		}
	}
	if (!readUploadedFiles(object, "sub", out.sub) || !readUploadedFiles(object, "anim", out.anim))
	{
		error = "\"sub\" and \"anim\" must be arrays of file objects";
		return false;
	}
	const auto metadata = object.find("camera_metadata");
	if (metadata == object.end() || !metadata->is_object())
	{
		error = "\"camera_metadata\" must be an object";
		return false;
	}
	out.cameraMetadata = metadata->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
	return true;
}

bool parseBearer(std::string_view header, std::string& token)
{
	static const std::string_view scheme = "bearer ";
	if (header.size() <= scheme.size())
	{
		return false;
	}
	for (size_t index = 0; index < scheme.size(); ++index)
	{
		if (std::tolower(static_cast<unsigned char>(header[index])) != scheme[index])
		{
			return false;
		}
	}
	const std::string_view value = trim(header.substr(scheme.size()));
	if (value.empty())
	{
		return false;
	}
	token = std::string(value);
	return true;
}

bool parseFaultText(std::string_view text, std::string& endpoint, EndpointFault& fault, std::string& error)
{
	text = trim(text);
	const size_t colon = text.find(':');
	if (colon == std::string_view::npos || !isEndpointName(text.substr(0, colon)))
	{
		error = "a fault is <endpoint>:<option>[,<option>...]";
		return false;
	}
	EndpointFault parsed;
	std::string_view options = text.substr(colon + 1);
	if (options == "none")
	{
		parsed.count = 0;
	}
	else
	{
		bool bAnyEffect = false;
		for (;;)
		{
			const size_t comma = options.find(',');
			const std::string_view option = options.substr(0, comma);
			if (option.empty() || !applyFaultOption(option, parsed, error))
			{
				if (option.empty())
				{
					error = "a fault option is empty";
				}
				return false;
			}
			bAnyEffect = bAnyEffect || option.rfind("count", 0) != 0;
			if (comma == std::string_view::npos)
			{
				break;
			}
			options = options.substr(comma + 1);
		}
		if (!bAnyEffect)
		{
			error = "a fault needs status=, body= or stall";
			return false;
		}
	}
	endpoint = std::string(text.substr(0, colon));
	fault = parsed;
	return true;
}

bool parseAccounts(std::string_view text, ServiceAccounts& accounts, std::string& error)
{
	ServiceAccounts parsed = accounts;
	int lineNumber = 0;
	while (!text.empty())
	{
		++lineNumber;
		const size_t end = text.find('\n');
		const std::string_view line = trim(text.substr(0, end));
		text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
		if (line.empty() || line.front() == '#')
		{
			continue;
		}
		const size_t space = line.find(' ');
		const std::string_view kind = line.substr(0, space);
		const std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
		if (kind == "user")
		{
			const size_t nameEnd = rest.find(' ');
			if (nameEnd != std::string_view::npos && nameEnd > 0 && nameEnd + 1 < rest.size())
			{
				parsed.users[std::string(rest.substr(0, nameEnd))] = std::string(rest.substr(nameEnd + 1));
				continue;
			}
		}
		else if (kind == "service-token" && !rest.empty() && rest.find(' ') == std::string_view::npos)
		{
			parsed.serviceTokens.insert(std::string(rest));
			continue;
		}
		error = "line " + std::to_string(lineNumber) + ": expected \"user <name> <password>\" or \"service-token <token>\"";
		return false;
	}
	accounts = parsed;
	return true;
}

bool parseCommandLine(int argc, const char* const* argv, ServiceOptions& options, std::string& error,
	bool (*readFile)(const std::string& path, std::string& text))
{
	if (argc < 3)
	{
		error = "expected <address> <port>";
		return false;
	}
	ServiceOptions parsed = options;
	parsed.address = argv[1];
	if (!parseInt(argv[2], 0, 65535, parsed.port))
	{
		error = "the port must be a number from 0 to 65535";
		return false;
	}
	for (int index = 3; index < argc; ++index)
	{
		const std::string argument = argv[index];
		const bool bHasValue = index + 1 < argc;
		if (argument == "--no-control")
		{
			parsed.control = false;
		}
		else if (argument == "--quiet")
		{
			parsed.logRequests = false;
		}
		else if (argument == "--user" && bHasValue)
		{
			const std::string value = argv[++index];
			const size_t colon = value.find(':');
			if (colon == std::string::npos || colon == 0)
			{
				error = "--user takes NAME:PASSWORD";
				return false;
			}
			parsed.accounts.users[value.substr(0, colon)] = value.substr(colon + 1);
		}
		else if (argument == "--service-token" && bHasValue)
		{
			const std::string value = argv[++index];
			if (value.empty())
			{
				error = "--service-token takes a token";
				return false;
			}
			parsed.accounts.serviceTokens.insert(value);
		}
		else if (argument == "--accounts" && bHasValue)
		{
			const std::string path = argv[++index];
			std::string text;
			if (readFile == nullptr || !readFile(path, text))
			{
				error = "cannot read the accounts file " + path;
				return false;
			}
			std::string problem;
			if (!parseAccounts(text, parsed.accounts, problem))
			{
				error = path + ": " + problem;
				return false;
			}
		}
		else if (argument == "--project" && bHasValue)
		{
			const std::string value = argv[++index];
			if (value.empty())
			{
				error = "--project takes a project name";
				return false;
			}
			parsed.projects.push_back(value);
		}
		else if (argument == "--fault" && bHasValue)
		{
			std::string endpoint;
			EndpointFault fault;
			if (!parseFaultText(argv[++index], endpoint, fault, error))
			{
				return false;
			}
			parsed.faults.emplace_back(endpoint, fault);
		}
		else if (argument == "--token-lifetime" && bHasValue)
		{
			if (!parseInt(argv[++index], 1, 365 * 24 * 3600, parsed.tokenLifetimeSeconds))
			{
				error = "--token-lifetime takes a number of seconds";
				return false;
			}
		}
		else
		{
			error = "unknown option or missing value: " + argument;
			return false;
		}
	}
	options = parsed;
	return true;
}

bool makeGarbageBody(std::string_view kind, std::string& body)
{
	if (kind == "non_json")
	{
		body = "<html><body>502 Bad Gateway</body></html>";
	}
	else if (kind == "empty")
	{
		body.clear();
	}
	else if (kind == "array")
	{
		body = R"([{"access_token":"a","refresh_token":"r"}])";
	}
	else if (kind == "wrong_types")
	{
		body = R"({"access_token":12345,"refresh_token":67890})";
	}
	else if (kind == "missing_fields")
	{
		body = R"({"detail":"no tokens here"})";
	}
	else if (kind == "empty_strings")
	{
		body = R"({"access_token":"","refresh_token":""})";
	}
	else if (kind == "huge")
	{
		body = R"({"access_token":"a","refresh_token":"r","padding":")" + std::string(4 * 1024 * 1024, 'x') + "\"}";
	}
	else if (kind == "deep")
	{
		const size_t depth = 100000;
		body = R"({"access_token":"a","refresh_token":"r","nested":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
	}
	else if (kind == "invalid_utf8")
	{
		body = "{\"access_token\":\"\xff\xfe\",\"refresh_token\":\"r\"}";
	}
	else if (kind == "id_text")
	{
		body = R"({"id":"12"})";
	}
	else if (kind == "id_fraction")
	{
		body = R"({"id":12.9})";
	}
	else if (kind == "id_negative")
	{
		body = R"({"id":-7})";
	}
	else if (kind == "id_too_large")
	{
		body = R"({"id":4294967296})";
	}
	else if (kind == "empty_object")
	{
		body = "{}";
	}
	else if (kind == "job_other_camera")
	{
		body = R"({"id":12,"camera":"Nobody","name":"Scene_1_0001"})";
	}
	else if (kind == "empty_array")
	{
		body = "[]";
	}
	else if (kind == "jobs_object")
	{
		body = R"({"jobs":[)" + garbageJob(1, true) + "]}";
	}
	else if (kind == "job_not_object")
	{
		body = "[1,2,3]";
	}
	else if (kind == "job_missing_field")
	{
		body = "[" + garbageJob(1, true) + "," + garbageJob(2, false) + "]";
	}
	else if (kind == "huge_array")
	{
		const std::string job = garbageJob(1, true);
		body.reserve(20 * 1024 * 1024 + job.size() + 2);
		body = "[" + job;
		while (body.size() < 20 * 1024 * 1024)
		{
			body += ",";
			body += job;
		}
		body += "]";
	}
	else if (kind == "deep_array")
	{
		const size_t depth = 100000;
		body = "[" + garbageJob(1, true) + "," + std::string(depth, '[') + std::string(depth, ']') + "]";
	}
	else
	{
		return false;
	}
	return true;
}

} // namespace sim
} // namespace norvo
