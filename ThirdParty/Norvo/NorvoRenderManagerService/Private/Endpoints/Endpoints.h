#pragma once

namespace norvo
{
namespace sim
{

class Router;

// One group of endpoints a file; RenderManagerService puts each group on the server.

/** login, refresh, verify, convert, convert_lens. */
void registerAuthEndpoints(Router& router);
/** The render manager's REST interface under /api/public/v1, one group a file: */
/** project. */
void registerProjectEndpoints(Router& router);
/** create_recording, stop_recording. */
void registerRecordingEndpoints(Router& router);
/** jobs (the job list). */
void registerJobEndpoints(Router& router);
/** /control: faults, release, request counts. */
void registerControlEndpoints(Router& router);

} // namespace sim
} // namespace norvo
