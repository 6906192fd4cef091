#pragma once

#include "NorvoRenderManagerService/ServiceTypes.h"

#include <mutex>
#include <string>
#include <vector>

namespace norvo
{
namespace sim
{

/**
 * What the render manager keeps: projects, recordings and jobs, each numbered from 1 in the order made. Thread-safe;
 * every reader gets copies.
 */
class RenderStore
{
public:
	/** The project's id; a name known already keeps its id. */
	int addProject(const std::string& name);
	bool findProject(const std::string& name, ProjectRecord& out) const;

	RecordingRecord openRecording();

	enum class StopOutcome
	{
		Stopped,
		AlreadyStopped,
		Unknown,
	};
	/** Stops an open recording, keeping what the stop said; a repeated stop is counted and changes nothing. */
	StopOutcome stopRecording(int id, const std::string& name, const std::string& pluginVersion, RecordingRecord& out);
	std::vector<RecordingRecord> recordings() const;

	/** Numbers the job, dates it when it has no date, and keeps it; returns its id. */
	int addJob(JobRecord job);
	/** Every job, the newest first. */
	std::vector<JobRecord> jobsNewestFirst() const;

private:
	mutable std::mutex m_mutex;
	std::vector<ProjectRecord> m_projects;
	std::vector<RecordingRecord> m_recordings;
	std::vector<JobRecord> m_jobs;
};

} // namespace sim
} // namespace norvo
