#pragma once

#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "TestTempDirectory.h"
#include <gtest/gtest.h>
#include <string>

/**
 * A project for one test: a copy of the example Stage project without its editor layout (the level editor opens only
 * its viewport), with an empty level unless the example's map is asked for, with extra DefaultGame.ini lines, and with
 * the staged NorvoTessaly plugin installed as its project plugin, whose ThirdParty folder the test may choose.
 */
class FNorvoTestProject
{
public:
	enum class EThirdParty
	{
		/** The staged plugin as it is, the maker's libraries with it. */
		Staged,
		/**
		 * The project's plugin lacks the runtime module's libraries (its ThirdParty/Norvo holds the authentication
		 * library alone). The process holds the staged ones, which the test links, so the module loads and finds none in
		 * its plugin's folder, as when the loader took them from elsewhere.
		 */
		Missing,
		/** The library file is there but is not a library. */
		NotALibrary,
		/** The maker's library of another version, lacking a function the plugin calls. */
		Incomplete,
		/** The maker's value-type library of another version, lacking a function the plugin calls. */
		IncompleteTracking,
	};

	/** The level the project opens. */
	enum class EMap
	{
		/** An empty level holding only its world settings. */
		Empty,
		/** The example's own map, with its stage. */
		Example,
	};

	explicit FNorvoTestProject(const std::string& ExtraGameIni = std::string(), EThirdParty ThirdParty = EThirdParty::Staged, EMap Map = EMap::Empty);

	/** The example's editor layout, with its panels and its Fill and Key output viewports; before the engine starts. */
	void UseExampleLayout() const;

	/** The example's LiveLink preset, whose UDP source listens for the example's Kynmar; before the engine starts. */
	void UseExampleLiveLinkPreset() const;

	FEngineTestOptions MakeOptions(bool bGame = false) const;
	std::string SourceDir() const { return Root / "Stage"; }

private:
	FTestTempDirectory Root;
};

/** Game-ini lines that keep the multi-engine server from binding ports while tests run side by side. */
extern const char* const GNorvoQuietMultiEngine;

/** A test run inside an editor engine started on a project of its own, with the multi-engine server kept quiet. */
class FNorvoEngineTest : public ::testing::Test
{
protected:
	FNorvoTestProject Project{GNorvoQuietMultiEngine};
	FScopedTestEngine Engine{Project.MakeOptions()};

	void SetUp() override
	{
		ASSERT_TRUE(Engine.IsRunning());
	}
};
