#include "TestProjectCopy.h"
#include "TestTempDirectory.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>

// A test's project holds what the repository holds of the example, never what earlier runs of it left there.

namespace
{
	namespace fs = std::filesystem;

	void Write(const fs::path& File, const std::string& Text)
	{
		fs::create_directories(File.parent_path());
		std::ofstream(File) << Text;
	}

	std::string Read(const fs::path& File)
	{
		std::stringstream Text;
		Text << std::ifstream(File).rdbuf();
		return Text.str();
	}

	std::set<std::string> FilesUnder(const fs::path& Folder)
	{
		std::set<std::string> Files;
		for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Folder))
		{
			if (!Entry.is_directory() || Entry.is_symlink())
			{
				Files.insert(Entry.path().lexically_relative(Folder).generic_string());
			}
		}
		return Files;
	}
}

TEST(TestProjectCopy, LeavesOutWhatTheRepositorysRulesIgnoreAtAnyLevel)
{
	FTestTempDirectory Temp;
	const fs::path Repository = fs::path(Temp.Path()) / "repository";
	const fs::path Project = Repository / "Examples" / "Stage";
	Write(Repository / ".gitignore", "# what runs make\nSaved/\n*.pyc\n/Examples/Stage/Content/Takes/\n/build/\n");
	Write(Repository / "Examples" / ".gitignore", "*.tmp\n");
	Write(Project / ".gitignore", "/Content/Norvo/\n");
	const char* const Kept[] = {"Stage.uproject", "Config/DefaultGame.ini", "Content/Maps/Stage.umap", "Content/Sub/Takes/Kept.uasset",
		"Plugins/Own/Content/Norvo/Kept.uasset"};
	const char* const Ignored[] = {"Saved/Logs/Stage.log", "Content/Sub/Saved/Left.txt", "Content/Takes/2024-01-01/Take.uasset", "Content/Norvo/Media/Fill.uasset",
		"Content/Script.pyc", "Config/DefaultGame.ini.0000000100000001.tmp", ".git/HEAD"};
	for (const char* File : Kept)
	{
		Write(Project / File, File);
	}
	for (const char* File : Ignored)
	{
		Write(Project / File, File);
	}
	fs::create_directory_symlink("Maps", Project / "Content" / "Linked");

	const fs::path Copy = fs::path(Temp.Path()) / "copy";
	std::string Error;
	ASSERT_TRUE(CopyProjectAsCommitted(Project.string(), Copy.string(), Repository.string(), Error)) << Error;
	std::set<std::string> Expected(std::begin(Kept), std::end(Kept));
	Expected.insert({".gitignore", "Content/Linked"});
	EXPECT_EQ(FilesUnder(Copy), Expected);
	EXPECT_TRUE(fs::is_symlink(Copy / "Content" / "Linked")) << "a link stays a link";
	std::ifstream Stream(Copy / "Config" / "DefaultGame.ini");
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>()), "Config/DefaultGame.ini");

	// A rule this reader does not understand is said, never silently copied past.
	Write(Project / ".gitignore", "!Content/Takes/Keep.uasset\n");
	EXPECT_FALSE(CopyProjectAsCommitted(Project.string(), (fs::path(Temp.Path()) / "refused").string(), Repository.string(), Error));
	EXPECT_NE(Error.find("negated rule"), std::string::npos) << Error;
}

