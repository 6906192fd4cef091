#pragma once

#include "TestHostProcess.h"
#include "TestProjectCopy.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// The example project started in real host processes, as ./run.sh and ./stage.sh start it, for the tests of its takes.
namespace NorvoExampleTest
{
	/** A copy of the example project as the repository holds it, at Folder/Stage; its .uproject. */
	inline std::string CopyExampleProject(const std::string& Folder)
	{
		const std::filesystem::path Project = std::filesystem::path(Folder) / "Stage";
		std::string CopyError;
		EXPECT_TRUE(::CopyExampleProject(Project.string(), CopyError)) << CopyError;
		return (Project / "Stage.uproject").string();
	}

	/** The file of the take a host's log says it saved (the path under Content), or empty. */
	inline std::string SavedTakeOf(const std::string& Output)
	{
		std::smatch Saved;
		return std::regex_search(Output, Saved, std::regex(R"(Take saved to (Takes/\S+\.uasset))")) ? Saved[1].str() : std::string();
	}

	/** Every take a host's log says it saved (their paths under Content), in order. */
	inline std::vector<std::string> SavedTakesOf(const std::string& Output)
	{
		std::vector<std::string> Takes;
		const std::regex Saved(R"(LogNorvoVirtualProduction: Take saved to (Takes/\S+\.uasset))");
		for (std::sregex_iterator Match(Output.begin(), Output.end(), Saved), End; Match != End; ++Match)
		{
			Takes.push_back((*Match)[1].str());
		}
		return Takes;
	}

	/** How many times Part stands in Text. */
	inline size_t CountOf(const std::string& Text, const std::string& Part)
	{
		size_t Count = 0;
		for (size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + Part.size()))
		{
			++Count;
		}
		return Count;
	}

	/** The simulated devices the example's Config/Simulators.ini names: its Kynmar and its capture cards. */
	struct FExampleDevices
	{
		std::string KynmarHardwareId;
		std::string KynmarFramesPort;
		std::string Cards;
		/** The simulator's options that follow the port on the Kynmar's line. */
		std::vector<std::string> KynmarOptions;
	};

	inline bool ReadExampleDevices(const std::string& ProjectFile, FExampleDevices& OutDevices)
	{
		const std::string Text = FTestHostProcess::ReadFile((std::filesystem::path(ProjectFile).parent_path() / "Config" / "Simulators.ini").string());
		std::smatch Kynmar;
		std::smatch Cards;
		if (!std::regex_search(Text, Kynmar, std::regex(R"(\+Kynmar=\S+ (\S+) (\d+)([^\n]*))")) || !std::regex_search(Text, Cards, std::regex(R"(Description=(\S+))")))
		{
			return false;
		}
		OutDevices = {Kynmar[1].str(), Kynmar[2].str(), Cards[1].str(), {}};
		std::istringstream Options(Kynmar[3].str());
		for (std::string Option; Options >> Option;)
		{
			OutDevices.KynmarOptions.push_back(Option);
		}
		return true;
	}

	/**
	 * An engine of the example on its own loopback address with its own simulated Kynmar there (as ./stage.sh moves a
	 * follower's) and the simulated cards, started as ./run.sh and ./stage.sh start it: paced, so the Kynmar's frames
	 * (25 a second of real time) arrive while the engine runs its frames.
	 */
	struct FExampleEngine
	{
		std::string Address;
		std::unique_ptr<FTestHostProcess> Kynmar;
		std::unique_ptr<FTestHostProcess> Host;

		bool Mentions(const std::string& Line) const
		{
			return Host->Output().find(Line) != std::string::npos;
		}
	};

	/**
	 * Starts Engine's Kynmar and, once it listens, its host with Commands and any further host options; a failure says
	 * which did not start.
	 */
	inline ::testing::AssertionResult StartExampleEngine(FExampleEngine& Engine, const std::string& ProjectFile, const FExampleDevices& Devices, const std::string& Commands, const std::string& OutputPrefix,
		const std::vector<std::string>& MoreOptions = {})
	{
		std::vector<std::string> KynmarArguments {Engine.Address, Devices.KynmarHardwareId, Engine.Address + ":" + Devices.KynmarFramesPort};
		KynmarArguments.insert(KynmarArguments.end(), Devices.KynmarOptions.begin(), Devices.KynmarOptions.end());
		Engine.Kynmar = std::make_unique<FTestHostProcess>(KYNMAR_SIMULATOR_PATH, KynmarArguments, OutputPrefix + "-kynmar.txt");
		if (!FTestHostProcess::WaitFor([&]() { return Engine.Kynmar->Output().find("listening") != std::string::npos; }, 30.0))
		{
			return ::testing::AssertionFailure() << Engine.Kynmar->Output();
		}
		setenv("NORVO_KYNMAR_DISCOVERY_ADDRESSES", Engine.Address.c_str(), 1);
		std::vector<std::string> Arguments {ProjectFile, "-CaptureCards=" + Devices.Cards, "-multihome=" + Engine.Address, "-ExecCmds=" + Commands};
		Arguments.insert(Arguments.end(), MoreOptions.begin(), MoreOptions.end());
		Engine.Host = std::make_unique<FTestHostProcess>(EDITOR_HOST_PATH, Arguments, OutputPrefix + "-host.txt");
		unsetenv("NORVO_KYNMAR_DISCOVERY_ADDRESSES");
		return Engine.Host->IsRunning() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "the host did not start";
	}
}
