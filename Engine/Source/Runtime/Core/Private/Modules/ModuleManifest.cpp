#include "Modules/ModuleManifest.h"
#include "Containers/StringConv.h"
#include "Misc/App.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include <nlohmann/json.hpp>
#include <string>

namespace
{
	/** How deep the reader follows fields it does not use; a manifest itself nests two levels. */
	constexpr int32 MaxSkippedDepth = 64;

	/**
	 * Takes the two fields of a manifest straight from the parser's events, with no document built: a file of any
	 * shape costs no more than its size. Any other field is passed over; a field of the manifest of the wrong kind
	 * stops the reading.
	 */
	class FManifestReader : public nlohmann::json_sax<nlohmann::json>
	{
	public:
		FModuleManifest Manifest;
		bool bHasBuildId = false;
		bool bHasModules = false;

		bool null() override { return OtherValue(); }
		bool boolean(bool) override { return OtherValue(); }
		bool number_integer(number_integer_t) override { return OtherValue(); }
		bool number_unsigned(number_unsigned_t) override { return OtherValue(); }
		bool number_float(number_float_t, const string_t&) override { return OtherValue(); }
		bool binary(binary_t&) override { return false; }

		bool string(string_t& Text) override
		{
			if (bInModules && Depth == 2)
			{
				Manifest.ModuleNameToFileName.Add(ModuleName, FString(UTF8_TO_TCHAR(Text.c_str())));
				return true;
			}
			if (Depth == 1 && TopKey == "BuildId")
			{
				Manifest.BuildId = UTF8_TO_TCHAR(Text.c_str());
				bHasBuildId = true;
				return true;
			}
			return OtherValue();
		}

		bool key(string_t& Text) override
		{
			if (Depth == 1)
			{
				TopKey = Text;
			}
			else if (bInModules && Depth == 2)
			{
				ModuleName = UTF8_TO_TCHAR(Text.c_str());
			}
			return true;
		}

		bool start_object(std::size_t) override
		{
			if (Depth == 1 && TopKey == "Modules")
			{
				bInModules = true;
				bHasModules = true;
				++Depth;
				return true;
			}
			return StartContainer(true);
		}

		bool end_object() override
		{
			--Depth;
			if (bInModules && Depth == 1)
			{
				bInModules = false;
			}
			return true;
		}

		bool start_array(std::size_t) override { return StartContainer(false); }

		bool end_array() override
		{
			--Depth;
			return true;
		}

		bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

	private:
		/** A value that is no part of the manifest: only where a field the manifest does not use holds it. */
		bool OtherValue() const
		{
			return Depth > 0 && !IsManifestField();
		}

		bool StartContainer(bool bIsObject)
		{
			// The file is one object; inside it, only fields the manifest does not use may hold containers.
			if ((Depth == 0 && !bIsObject) || (Depth > 0 && IsManifestField()) || Depth >= MaxSkippedDepth)
			{
				return false;
			}
			++Depth;
			return true;
		}

		/** Whether the value about to come belongs to the manifest: the build id, the modules, or a module's file. */
		bool IsManifestField() const
		{
			return (Depth == 1 && (TopKey == "BuildId" || TopKey == "Modules")) || (bInModules && Depth == 2);
		}

		int32 Depth = 0;
		bool bInModules = false;
		std::string TopKey;
		FString ModuleName;
	};
}

FModuleManifest::FModuleManifest()
{
}

FString FModuleManifest::GetFileName(const FString& DirectoryName, bool bIsGameFolder)
{
	// Every process of the stand-in plays the editor, whose build writes UE4Editor.modules in its folders and in its
	// plugins' and projects' folders alike.
	return FPaths::Combine(DirectoryName, FApp::GetName() + TEXT(".modules"));
}

bool FModuleManifest::TryRead(const FString& FileName, FModuleManifest& Manifest)
{
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *FileName))
	{
		return false;
	}
	const std::string Utf8 = TCHAR_TO_UTF8(*Text);
	FManifestReader Reader;
	// Strict: the one object and nothing after it.
	if (!nlohmann::json::sax_parse(Utf8, &Reader, nlohmann::json::input_format_t::json, true) || !Reader.bHasBuildId || !Reader.bHasModules)
	{
		return false;
	}
	Manifest = MoveTemp(Reader.Manifest);
	return true;
}
