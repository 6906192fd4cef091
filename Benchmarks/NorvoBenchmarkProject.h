#pragma once

// The project the benchmarks run on: a copy of the example Stage project on an empty level, with the multi-engine
// server kept off the network.

#include <filesystem>
#include <fstream>

namespace NorvoBenchmark
{
	inline void WriteEmptyStageProject(const std::filesystem::path& Project)
	{
		std::filesystem::copy(NORVO_STAGE_PROJECT_DIR, Project, std::filesystem::copy_options::recursive);
		std::filesystem::remove_all(Project / "Saved");
		std::ofstream(Project / "Config" / "DefaultGame.ini", std::ios::app) << "\n[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\nbDisableMultiEngine=True\n";
		std::ofstream(Project / "Content" / "Maps" / "Stage.umap", std::ios::trunc)
			<< "Begin Package Version=1\n\tBegin Object Class=/Script/Engine.World Name=Stage\n\t\tBegin Object Class=/Script/Engine.Level Name=PersistentLevel\n"
			<< "\t\t\tBegin Object Class=/Script/Engine.WorldSettings Name=WorldSettings\n\t\t\tEnd Object\n\t\tEnd Object\n\tEnd Object\nEnd Package\n";
	}
}
