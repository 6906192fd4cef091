// The replay driver of the plain build: each input file named on the command line, or found in a folder named there,
// goes once through the target's LLVMFuzzerTestOneInput, as libFuzzer runs a corpus. A property that fails aborts the
// process and fails the test, so every input ever kept (the seeds, the mended findings and the open ones) is replayed
// in every test run without the fuzzing build.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace
{
	/** The input files an argument names: the file itself, or a folder's files in name order (not its subfolders). */
	bool CollectInputs(const std::filesystem::path& Argument, std::vector<std::filesystem::path>& OutInputs)
	{
		std::error_code Error;
		if (std::filesystem::is_regular_file(Argument, Error))
		{
			OutInputs.push_back(Argument);
			return true;
		}
		if (!std::filesystem::is_directory(Argument, Error))
		{
			std::fprintf(stderr, "No input file or folder %s\n", Argument.string().c_str());
			return false;
		}
		std::vector<std::filesystem::path> Files;
		for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Argument, Error))
		{
			if (Entry.is_regular_file(Error))
			{
				Files.push_back(Entry.path());
			}
		}
		if (Error)
		{
			std::fprintf(stderr, "Cannot list %s: %s\n", Argument.string().c_str(), Error.message().c_str());
			return false;
		}
		std::sort(Files.begin(), Files.end());
		OutInputs.insert(OutInputs.end(), Files.begin(), Files.end());
		return true;
	}

	bool ReadInput(const std::filesystem::path& File, std::vector<uint8_t>& OutBytes)
	{
		std::ifstream Stream(File, std::ios::binary);
		if (!Stream)
		{
			return false;
		}
		OutBytes.assign(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
		return !Stream.bad();
	}
}

int main(int ArgC, char** ArgV)
{
	if (ArgC < 2)
	{
		std::fprintf(stderr, "usage: %s <input file or folder>...\n", ArgV[0]);
		return 2;
	}
	std::vector<std::filesystem::path> Inputs;
	for (int Index = 1; Index < ArgC; ++Index)
	{
		if (!CollectInputs(ArgV[Index], Inputs))
		{
			return 2;
		}
	}
	std::vector<uint8_t> Bytes;
	for (const std::filesystem::path& Input : Inputs)
	{
		if (!ReadInput(Input, Bytes))
		{
			std::fprintf(stderr, "Cannot read %s\n", Input.string().c_str());
			return 2;
		}
		// Named before it runs: when it aborts, the last line says which input did it.
		std::fprintf(stderr, "Replaying %s (%zu bytes)\n", Input.string().c_str(), Bytes.size());
		// An empty vector's data may be null; libFuzzer never hands the target a null pointer.
		static const uint8_t Empty = 0;
		LLVMFuzzerTestOneInput(Bytes.empty() ? &Empty : Bytes.data(), Bytes.size());
	}
	std::printf("Replayed %zu inputs.\n", Inputs.size());
	return 0;
}
