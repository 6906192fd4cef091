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
/** A job as the job list gives it: the fourteen fields the plugin reads, and its recording. */
nlohmann::json jobJson(const JobRecord& job)
{
	return nlohmann::json{
		{"id", job.id},
		{"name", job.name},
		{"project", job.project},
		{"camera", job.camera},
		{"progress", job.progress},
		{"frames", job.frames},
		{"time_elapsed", job.timeElapsed},
		{"time_remaining", job.timeRemaining},
		{"recv_date", job.receiveDate},
		{"status", job.status},
		{"user", job.user},
		{"preview", job.preview},
		{"renderer_ip", job.rendererIp},
		{"renderer_name", job.rendererName},
		{"recording", job.recording},
	};
}

/** Creates a job of a recorded camera; the reply is the job as the job list gives it (with "id" and "camera"). */
void createJob(const httplib::Request& request, httplib::Response& response, ServiceContext& context)
{
	if (!requireRenderManagerAccess(request, response, context))
	{
		return;
	}
	CreateJobRequest body;
	std::string error;
	if (!parseCreateJobBody(request.body, body, error))
	{
		replyRefusal(response, 400, error);
		return;
	}
	ProjectRecord project;
	if (!context.store.findProjectById(body.project, project))
	{
		replyRefusal(response, 400, "no project has that id");
		return;
	}
	if (!context.store.hasRecording(body.recording))
	{
		replyRefusal(response, 400, "no recording has that id");
		return;
	}
	JobRecord job;
	job.name = body.name;
	job.project = project.name;
	job.camera = body.camera;
	job.progress = body.progress;
	job.frames = body.frames;
	job.timeElapsed = body.timeElapsed;
	job.timeRemaining = body.timeRemaining;
	job.recording = body.recording;
	job.unrealVersion = body.unrealVersion;
	const int id = context.store.addJob(job);
	context.store.findJob(id, job);
	nlohmann::json reply = jobJson(job);
	reply["unreal_version"] = job.unrealVersion;
	replyJson(response, 201, jsonText(reply));
}

/** Keeps the files of a job's tracking upload. */
void uploadTracking(const httplib::Request& request, httplib::Response& response, ServiceContext& context)
{
	if (!requireRenderManagerAccess(request, response, context))
	{
		return;
	}
	TrackingUploadRecord upload;
	std::string error;
	if (!parseTrackingUploadBody(request.body, upload, error))
	{
		replyRefusal(response, 400, error);
		return;
	}
	upload.jobId = capturedId(request);
	if (!context.store.addTrackingUpload(upload))
	{
		replyRefusal(response, 404, "no job has that id");
		return;
	}
	replyJson(response, 200, jsonText(nlohmann::json{{"id", upload.jobId}, {"files", 3 + upload.sub.size() + upload.anim.size()}}));
}

/** Keeps a job's preview image: the request's body is the image itself. */
void uploadPreview(const httplib::Request& request, httplib::Response& response, ServiceContext& context)
{
	if (!requireRenderManagerAccess(request, response, context))
	{
		return;
	}
	const int id = capturedId(request, 1);
	if (id != capturedId(request, 2))
	{
		replyRefusal(response, 400, "the file name must carry the job's id");
		return;
	}
	if (request.body.empty())
	{
		replyRefusal(response, 400, "the body must be the image");
		return;
	}
	PreviewRecord preview;
	preview.jobId = id;
	preview.contentType = request.has_header(kSentContentTypeHeader) ? request.get_header_value(kSentContentTypeHeader) : request.get_header_value("Content-Type");
	preview.bytes = request.body;
	if (!context.store.addPreview(preview))
	{
		replyRefusal(response, 404, "no job has that id");
		return;
	}
	replyJson(response, 200, jsonText(nlohmann::json{{"id", id}, {"bytes", preview.bytes.size()}}));
}

/** Every job, the newest first, as a JSON array. */
void listJobs(const httplib::Request& request, httplib::Response& response, ServiceContext& context)
{
	if (!requireRenderManagerAccess(request, response, context))
	{
		return;
	}
	nlohmann::json list = nlohmann::json::array();
	for (const JobRecord& job : context.store.jobsNewestFirst())
	{
		list.push_back(jobJson(job));
	}
	replyJson(response, 200, jsonText(list));
}
}

void registerJobEndpoints(Router& router)
{
	router.get("jobs", NORVO_REST_BASE "/jobs.json", &listJobs);
	router.post("create_job", NORVO_REST_BASE "/jobs/", &createJob);
	router.post("upload_tracking", NORVO_REST_BASE R"(/jobs/(\d{1,9})/upload_tracking/)", &uploadTracking);
	router.patch("upload_preview", NORVO_REST_BASE R"(/upload_preview_api/(\d{1,9})/preview_(\d{1,9})\.png/)", &uploadPreview);
}

} // namespace sim
} // namespace norvo
