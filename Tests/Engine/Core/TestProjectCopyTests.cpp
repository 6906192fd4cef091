#include "TestProjectCopy.h"
#include "TestTempDirectory.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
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
