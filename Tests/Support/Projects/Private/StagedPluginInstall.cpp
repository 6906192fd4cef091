#include "StagedPluginInstall.h"

#include <filesystem>

namespace
{
	namespace fs = std::filesystem;
}

bool IsPluginLibraryPath(const fs::path& Relative)
{
	if (Relative.empty())
	{
		return false;
	}
	const std::string First = Relative.begin()->string();
	const std::string Name = Relative.filename().string();
	const bool bIsSharedLibrary = Relative.extension() == ".so" || Name.find(".so.") != std::string::npos;
	return (First == "Binaries" || First == "ThirdParty") && bIsSharedLibrary;
}

void LinkPluginLibrary(const fs::path& Library, const fs::path& Link, std::error_code& Error)
{
	fs::create_hard_link(Library, Link, Error);
	if (Error)
	{
		Error.clear();
		fs::create_symlink(fs::absolute(Library), Link, Error);
	}
}

std::string GetStagedPluginDir()
{
	return NORVO_STAGED_PLUGIN_DIR;
}

bool InstallStagedPlugin(const std::string& Project, std::string& OutError)
{
	const fs::path Staged(NORVO_STAGED_PLUGIN_DIR);
	const fs::path Installed = fs::path(Project) / "Plugins" / "NorvoTessaly";
	if (!fs::is_regular_file(Staged / "NorvoTessaly.uplugin"))
	{
		OutError = "the plugin has not been staged in " + Staged.string();
		return false;
	}
	// Whatever the project held there goes whole, so the copy is the staged plugin whatever the files' times, and a
	// file of another plugin left behind would make it another: a removal that fails stops the install.
	std::error_code Error;
	fs::remove_all(Installed, Error);
	if (Error)
	{
		OutError = "could not remove the plugin the project held in " + Installed.string() + ": " + Error.message();
		return false;
	}
	fs::create_directories(Installed, Error);
	for (fs::recursive_directory_iterator Entry(Staged, Error), End; !Error && Entry != End; Entry.increment(Error))
	{
		const fs::path Relative = Entry->path().lexically_relative(Staged);
		const fs::path Target = Installed / Relative;
		if (Entry->is_directory())
		{
			fs::create_directories(Target, Error);
		}
		else if (IsPluginLibraryPath(Relative))
		{
			LinkPluginLibrary(Entry->path(), Target, Error);
		}
		else
		{
			fs::copy_file(Entry->path(), Target, fs::copy_options::overwrite_existing, Error);
		}
		if (Error)
		{
			OutError = "could not install " + Entry->path().string() + " as " + Target.string() + ": " + Error.message();
			return false;
		}
	}
	if (Error)
	{
		OutError = "could not install the plugin staged in " + Staged.string() + ": " + Error.message();
		return false;
	}
	return true;
}