// A test process links the staged plugin libraries that a project's installed plugin links to: a copy of that project
// must hand the dynamic loader those very files, or it loads each library a second time. Its other files are copies.
TEST(TestProjectCopy, LinksThePluginsLibrariesToTheOriginalsFiles)
{
	FTestTempDirectory Temp;
	const fs::path Repository = fs::path(Temp.Path()) / "repository";
	const fs::path Project = Repository / "Stage";
	const fs::path Plugin = Project / "Plugins" / "Own";
	const fs::path Staged = fs::path(Temp.Path()) / "staged" / "UE4Editor-Own.so";
	Write(Staged, "module");
	fs::create_directories(Plugin / "Binaries" / "Linux");
	fs::create_hard_link(Staged, Plugin / "Binaries" / "Linux" / "UE4Editor-Own.so");
	Write(Plugin / "ThirdParty" / "Maker" / "libMaker.so", "the test's own library");
	Write(Plugin / "ThirdParty" / "Maker" / "Include" / "Maker.h", "header");
	Write(Plugin / "Binaries" / "Linux" / "UE4Editor.modules", "manifest");
	Write(Plugin / "Content" / "Own.uasset", "asset");
	Write(Project / "Binaries" / "Linux" / "Notes.txt", "the project's own binaries folder is no plugin's");

	const fs::path Copy = fs::path(Temp.Path()) / "copy";
	std::string Error;
	ASSERT_TRUE(CopyProjectAsCommitted(Project.string(), Copy.string(), Repository.string(), Error)) << Error;
	const fs::path CopiedPlugin = Copy / "Plugins" / "Own";
	EXPECT_TRUE(fs::equivalent(CopiedPlugin / "Binaries" / "Linux" / "UE4Editor-Own.so", Staged));
	EXPECT_TRUE(fs::equivalent(CopiedPlugin / "ThirdParty" / "Maker" / "libMaker.so", Plugin / "ThirdParty" / "Maker" / "libMaker.so"));
	EXPECT_FALSE(fs::equivalent(CopiedPlugin / "Content" / "Own.uasset", Plugin / "Content" / "Own.uasset"));
	// Beside the libraries, what is no library is a copy: the maker's headers, the modules' manifest.
	for (const char* File : {"ThirdParty/Maker/Include/Maker.h", "Binaries/Linux/UE4Editor.modules"})
	{
		EXPECT_FALSE(fs::equivalent(CopiedPlugin / File, Plugin / File)) << File;
		EXPECT_EQ(Read(CopiedPlugin / File), Read(Plugin / File)) << File;
	}
	EXPECT_EQ(Read(CopiedPlugin / "Content" / "Own.uasset"), "asset");
	EXPECT_FALSE(fs::equivalent(Copy / "Binaries" / "Linux" / "Notes.txt", Project / "Binaries" / "Linux" / "Notes.txt"));
}

// A ./run.sh beside the tests receives its Kynmar's frames on the example's port on every interface: a copy's Kynmars
// send to a port of the tests' own, the same in its LiveLink preset and its simulators.
TEST(TestProjectCopy, GivesTheKynmarsOfACopyATrackingPortOfItsOwn)
{
	FTestTempDirectory Temp;
	const fs::path Repository = fs::path(Temp.Path()) / "repository";
	const fs::path Project = Repository / "Stage";
	const std::string Preset = "Begin Package Version=1\n\tBegin Object Class=/Script/NorvoTracking.NorvoUDPSubjectSettings Name=Kynmar1Settings\n"
		"\t\tHardwareId=\"KYN-0001\"\n\t\tPort=6301\n\tEnd Object\nEnd Package\n";
	const std::string Simulators = "[Kynmars]\n+Kynmar=127.0.0.1 KYN-0001 6301\n";
	Write(Project / "Content" / "LiveLink" / "Norvo.uasset", Preset);
	Write(Project / "Config" / "Simulators.ini", Simulators);

	const fs::path Copy = fs::path(Temp.Path()) / "copy";
	std::string Error;
	ASSERT_TRUE(CopyProjectAsCommitted(Project.string(), Copy.string(), Repository.string(), Error)) << Error;
	std::smatch Subject;
	std::smatch Kynmar;
	const std::string CopiedPreset = Read(Copy / "Content" / "LiveLink" / "Norvo.uasset");
	const std::string CopiedSimulators = Read(Copy / "Config" / "Simulators.ini");
	ASSERT_TRUE(std::regex_search(CopiedPreset, Subject, std::regex(R"(\n\t\tPort=(\d+)\n)"))) << CopiedPreset;
	ASSERT_TRUE(std::regex_search(CopiedSimulators, Kynmar, std::regex(R"(\+Kynmar=127\.0\.0\.1 KYN-0001 (\d+)\n)"))) << CopiedSimulators;
	EXPECT_EQ(Subject[1].str(), Kynmar[1].str());
	EXPECT_NE(Subject[1].str(), "6301");
	EXPECT_EQ(Read(Project / "Content" / "LiveLink" / "Norvo.uasset"), Preset) << "the original is as it was";
	EXPECT_EQ(Read(Project / "Config" / "Simulators.ini"), Simulators);
}
