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
/** The project of the name in the path: {"id", "name"}, or 404 when no project has that name. */
void getProject(const httplib::Request& request, httplib::Response& response, ServiceContext& context)
{
	if (!requireRenderManagerAccess(request, response, context))
	{
		return;
	}
	ProjectRecord project;
	if (!context.store.findProject(request.matches[1].str(), project))
	{
		replyRefusal(response, 404, "no project has that name");
		return;
	}
	replyJson(response, 200, jsonText(nlohmann::json{{"id", project.id}, {"name", project.name}}));
}
}

void registerProjectEndpoints(Router& router)
{
	router.get("project", NORVO_REST_BASE R"(/project_api/([^/]+)/)", &getProject);
}

} // namespace sim
} // namespace norvo
