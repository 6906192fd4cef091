#include "Endpoints.h"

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
}

} // namespace sim
} // namespace norvo
