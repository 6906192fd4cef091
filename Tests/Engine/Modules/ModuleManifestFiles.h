#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// Module manifests (UE4Editor.modules) written into the tests' folders of module libraries, as the build writes them.

namespace ModuleManifestFiles
{
	using FEntries = std::vector<std::pair<std::string, std::string>>;

	/** The manifest's text: the build's id and each module's library file name. */
	inline std::string Text(const std::string& BuildId, const FEntries& Modules)
	{
		std::string Text = "{\n\t\"BuildId\": \"" + BuildId + "\",\n\t\"Modules\": {";
		for (size_t Index = 0; Index < Modules.size(); ++Index)
		{
			Text += (Index == 0 ? "\n" : ",\n") + std::string("\t\t\"") + Modules[Index].first + "\": \"" + Modules[Index].second + "\"";
		}
		return Text + "\n\t}\n}\n";
	}

	/** Writes Text as the manifest of Folder, making the folder. */
	inline void WriteText(const std::filesystem::path& Folder, const std::string& Contents)
	{
		std::filesystem::create_directories(Folder);
		std::ofstream(Folder / "UE4Editor.modules", std::ios::trunc) << Contents;
	}

	inline void Write(const std::filesystem::path& Folder, const std::string& BuildId, const FEntries& Modules)
	{
		WriteText(Folder, Text(BuildId, Modules));
	}

	/** Makes Link another name of the library at Library (a hard link, else a symbolic one). */
	inline void LinkLibrary(const std::filesystem::path& Library, const std::filesystem::path& Link)
	{
		std::filesystem::create_directories(Link.parent_path());
		std::error_code Error;
		std::filesystem::create_hard_link(Library, Link, Error);
		if (Error)
		{
			std::filesystem::create_symlink(Library, Link);
		}
	}
}
