#pragma once

#include <string>
#include <vector>

namespace ElfDependencies
{
	/**
	 * The names of the shared libraries an ELF file says it needs (its DT_NEEDED entries), in file order.
	 * False, with nothing added, when the file cannot be read or is not a 64-bit ELF object.
	 */
	bool ReadNeededLibraries(const std::string& Path, std::vector<std::string>& OutNeeded);
}
