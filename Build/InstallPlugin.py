#!/usr/bin/env python3
"""Installs the plugin a build staged in a project, as its project plugin (<project>/Plugins/NorvoTessaly/), as a user
installs or updates it. Build/Setup.sh's norvo_install_plugin runs it after every build.

    InstallPlugin.py <staged plugin folder> <project folder>

The folder ends as staged whatever the files' times say: a project copied, synchronized or restored from an older build
holds files newer by time than today's staged ones, and an update over it is the ordinary case.

- The libraries (the modules' in Binaries/, the maker's in ThirdParty/) are hard links to the staged files (symbolic
  links where no hard link can be made): a process that holds a staged library then loads the very same file from the
  project.
- Every other file is a copy, compared by content and written only where it differs, so an install after a build reads
  the files once and writes only what the build changed. A file written takes the time of the install, so that what
  compares times downstream (the engine's build tool, with the project's object files) sees it changed.
- What the stage no longer holds goes from the folders the build makes: the descriptors at the top, Source/, Binaries/,
  ThirdParty/, Resources/, Config/; and Intermediate/, which the stage never holds, goes whole: an engine's build of the
  older plugin in the project left its object files there, which could pass for up to date beside the new sources. In
  Content/ only the staged files are written: the user's own assets and what the
  plugin writes there at run time (the render job's metadata.json) stay, but a file the stage ships is put back as
  shipped.
- A link in the plugin's folder is never written through: one in a staged folder's or a copied file's place is
  replaced, so the install writes nothing outside the project, least of all into the staged tree.
"""

import os
import shutil
import stat
import sys

PLUGIN_NAME = "NorvoTessaly"
BUILD_FOLDERS = ("Source", "Binaries", "Intermediate", "ThirdParty", "Resources", "Config")
LIBRARY_FOLDERS = ("Binaries", "ThirdParty")
CHUNK_SIZE = 1 << 16


class InstallError(Exception):
    pass


def is_library(relative):
    """Whether a path inside the plugin is a shared library of its library folders, which the install links."""
    parts = relative.split(os.sep)
    name = parts[-1]
    return parts[0] in LIBRARY_FOLDERS and (name.endswith(".so") or ".so." in name)


def lstat_or_none(path):
    try:
        return os.lstat(path)
    except FileNotFoundError:
        return None


def is_same_file(first, second):
    """Whether both names open the same file (a hard link, or a symbolic link to it)."""
    try:
        return os.path.samefile(first, second)
    except OSError:
        return False


def has_same_content(first, second, first_size):
    with open(first, "rb") as first_file, open(second, "rb") as second_file:
        if os.fstat(second_file.fileno()).st_size != first_size:
            return False
        while True:
            first_chunk = first_file.read(CHUNK_SIZE)
            if first_chunk != second_file.read(CHUNK_SIZE):
                return False
            if not first_chunk:
                return True


def remove(path, info):
    if stat.S_ISDIR(info.st_mode):
        shutil.rmtree(path)
    else:
        os.unlink(path)


def remove_unstaged(installed, staged):
    """Removes from installed what staged does not hold in the same form: a file the stage has not, a folder where the
    stage has none, a link but to the staged file itself (a library linked where no hard link could be made)."""
    info = os.lstat(installed)
    staged_info = lstat_or_none(staged)
    if stat.S_ISDIR(info.st_mode):
        if staged_info and stat.S_ISDIR(staged_info.st_mode):
            for name in os.listdir(installed):
                remove_unstaged(os.path.join(installed, name), os.path.join(staged, name))
            return
    elif staged_info and stat.S_ISREG(staged_info.st_mode):
        if stat.S_ISREG(info.st_mode) or (stat.S_ISLNK(info.st_mode) and is_same_file(installed, staged)):
            return
    remove(installed, info)


def remove_unstaged_from_build_folders(staged_plugin, installed_plugin):
    for name in os.listdir(installed_plugin):
        if name in BUILD_FOLDERS or name.endswith(".uplugin"):
            remove_unstaged(os.path.join(installed_plugin, name), os.path.join(staged_plugin, name))


def install_folder(target):
    """Makes target a folder of its own: a link in its place goes (never what it points at)."""
    info = lstat_or_none(target)
    if info and stat.S_ISLNK(info.st_mode):
        os.unlink(target)
        info = None
    if info is None:
        os.mkdir(target)
    elif not stat.S_ISDIR(info.st_mode):
        raise InstallError("%s is a file where the plugin has a folder: move it away and install again" % target)


def install_library(source, target):
    if is_same_file(source, target):
        return
    info = lstat_or_none(target)
    if info:
        remove(target, info)
    try:
        os.link(source, target)
    except OSError:
        os.symlink(os.path.abspath(source), target)


def install_copy(source, source_info, target):
    info = lstat_or_none(target)
    if info and stat.S_ISDIR(info.st_mode):
        raise InstallError("%s is a folder where the plugin has a file: move it away and install again" % target)
    if info and stat.S_ISREG(info.st_mode) and not is_same_file(source, target):
        if has_same_content(source, target, source_info.st_size):
            return
    if info:
        # A link, or another name of the staged file, would be written through: it goes first.
        os.unlink(target)
    shutil.copy(source, target)


def install(staged_plugin, project):
    if not os.path.isfile(os.path.join(staged_plugin, PLUGIN_NAME + ".uplugin")):
        raise InstallError("The plugin has not been staged in %s." % staged_plugin)
    plugins = os.path.join(project, "Plugins")
    installed_plugin = os.path.join(plugins, PLUGIN_NAME)
    os.makedirs(plugins, exist_ok=True)
    install_folder(installed_plugin)
    remove_unstaged_from_build_folders(staged_plugin, installed_plugin)
    # Top down: each folder is the plugin's own before anything is written into it. A staged folder that cannot be
    # listed stops the install rather than leave its files out.
    def stop(error):
        raise error

    for folder, folders, files in os.walk(staged_plugin, onerror=stop):
        relative_folder = os.path.relpath(folder, staged_plugin)
        target_folder = os.path.normpath(os.path.join(installed_plugin, relative_folder))
        for name in folders:
            if os.path.islink(os.path.join(folder, name)):
                raise InstallError("%s is a link: the staged plugin holds files and folders only" % os.path.join(folder, name))
            install_folder(os.path.join(target_folder, name))
        for name in files:
            source = os.path.join(folder, name)
            source_info = os.lstat(source)
            if not stat.S_ISREG(source_info.st_mode):
                raise InstallError("%s is not a file: the staged plugin holds files and folders only" % source)
            relative = os.path.normpath(os.path.join(relative_folder, name))
            target = os.path.join(target_folder, name)
            if is_library(relative):
                install_library(source, target)
            else:
                install_copy(source, source_info, target)


def main(arguments):
    if len(arguments) != 2:
        print("Usage: InstallPlugin.py <staged plugin folder> <project folder>", file=sys.stderr)
        return 2
    try:
        install(arguments[0], arguments[1])
    except InstallError as error:
        print(error, file=sys.stderr)
        return 1
    except OSError as error:
        print("Could not install the plugin staged in %s in %s: %s" % (arguments[0], arguments[1], error), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
