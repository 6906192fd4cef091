/*
 * Implements the shared fuzz helpers: two byte-to-text conversions, Fail and a temporary folder
 * for the process. Fail prints the message as UTF-8 and flushes standard error before abort,
 * because abort does not flush stdio buffers and the message could be lost. TempDirectory makes
 * the folder with mkdtemp on its first call and removes it with all its contents when static
 * objects are destroyed at normal exit.
 */
#include "FuzzSupport.h"
#include "Misc/FileHelper.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace NorvoFuzz
{
	FString FileText(const uint8_t* Data, size_t Size)
	{
		FString Text;
		FFileHelper::BufferToString(Text, Data, (int32)Size);
		return Text;
	}

	FString Utf8Text(const uint8_t* Data, size_t Size)
	{
		const FUTF8ToTCHAR Converted((const ANSICHAR*)Data, (int32)Size);
		return FString(Converted.Length(), Converted.Get());
	}

	std::string Narrow(const FString& Text)
	{
		return std::string(TCHAR_TO_UTF8(*Text));
	}

	void Fail(const FString& Message)
	{
		std::fprintf(stderr, "Fuzz property failed: %s\n", Narrow(Message).c_str());
		std::fflush(stderr);
		std::abort();
	}

	namespace
	{
		struct FProcessTempDirectory
		{
			FString Path;
			std::string NarrowPath;

			FProcessTempDirectory()
			{
				std::error_code Error;
				std::string Template = (std::filesystem::temp_directory_path(Error) / "NorvoFuzz-XXXXXX").string();
				// If mkdtemp fails there is no folder to hand out or remove, so the process exits
				// instead of returning an empty path.
				if (Error || !mkdtemp(Template.data()))
				{
					std::fprintf(stderr, "Could not make a temporary folder under %s\n", Template.c_str());
					std::exit(1);
				}
				NarrowPath = Template;
				Path = UTF8_TO_TCHAR(Template.c_str());
			}

			~FProcessTempDirectory()
			{
				std::error_code Ignored;
				std::filesystem::remove_all(NarrowPath, Ignored);
			}
		};
	}

	const FString& TempDirectory()
	{
		// A function-local static, so the folder is made at most once, on first use.
		static FProcessTempDirectory Directory;
		return Directory.Path;
	}
}
