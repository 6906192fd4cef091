#pragma once

#include "ServiceContext.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>

namespace norvo
{
namespace sim
{

/** Where the render manager's REST interface lives; every pattern of its endpoints starts with it. */
#define NORVO_REST_BASE "/api/public/v1"

/**
 * True when the request carries a render-manager access token this service issued and that is still good; otherwise
 * answers 401 and returns false. Only converted tokens reach the REST interface, as on the studio's service.
 */
bool requireRenderManagerAccess(const httplib::Request& request, httplib::Response& response, ServiceContext& context);

/** The JSON text of a reply; text that is not UTF-8 is replaced, never a reason to fail the reply. */
std::string jsonText(const nlohmann::json& value);

/** The number a path pattern captured as digits (at most nine, so it always fits). */
int capturedId(const httplib::Request& request, size_t index = 1);

} // namespace sim
} // namespace norvo
