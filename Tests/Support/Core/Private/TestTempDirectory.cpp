#include "TestTempDirectory.h"
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

FTestTempDirectory::FTestTempDirectory()
{
	std::string Template = (std::filesystem::temp_directory_path() / "NorvoTest-XXXXXX").string();
	if (!mkdtemp(Template.data()))
	{
		throw std::runtime_error("mkdtemp failed");
	}
	Root = Template;
}

FTestTempDirectory::~FTestTempDirectory()
{
	std::error_code Ignored;
	std::filesystem::remove_all(Root, Ignored);
}
