#pragma once

#include <map>
#include <string>

/**
 * What a folder holds, below it and recursively: each entry's path relative to the folder, with what it is (a folder, a
 * file with its size and a hash of its bytes, or a link with its target, never followed). Two readings compare equal
 * when nothing in the folder was made, changed or removed in between.
 */
std::map<std::string, std::string> ReadFolderTree(const std::string& Folder);
