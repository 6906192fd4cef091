#include "Endpoints.h"

#include "NorvoRenderManagerService/RequestParsing.h"
#include "Router.h"

#include <nlohmann/json.hpp>

namespace norvo
{
namespace sim
{

void registerControlEndpoints(Router& router)
{
	router.controlPost("/control/faults", [](const httplib::Request& request, httplib::Response& response, ServiceContext& context) {
		std::string endpoint;
		EndpointFault fault;
		std::string error;
		if (!parseFaultText(request.body, endpoint, fault, error))
		{
			replyRefusal(response, 400, error);
			return;
		}
		context.faults.set(endpoint, fault);
		response.status = 204;
	});
	router.controlRemove("/control/faults", [](const httplib::Request&, httplib::Response& response, ServiceContext& context) {
		context.faults.clear();
		response.status = 204;
	});
	router.controlPost("/control/release", [](const httplib::Request&, httplib::Response& response, ServiceContext& context) {
		context.stalls.releaseAll();
		response.status = 204;
	});
	router.controlGet(R"(/control/requests/([A-Za-z0-9_]+))", [](const httplib::Request& request, httplib::Response& response, ServiceContext& context) {
		replyJson(response, 200, nlohmann::json{{"count", context.faults.requestCount(request.matches[1])}}.dump());
	});
	router.controlGet("/control/uploads", [](const httplib::Request&, httplib::Response& response, ServiceContext& context) {
		const std::vector<PreviewRecord> previews = context.store.previews();
		auto names = [](const std::vector<UploadedFile>& files) {
			nlohmann::json list = nlohmann::json::array();
			for (const UploadedFile& file : files)
			{
				list.push_back(file.name);
			}
			return list;
		};
		nlohmann::json list = nlohmann::json::array();
		for (const TrackingUploadRecord& upload : context.store.trackingUploads())
		{
			size_t previewBytes = 0;
			for (const PreviewRecord& preview : previews)
			{
				if (preview.jobId == upload.jobId)
				{
					previewBytes = preview.bytes.size();
				}
			}
			list.push_back(nlohmann::json{{"job", upload.jobId}, {"main", upload.main.name}, {"sub", names(upload.sub)},
				{"anim", names(upload.anim)}, {"queue", upload.queue.name}, {"meta", upload.meta.name},
				{"camera_metadata", nlohmann::json::parse(upload.cameraMetadata, nullptr, false)}, {"preview_bytes", previewBytes}});
		}
		replyJson(response, 200, list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
	});
}

} // namespace sim
} // namespace norvo
