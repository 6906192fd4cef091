#include "NorvoWriteFolder.h"

#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFile.h"
#include "HAL/PlatformFileManager.h"

namespace
{
	/**
	 * A folder reached by its path through the engine's file layer. Each step looks for a link just before it acts:
	 * between the look and the act a folder may still be swapped for a link, which the handle-relative folders close.
	 */
	class FNorvoWriteFolderByPath final : public FNorvoWriteFolder
	{
	public:
		explicit FNorvoWriteFolderByPath(const FString& InPath)
			: Path(InPath)
		{
		}

		virtual const FString& GetPath() const override
		{
			return Path;
		}

		virtual TUniquePtr<FNorvoWriteFolder> OpenFolder(const FString& Name, ENorvoFolderEntry& OutEntry) override
		{
			OutEntry = GetEntry(Name);
			return OutEntry == ENorvoFolderEntry::Folder ? MakeUnique<FNorvoWriteFolderByPath>(Path / Name) : nullptr;
		}

		virtual bool MakeFolder(const FString& Name) override
		{
			// The file layer answers true for a folder that is there already: only a folder made here counts.
			return GetEntry(Name) == ENorvoFolderEntry::None && PlatformFile().CreateDirectory(*(Path / Name));
		}

		virtual void RemoveEmptyFolder(const FString& Name) override
		{
			if (GetEntry(Name) == ENorvoFolderEntry::Folder)
			{
				PlatformFile().DeleteDirectory(*(Path / Name));
			}
		}

		virtual ENorvoFolderEntry GetEntry(const FString& Name) override
		{
			const FString Entry = Path / Name;
			if (NorvoWriteFolder::IsLinkByPath(Entry))
			{
				return ENorvoFolderEntry::Link;
			}
			if (PlatformFile().DirectoryExists(*Entry))
			{
				return ENorvoFolderEntry::Folder;
			}
			return PlatformFile().FileExists(*Entry) ? ENorvoFolderEntry::File : ENorvoFolderEntry::None;
		}

		virtual bool WriteNewFile(const FString& Name, const TArray<uint8>& Bytes, bool& OutbNameTaken) override
		{
			OutbNameTaken = GetEntry(Name) != ENorvoFolderEntry::None;
			if (OutbNameTaken)
			{
				return false;
			}
			IFileHandle* File = PlatformFile().OpenWrite(*(Path / Name));
			if (!File)
			{
				return false;
			}
			const bool bWritten = File->Write(Bytes.GetData(), Bytes.Num()) && File->Flush();
			delete File;
			if (!bWritten)
			{
				RemoveFile(Name);
			}
			return bWritten;
		}

		virtual void RemoveFile(const FString& Name) override
		{
			PlatformFile().DeleteFile(*(Path / Name));
		}

		virtual ENorvoPutInPlace PutInPlace(const FString& From, const FString& To, bool bReplaceExisting) override
		{
			if (!bReplaceExisting && GetEntry(To) != ENorvoFolderEntry::None)
			{
				return ENorvoPutInPlace::NameTaken;
			}
			if (IFileManager::Get().Move(*(Path / To), *(Path / From), bReplaceExisting, true))
			{
				return ENorvoPutInPlace::Done;
			}
			// Windows' move never replaces a file, so one of that name made since the look above (another engine's) is
			// kept, and the name is taken rather than the move failed.
			return !bReplaceExisting && GetEntry(To) != ENorvoFolderEntry::None ? ENorvoPutInPlace::NameTaken : ENorvoPutInPlace::Failed;
		}

	private:
		static IPlatformFile& PlatformFile()
		{
			return FPlatformFileManager::Get().GetPlatformFile();
		}

		FString Path;
	};
}

TUniquePtr<FNorvoWriteFolder> NorvoWriteFolder::OpenByPath(const FString& FullPath)
{
	return FPlatformFileManager::Get().GetPlatformFile().DirectoryExists(*FullPath) ? MakeUnique<FNorvoWriteFolderByPath>(FullPath) : nullptr;
}

#if !(PLATFORM_LINUX || PLATFORM_MAC)
TUniquePtr<FNorvoWriteFolder> NorvoWriteFolder::Open(const FString& FullPath)
{
	// This platform's folders are reached by path here: the README's security note says what that leaves open.
	return OpenByPath(FullPath);
}
#endif
