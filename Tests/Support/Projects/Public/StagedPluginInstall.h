#pragma once

#include <filesystem>
#include <string>
#include <system_error>

/**
 * Installs the plugin the build staged in the project at Project, as its project plugin (Plugins/NorvoTessaly/), in
 * place of whatever the project held there, as Build/Setup.sh installs it in the example: its libraries (Binaries/,
 * ThirdParty/) are links to the staged files, so that a process that already holds a staged library loads the very
 * same file from the project (a test that puts another file in a library's place removes the link first: writing
 * through it would change the staged library); everything else is a copy of the project's own, so that what the plugin
 * writes into its folder at run time stays with the project. False, with OutError, when the install failed.
 */
bool InstallStagedPlugin(const std::string& Project, std::string& OutError);

/** The folder the build stages the plugin in. */
std::string GetStagedPluginDir();

/**
 * Whether Relative, a path inside a plugin's folder, is a shared library in its library folders (Binaries/,
 * ThirdParty/): files the engine loads and nothing writes at run time, which an install or a copy of a project links
 * rather than copies.
 */
bool IsPluginLibraryPath(const std::filesystem::path& Relative);

/**
 * Makes Link another name of the file at Library: a hard link where the file system allows it, else a symbolic link to
 * its absolute path. Either opens as that very file, so the dynamic loader takes it for the one it may already hold.
 */
void LinkPluginLibrary(const std::filesystem::path& Library, const std::filesystem::path& Link, std::error_code& Error);
