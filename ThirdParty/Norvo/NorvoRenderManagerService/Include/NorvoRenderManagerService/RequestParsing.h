#pragma once

#include "NorvoRenderManagerService/ServiceTypes.h"

#include <string>
#include <string_view>

namespace norvo
{
namespace sim
{

// Everything the service reads from outside, each a function of the bytes alone (fuzz targets call them as they are).

struct LoginRequest
{
	std::string username;
	std::string password;
};

/** A login body: a JSON object with the strings "username" and "password". */
bool parseLoginBody(std::string_view body, LoginRequest& out);

/** A refresh body: a JSON object with the string "refresh_token". */
bool parseRefreshBody(std::string_view body, std::string& refreshToken);

struct StopRecordingRequest
{
	std::string name;
	std::string pluginVersion;
};

/** The body of a recording's stop: a JSON object with the strings "name" and "plugin_version". */
bool parseStopRecordingBody(std::string_view body, StopRecordingRequest& out);

struct CreateJobRequest
{
	int project = 0;
	std::string camera;
	int progress = 0;
	int frames = 0;
	std::string name;
	double timeElapsed = 0.0;
	double timeRemaining = 0.0;
	int recording = 0;
	std::string unrealVersion;
};

/**
 * The body of a job's creation: a JSON object with the numbers "project", "progress", "frames", "time_elapsed",
 * "time_remaining", "recording" (whole numbers where counts are meant, within 32 bits) and the strings "camera",
 * "name", "unreal_version". False with `error` naming the field otherwise.
 */
bool parseCreateJobBody(std::string_view body, CreateJobRequest& out, std::string& error);

/**
 * The body of a tracking upload: a JSON object with the file objects "main", "queue", "meta" and the arrays "sub",
 * "anim" of file objects ({"name": string, "data": standard base64 with padding}), and the object "camera_metadata".
 * Files are decoded into `out` (its jobId is left alone). False with `error` naming the field otherwise.
 */
bool parseTrackingUploadBody(std::string_view body, TrackingUploadRecord& out, std::string& error);

/** Standard base64 with "=" padding; false for anything else (other characters, a bad length, padding inside). */
bool decodeBase64(std::string_view text, std::string& bytes);

/** An "Authorization" value "Bearer <token>" (the scheme in any case); the token is not empty. */
bool parseBearer(std::string_view header, std::string& token);

/**
 * A fault: "<endpoint>:<option>[,<option>...]" with the options status=<100..599>, body=<garbage kind> (see
 * makeGarbageBody), stall, count=<n>, or "<endpoint>:none" for no fault. False with `error` set otherwise.
 */
bool parseFaultText(std::string_view text, std::string& endpoint, EndpointFault& fault, std::string& error);

/**
 * An accounts file: one entry a line, "user <name> <password>" (the password is the rest of the line) or
 * "service-token <token>"; blank lines and lines starting with "#" are skipped.
 */
bool parseAccounts(std::string_view text, ServiceAccounts& accounts, std::string& error);

/**
 * The command line of the service program: <address> <port> [--user NAME:PASSWORD]... [--service-token TOKEN]...
 * [--accounts FILE] [--project NAME]... [--fault RULE]... [--token-lifetime SECONDS] [--no-control] [--quiet]. Accounts files are
 * read through `readFile` (false when the file cannot be read).
 */
bool parseCommandLine(int argc, const char* const* argv, ServiceOptions& options, std::string& error,
	bool (*readFile)(const std::string& path, std::string& text));

/**
 * A body that garbles a reply, by kind. For the token endpoints: non_json, empty, array, wrong_types, missing_fields,
 * empty_strings, huge (a valid object of several megabytes), deep (a valid object nested a hundred thousand levels),
 * invalid_utf8. For the REST replies that carry an id: id_text ("12" as a string), id_fraction (12.9), id_negative,
 * id_too_large (beyond 32 bits), empty_object, job_other_camera (a job's reply for a camera no job was made for). For the job list: empty_array, jobs_object (an object, not a list),
 * job_not_object (a list of numbers), job_missing_field (a job without "renderer_name" after a complete one),
 * huge_array (a valid list of jobs of several megabytes), deep_array (a list nested a hundred thousand levels).
 * False for an unknown kind.
 */
bool makeGarbageBody(std::string_view kind, std::string& body);

} // namespace sim
} // namespace norvo
