#pragma once

namespace norvo
{
namespace sim
{

class Router;

// One group of endpoints a file; RenderManagerService puts each group on the server.

/** login, refresh, verify, convert, convert_lens. */
void registerAuthEndpoints(Router& router);
/** /control: faults, release, request counts. */
void registerControlEndpoints(Router& router);

} // namespace sim
} // namespace norvo
