#include "RenderStore.h"

#include <time.h>

namespace norvo
{
namespace sim
{

namespace
{
std::string utcNow()
{
	const time_t now = time(nullptr);
	tm parts{};
	gmtime_r(&now, &parts);
	char text[32];
	strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &parts);
	return text;
}
}

int RenderStore::addProject(const std::string& name)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	for (const ProjectRecord& project : m_projects)
	{
		if (project.name == name)
		{
			return project.id;
		}
	}
	ProjectRecord project;
	project.id = static_cast<int>(m_projects.size()) + 1;
	project.name = name;
	m_projects.push_back(project);
	return project.id;
}

bool RenderStore::findProject(const std::string& name, ProjectRecord& out) const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	for (const ProjectRecord& project : m_projects)
	{
		if (project.name == name)
		{
			out = project;
			return true;
		}
	}
	return false;
}

RecordingRecord RenderStore::openRecording()
{
	std::lock_guard<std::mutex> lock(m_mutex);
	RecordingRecord recording;
	recording.id = static_cast<int>(m_recordings.size()) + 1;
	m_recordings.push_back(recording);
	return recording;
}

RenderStore::StopOutcome RenderStore::stopRecording(int id, const std::string& name, const std::string& pluginVersion, RecordingRecord& out)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	if (id < 1 || id > static_cast<int>(m_recordings.size()))
	{
		return StopOutcome::Unknown;
	}
	RecordingRecord& recording = m_recordings[static_cast<size_t>(id - 1)];
	++recording.stopRequests;
	StopOutcome outcome = StopOutcome::AlreadyStopped;
	if (!recording.stopped)
	{
		recording.stopped = true;
		recording.name = name;
		recording.pluginVersion = pluginVersion;
		outcome = StopOutcome::Stopped;
	}
	out = recording;
	return outcome;
}

std::vector<RecordingRecord> RenderStore::recordings() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_recordings;
}

int RenderStore::addJob(JobRecord job)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	job.id = static_cast<int>(m_jobs.size()) + 1;
	if (job.receiveDate.empty())
	{
		job.receiveDate = utcNow();
	}
	m_jobs.push_back(job);
	return job.id;
}

std::vector<JobRecord> RenderStore::jobsNewestFirst() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return std::vector<JobRecord>(m_jobs.rbegin(), m_jobs.rend());
}

} // namespace sim
} // namespace norvo
