#include "Endpoints.h"

#include "NorvoRenderManagerService/RequestParsing.h"
#include "RestAccess.h"
#include "Router.h"

#include <nlohmann/json.hpp>

namespace norvo
{
namespace sim
{

namespace
{
nlohmann::json recordingJson(const RecordingRecord& recording)
{
	return nlohmann::json{
		{"id", recording.id},
		{"status", recording.stopped ? "stopped" : "recording"},
		{"name", recording.name},
		{"plugin_version", recording.pluginVersion},
	};
}

/** Opens a recording for a take that starts; the body, if any, is not read. */
void createRecording(const httplib::Request& request, httplib::Response& response, ServiceContext& context)
{
	if (!requireRenderManagerAccess(request, response, context))
	{
		return;
	}
	replyJson(response, 201, jsonText(recordingJson(context.store.openRecording())));
}

/** Stops the recording of a take that ended: {"name", "plugin_version"}. */
void stopRecording(const httplib::Request& request, httplib::Response& response, ServiceContext& context)
{
	if (!requireRenderManagerAccess(request, response, context))
	{
		return;
	}
	StopRecordingRequest stop;
	if (!parseStopRecordingBody(request.body, stop))
	{
		replyRefusal(response, 400, "the body must be a JSON object with the strings \"name\" and \"plugin_version\"");
		return;
	}
	RecordingRecord recording;
	switch (context.store.stopRecording(capturedId(request), stop.name, stop.pluginVersion, recording))
	{
		case RenderStore::StopOutcome::Stopped:
			replyJson(response, 200, jsonText(recordingJson(recording)));
			break;
		case RenderStore::StopOutcome::AlreadyStopped:
			replyRefusal(response, 409, "the recording is stopped already");
			break;
		case RenderStore::StopOutcome::Unknown:
			replyRefusal(response, 404, "no recording has that id");
			break;
	}
}
}

void registerRecordingEndpoints(Router& router)
{
	router.post("create_recording", NORVO_REST_BASE "/recordings/", &createRecording);
	router.patch("stop_recording", NORVO_REST_BASE R"(/recordings/(\d{1,9})/stop/)", &stopRecording);
}

} // namespace sim
} // namespace norvo
