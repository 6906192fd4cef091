#include "NorvoWriteFolder.h"

#if PLATFORM_LINUX || PLATFORM_MAC

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
	ENorvoFolderEntry EntryOf(const struct stat& Info)
	{
		if (S_ISLNK(Info.st_mode))
		{
			return ENorvoFolderEntry::Link;
		}
		if (S_ISDIR(Info.st_mode))
		{
			return ENorvoFolderEntry::Folder;
		}
		return S_ISREG(Info.st_mode) ? ENorvoFolderEntry::File : ENorvoFolderEntry::Other;
	}

	bool WriteAll(int Descriptor, const TArray<uint8>& Bytes)
	{
		int64 Written = 0;
		while (Written < Bytes.Num())
		{
			const ssize_t Count = write(Descriptor, Bytes.GetData() + Written, (size_t)(Bytes.Num() - Written));
			if (Count < 0 && errno == EINTR)
			{
				continue;
			}
			if (Count <= 0)
			{
				return false;
			}
			Written += Count;
		}
		return true;
	}

	/** A folder held open by its descriptor: every call below acts in it, relative to the descriptor. */
	class FNorvoWriteFolderPosix final : public FNorvoWriteFolder
	{
	public:
		FNorvoWriteFolderPosix(int InDescriptor, const FString& InPath)
			: Descriptor(InDescriptor)
			, Path(InPath)
		{
		}

		virtual ~FNorvoWriteFolderPosix() override
		{
			close(Descriptor);
		}

		virtual const FString& GetPath() const override
		{
			return Path;
		}

		virtual TUniquePtr<FNorvoWriteFolder> OpenFolder(const FString& Name, ENorvoFolderEntry& OutEntry) override
		{
			// O_NOFOLLOW refuses a link where the folder should be: whatever stands there now is what was looked at.
			const int Child = openat(Descriptor, TCHAR_TO_UTF8(*Name), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
			if (Child < 0)
			{
				OutEntry = GetEntry(Name);
				return nullptr;
			}
			OutEntry = ENorvoFolderEntry::Folder;
			return MakeUnique<FNorvoWriteFolderPosix>(Child, Path / Name);
		}

		virtual bool MakeFolder(const FString& Name) override
		{
			return mkdirat(Descriptor, TCHAR_TO_UTF8(*Name), 0777) == 0;
		}

		virtual void RemoveEmptyFolder(const FString& Name) override
		{
			// A link in the folder's place is no folder: AT_REMOVEDIR leaves it, and what it leads to.
			unlinkat(Descriptor, TCHAR_TO_UTF8(*Name), AT_REMOVEDIR);
		}

		virtual ENorvoFolderEntry GetEntry(const FString& Name) override
		{
			struct stat Info;
			if (fstatat(Descriptor, TCHAR_TO_UTF8(*Name), &Info, AT_SYMLINK_NOFOLLOW) != 0)
			{
				// Nothing that can be seen (a name too long is none either): what follows finds out whether it can be made.
				return ENorvoFolderEntry::None;
			}
			return EntryOf(Info);
		}

		virtual bool WriteNewFile(const FString& Name, const TArray<uint8>& Bytes, bool& OutbNameTaken) override
		{
			// O_EXCL with O_CREAT takes no link and no existing file: the file is new, and it is in this folder.
			const int File = openat(Descriptor, TCHAR_TO_UTF8(*Name), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
			OutbNameTaken = File < 0 && errno == EEXIST;
			if (File < 0)
			{
				return false;
			}
			const bool bWritten = WriteAll(File, Bytes);
			const bool bClosed = close(File) == 0;
			if (!bWritten || !bClosed)
			{
				RemoveFile(Name);
				return false;
			}
			return true;
		}

		virtual void RemoveFile(const FString& Name) override
		{
			unlinkat(Descriptor, TCHAR_TO_UTF8(*Name), 0);
		}

		virtual ENorvoPutInPlace PutInPlace(const FString& From, const FString& To, bool bReplaceExisting) override
		{
			// Names go to the system as UTF-8, as the engine's file layer sends them.
			const FTCHARToUTF8 NativeFrom(*From);
			const FTCHARToUTF8 NativeTo(*To);
			if (bReplaceExisting)
			{
				// A rename replaces the name itself: a link standing there goes, what it leads to stays as it was.
				return renameat(Descriptor, NativeFrom.Get(), Descriptor, NativeTo.Get()) == 0 ? ENorvoPutInPlace::Done : ENorvoPutInPlace::Failed;
			}
#if PLATFORM_LINUX && defined(SYS_renameat2)
			// One step that fails when the name is taken, if the file system offers it.
			const unsigned int RenameNoReplace = 1;
			if (syscall(SYS_renameat2, Descriptor, NativeFrom.Get(), Descriptor, NativeTo.Get(), RenameNoReplace) == 0)
			{
				return ENorvoPutInPlace::Done;
			}
			if (errno == EEXIST)
			{
				return ENorvoPutInPlace::NameTaken;
			}
			if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
			{
				return ENorvoPutInPlace::Failed;
			}
#endif
			// A second name for the file is made only where none is: then the temporary name goes.
			if (linkat(Descriptor, NativeFrom.Get(), Descriptor, NativeTo.Get(), 0) == 0)
			{
				RemoveFile(From);
				return ENorvoPutInPlace::Done;
			}
			if (errno == EEXIST)
			{
				return ENorvoPutInPlace::NameTaken;
			}
			// A file system without either (some network shares) still creates a file only where none is: the name is
			// claimed so, with an empty file, which the rename then replaces.
			const int Claim = openat(Descriptor, NativeTo.Get(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
			if (Claim < 0)
			{
				return errno == EEXIST ? ENorvoPutInPlace::NameTaken : ENorvoPutInPlace::Failed;
			}
			close(Claim);
			if (renameat(Descriptor, NativeFrom.Get(), Descriptor, NativeTo.Get()) == 0)
			{
				return ENorvoPutInPlace::Done;
			}
			unlinkat(Descriptor, NativeTo.Get(), 0);
			return ENorvoPutInPlace::Failed;
		}

	private:
		int Descriptor;
		FString Path;
	};
}

bool NorvoWriteFolder::IsLinkByPath(const FString& Path)
{
	// The system's own look at the name itself, not at what it leads to: the engine's file layer has none to ask.
	struct stat Info;
	return lstat(TCHAR_TO_UTF8(*Path), &Info) == 0 && S_ISLNK(Info.st_mode);
}

TUniquePtr<FNorvoWriteFolder> NorvoWriteFolder::Open(const FString& FullPath)
{
	const int Descriptor = open(TCHAR_TO_UTF8(*FullPath), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (Descriptor < 0)
	{
		return nullptr;
	}
	return MakeUnique<FNorvoWriteFolderPosix>(Descriptor, FullPath);
}

#endif
