#pragma once

#include "NorvoRenderManagerService/ServiceTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace norvo
{
namespace sim
{

/**
 * The render manager of our own, for tests and for running a stage without the studio's service: an HTTP service on
 * a loopback address that issues and checks tokens and can be told to fail, stall or answer garbage per endpoint.
 *
 * Endpoints (names in brackets are what faults and request counts are keyed by):
 *   [login]        POST /auth/v1/token           {"username", "password"}   -> 200 token pair, 400, 401
 *   [refresh]      POST /auth/v1/token/refresh   {"refresh_token"}          -> 200 new pair (the old refresh token
 *                                                                              is used up), 400, 401
 *   [verify]       GET  /auth/v1/verify          bearer access token        -> 200 {"active": true}, 401
 *   [convert]      POST /auth/v1/convert         bearer service token or login access token -> 200 render-manager
 *                                                                              pair, 401
 *   [convert_lens] POST /auth/v1/convert/lens    bearer service token, login or render-manager access token
 *                                                                           -> 200 lens pair, 401
 * A token pair is {"access_token", "refresh_token", "token_type": "Bearer", "expires_in"}; a refusal
 * {"detail": "<why>"}.
 * The REST interface under /api/public/v1 takes a render-manager access token (a converted one) as bearer token and
 * answers 401 without one:
 *   [project]          GET   .../project_api/<name>/     -> 200 {"id", "name"}, 404 for an unknown name
 *   [create_recording] POST  .../recordings/             -> 201 {"id", "status": "recording", ...}
 *   [stop_recording]   PATCH .../recordings/<id>/stop/   {"name", "plugin_version"} -> 200 {"id", "status": "stopped",
 *                                                           "name", "plugin_version"}, 400, 404, 409 when stopped already
 *   [jobs]             GET   .../jobs.json               -> 200 [job, ...], the newest first; a job has "id", "name",
 *                                                           "project", "camera", "progress", "frames", "time_elapsed",
 *                                                           "time_remaining", "recv_date", "status", "user",
 *                                                           "preview", "renderer_ip", "renderer_name", "recording"
 *   [create_job]       POST  .../jobs/                   {"project", "camera", "progress", "frames", "name",
 *                                                           "time_elapsed", "time_remaining", "recording",
 *                                                           "unreal_version"} -> 201 the job (with "id", "camera"),
 *                                                           400 for a malformed body or an unknown project or recording
 *   [upload_tracking]  POST  .../jobs/<id>/upload_tracking/ {"main", "sub", "anim", "queue", "meta" (files
 *                                                           {"name", "data": base64}), "camera_metadata"}
 *                                                           -> 200 {"id", "files"}, 400, 404 for an unknown job
 *   [upload_preview]   PATCH .../upload_preview_api/<id>/preview_<id>.png/  the image as the body
 *                                                           -> 200 {"id", "bytes"}, 400, 404; the job's "preview"
 *                                                           then names it
 * Only the two upload endpoints take bodies over 64 KiB (up to 256 MiB); others answer 413.
 * Control (unless switched off; never subject to faults):
 *   POST   /control/faults              body: a fault text (see parseFaultText) -> 204, 400
 *   DELETE /control/faults              clears every fault                      -> 204
 *   POST   /control/release             answers every stalled request           -> 204
 *   GET    /control/requests/<name>     {"count": <requests the endpoint received>}
 *   GET    /control/uploads             [{"job", "main", "sub", "anim", "queue", "meta" (file names),
 *                                         "camera_metadata", "preview_bytes"}, ...] per job with an upload
 *
 * All members are thread-safe.
 */
class RenderManagerService
{
public:
	explicit RenderManagerService(ServiceOptions options = ServiceOptions());
	~RenderManagerService();
	RenderManagerService(const RenderManagerService&) = delete;
	RenderManagerService& operator=(const RenderManagerService&) = delete;

	/** Listens on the options' address and port; false with the reason in `error` when that fails. */
	bool start(std::string* error = nullptr);
	/** Releases stalled requests, closes the listener and waits until every request has been answered. */
	void stop();
	bool isRunning() const;
	/** The port listened on (the chosen one when the options said 0); 0 before start. */
	int port() const;
	/** "http://<address>:<port>", the base of every endpoint. */
	std::string url() const;

	void addUser(const std::string& name, const std::string& password);
	void addServiceToken(const std::string& token);

	void setFault(const std::string& endpoint, const EndpointFault& fault);
	void clearFaults();
	/** Answers every request stalled so far; requests arriving later stall again while their fault says so. */
	void releaseStalled();
	/** Requests held by a stall right now. */
	int stalledCount() const;
	bool waitForStalled(int count, int timeoutMs) const;

	/** Requests an endpoint received so far (also those still stalled or answered with a fault). */
	int requestCount(const std::string& endpoint) const;
	bool waitForRequests(const std::string& endpoint, int count, int timeoutMs) const;

	/** Makes a project known under its name (the engine's project name); returns its id, the old one if known. */
	int addProject(const std::string& name);
	/** Every recording opened so far, in the order opened. */
	std::vector<RecordingRecord> recordings() const;
	/** Adds a job as a render node would have it (its id is chosen here and returned). */
	int addJob(const JobRecord& job);
	/** Every job, the newest first, as the job list gives them. */
	std::vector<JobRecord> jobs() const;
	/** The tracking uploads kept so far, one per job (the last one), in the order first received. */
	std::vector<TrackingUploadRecord> trackingUploads() const;
	/** The preview images kept so far, one per job (the last one). */
	std::vector<PreviewRecord> previews() const;

	/**
	 * "login", "render_manager" or "lens" for an access token this service issued and that is still good; empty
	 * otherwise. The render manager's own endpoints accept "render_manager" tokens.
	 */
	std::string accessTokenFamily(const std::string& token) const;

private:
	struct Impl;
	std::unique_ptr<Impl> m_impl;
};

} // namespace sim
} // namespace norvo
