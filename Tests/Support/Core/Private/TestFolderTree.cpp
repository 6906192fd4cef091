#include "TestFolderTree.h"
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

std::map<std::string, std::string> ReadFolderTree(const std::string& Folder)
{
	namespace fs = std::filesystem;
	std::map<std::string, std::string> Tree;
	std::error_code Error;
	for (fs::recursive_directory_iterator It(Folder, Error), End; !Error && It != End; It.increment(Error))
	{
		const fs::path& Entry = It->path();
		const std::string Relative = Entry.lexically_relative(Folder).string();
		if (It->is_symlink(Error))
		{
			Tree[Relative] = "link to " + fs::read_symlink(Entry, Error).string();
		}
		else if (It->is_directory(Error))
		{
			Tree[Relative] = "folder";
		}
		else
		{
			std::ifstream Stream(Entry, std::ios::binary);
			const std::string Bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
			Tree[Relative] = "file of " + std::to_string(Bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>()(Bytes));
		}
	}
	return Tree;
}
