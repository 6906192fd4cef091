/*
 * Implements FUnixPlatformFile's file and directory calls with POSIX functions, first turning each
 * engine path into an absolute UTF-8 path with ToNativePath. Queries go through StatPath, which
 * follows links, and report failure as false, -1 or FDateTime::MinValue. Opened files come back as
 * FUnixFileHandle objects that own their descriptor until deleted. Time stamps move between stat's
 * timespec and FDateTime ticks through ToDateTime and ToTimespec.
 */
#include "HAL/UnixPlatformFile.h"
#include "Misc/DateTime.h"
#include "Misc/Paths.h"
#include "Misc/UnicodeText.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace UE4UnixPlatformFile_Private
{
	/** An open descriptor; the engine's handles close on delete, so this one does too. */
	class FUnixFileHandle : public IFileHandle
	{
	public:
		explicit FUnixFileHandle(int InDescriptor)
			: Descriptor(InDescriptor)
		{
		}
		~FUnixFileHandle() override { close(Descriptor); }

		// A failing lseek passes -1 through as the position.
		int64 Tell() override { return (int64)lseek(Descriptor, 0, SEEK_CUR); }
		// Negative positions are refused before any call is made.
		bool Seek(int64 NewPosition) override { return NewPosition >= 0 && lseek(Descriptor, (off_t)NewPosition, SEEK_SET) != (off_t)-1; }
		// Only zero or negative offsets are taken: 0 is the end, and -10 is ten bytes before it.
		bool SeekFromEnd(int64 NewPositionRelativeToEnd) override
		{
			return NewPositionRelativeToEnd <= 0 && lseek(Descriptor, (off_t)NewPositionRelativeToEnd, SEEK_END) != (off_t)-1;
		}
		// Loops because read may return fewer bytes than asked. A signal interruption (EINTR)
		// retries, but an error or end of file before all bytes arrive returns false, leaving the
		// bytes already read in Destination.
		bool Read(uint8* Destination, int64 BytesToRead) override
		{
			while (BytesToRead > 0)
			{
				const ssize_t Count = read(Descriptor, Destination, (size_t)BytesToRead);
				if (Count < 0 && errno == EINTR)
				{
					continue;
				}
				if (Count <= 0)
				{
					return false;
				}
				Destination += Count;
				BytesToRead -= Count;
			}
			return true;
		}
		// The same loop as Read; a zero-byte write counts as failure so the loop cannot spin.
		bool Write(const uint8* Source, int64 BytesToWrite) override
		{
			while (BytesToWrite > 0)
			{
				const ssize_t Count = write(Descriptor, Source, (size_t)BytesToWrite);
				if (Count < 0 && errno == EINTR)
				{
					continue;
				}
				if (Count <= 0)
				{
					return false;
				}
				Source += Count;
				BytesToWrite -= Count;
			}
			return true;
		}
		// Without bFullFlush nothing is buffered here, so it succeeds at once; with it, fsync must
		// succeed.
		bool Flush(const bool bFullFlush) override { return !bFullFlush || fsync(Descriptor) == 0; }
		bool Truncate(int64 NewSize) override { return ftruncate(Descriptor, (off_t)NewSize) == 0; }
		// -1 when fstat fails.
		int64 Size() override
		{
			struct stat Info;
			return fstat(Descriptor, &Info) == 0 ? (int64)Info.st_size : -1;
		}

	private:
		int Descriptor;
	};

	// FDateTime counts 100 ns ticks, so seconds scale by TicksPerSecond and nanoseconds divide by
	// 100. For example, 1 s and 250 ns after 1970 gives the 1970 tick count plus 10000000 plus 2.
	FDateTime ToDateTime(const struct timespec& Time)
	{
		static const int64 UnixEpochTicks = FDateTime(1970, 1, 1).GetTicks();
		return FDateTime(UnixEpochTicks + (int64)Time.tv_sec * ETimespan::TicksPerSecond + (int64)Time.tv_nsec / 100);
	}

	// Integer division truncates toward zero, so before 1970 the remainder is negative and one
	// second is borrowed. For example, Ticks -5 gives tv_sec 0 and tv_nsec -500, which becomes -1
	// and 999999500.
	struct timespec ToTimespec(const FDateTime& DateTime)
	{
		static const int64 UnixEpochTicks = FDateTime(1970, 1, 1).GetTicks();
		const int64 Ticks = DateTime.GetTicks() - UnixEpochTicks;
		struct timespec Time;
		Time.tv_sec = (time_t)(Ticks / ETimespan::TicksPerSecond);
		Time.tv_nsec = (long)((Ticks % ETimespan::TicksPerSecond) * 100);
		if (Time.tv_nsec < 0)
		{
			Time.tv_sec -= 1;
			Time.tv_nsec += 1000000000L;
		}
		return Time;
	}

	// A null path fails without a system call, and stat describes what a link leads to.
	bool StatPath(const TCHAR* Path, struct stat& OutInfo)
	{
		return Path && stat(FUnixPlatformFile::ToNativePath(Path).c_str(), &OutInfo) == 0;
	}
}

// A null name becomes an empty string before it is made absolute against the base folder.
std::string FUnixPlatformFile::ToNativePath(const TCHAR* Filename)
{
	FString Path = FPaths::ConvertRelativePathToFull(FString(Filename ? Filename : TEXT("")));
	return UE4UnicodeText::ToUtf8(Path);
}

bool FUnixPlatformFile::FileExists(const TCHAR* Filename)
{
	struct stat Info;
	return UE4UnixPlatformFile_Private::StatPath(Filename, Info) && S_ISREG(Info.st_mode);
}

int64 FUnixPlatformFile::FileSize(const TCHAR* Filename)
{
	struct stat Info;
	if (UE4UnixPlatformFile_Private::StatPath(Filename, Info) && S_ISREG(Info.st_mode))
	{
		return (int64)Info.st_size;
	}
	return -1;
}

bool FUnixPlatformFile::DeleteFile(const TCHAR* Filename)
{
	// Only regular files, or links to them, pass FileExists, so directories are refused; unlink
	// removes a link, not its target.
	return FileExists(Filename) && unlink(ToNativePath(Filename).c_str()) == 0;
}

// A missing path reports false, and only the owner's write bit decides.
bool FUnixPlatformFile::IsReadOnly(const TCHAR* Filename)
{
	struct stat Info;
	if (!UE4UnixPlatformFile_Private::StatPath(Filename, Info))
	{
		return false;
	}
	return (Info.st_mode & S_IWUSR) == 0;
}

// The destination comes first. The copy-and-delete path is taken only when rename fails with
// EXDEV.
bool FUnixPlatformFile::MoveFile(const TCHAR* To, const TCHAR* From)
{
	const std::string NativeTo = ToNativePath(To);
	const std::string NativeFrom = ToNativePath(From);
	if (rename(NativeFrom.c_str(), NativeTo.c_str()) == 0)
	{
		return true;
	}
	if (errno != EXDEV)
	{
		return false;
	}
	// Another file system: copy, then remove the original only once the copy is complete.
	return CopyFile(To, From) && DeleteFile(From);
}

// Read-only clears the write bits of owner, group and others, while writable adds back only the
// owner's: 0664 becomes 0444, and then 0644.
bool FUnixPlatformFile::SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue)
{
	struct stat Info;
	if (!UE4UnixPlatformFile_Private::StatPath(Filename, Info))
	{
		return false;
	}
	const mode_t Mode = bNewReadOnlyValue ? (Info.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (Info.st_mode | S_IWUSR);
	return chmod(ToNativePath(Filename).c_str(), Mode) == 0;
}

// The modification time; a missing path gives MinValue.
FDateTime FUnixPlatformFile::GetTimeStamp(const TCHAR* Filename)
{
	struct stat Info;
	if (!UE4UnixPlatformFile_Private::StatPath(Filename, Info))
	{
		return FDateTime::MinValue();
	}
	return UE4UnixPlatformFile_Private::ToDateTime(Info.st_mtim);
}

// A missing path changes nothing.
void FUnixPlatformFile::SetTimeStamp(const TCHAR* Filename, FDateTime DateTime)
{
	struct stat Info;
	if (!UE4UnixPlatformFile_Private::StatPath(Filename, Info))
	{
		return;
	}
	// Access time stays; only the modification time is the file's time stamp.
	struct timespec Times[2] = {Info.st_atim, UE4UnixPlatformFile_Private::ToTimespec(DateTime)};
	utimensat(AT_FDCWD, ToNativePath(Filename).c_str(), Times, 0);
}

FDateTime FUnixPlatformFile::GetAccessTimeStamp(const TCHAR* Filename)
{
	struct stat Info;
	if (!UE4UnixPlatformFile_Private::StatPath(Filename, Info))
	{
		return FDateTime::MinValue();
	}
	return UE4UnixPlatformFile_Private::ToDateTime(Info.st_atim);
}

// Returned as given; the name's case is not looked up on disk.
FString FUnixPlatformFile::GetFilenameOnDisk(const TCHAR* Filename)
{
	return FString(Filename);
}

// Only regular files open. O_CLOEXEC keeps the descriptor out of programs started with exec, and
// the caller owns the returned handle.
IFileHandle* FUnixPlatformFile::OpenRead(const TCHAR* Filename, bool bAllowWrite)
{
	if (!FileExists(Filename))
	{
		return nullptr;
	}
	const int Descriptor = open(ToNativePath(Filename).c_str(), (bAllowWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
	return Descriptor < 0 ? nullptr : new UE4UnixPlatformFile_Private::FUnixFileHandle(Descriptor);
}

// New files get 0666 less the process umask. Existing content is truncated unless bAppend, which
// sends every write to the end.
IFileHandle* FUnixPlatformFile::OpenWrite(const TCHAR* Filename, bool bAppend, bool bAllowRead)
{
	int Flags = (bAllowRead ? O_RDWR : O_WRONLY) | O_CREAT | O_CLOEXEC;
	Flags |= bAppend ? O_APPEND : O_TRUNC;
	const int Descriptor = open(ToNativePath(Filename).c_str(), Flags, 0666);
	return Descriptor < 0 ? nullptr : new UE4UnixPlatformFile_Private::FUnixFileHandle(Descriptor);
}

bool FUnixPlatformFile::DirectoryExists(const TCHAR* Directory)
{
	struct stat Info;
	return UE4UnixPlatformFile_Private::StatPath(Directory, Info) && S_ISDIR(Info.st_mode);
}

// Creates one level only. An existing directory counts as success, but an existing file of that
// name does not.
bool FUnixPlatformFile::CreateDirectory(const TCHAR* Directory)
{
	return mkdir(ToNativePath(Directory).c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(Directory));
}

bool FUnixPlatformFile::DeleteDirectory(const TCHAR* Directory)
{
	// rmdir removes only an empty directory.
	return rmdir(ToNativePath(Directory).c_str()) == 0;
}

// Returns false when the directory cannot be opened or when the visitor stops the walk. Paths
// handed to the visitor are built from Directory as given, not from the native path.
bool FUnixPlatformFile::IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor)
{
	const std::string NativeDirectory = ToNativePath(Directory);
	DIR* Handle = opendir(NativeDirectory.c_str());
	if (!Handle)
	{
		return false;
	}

	// Entries are reported in name order so that walks are repeatable from one run to the next. As the engine's, an
	// entry's type comes with its name where the file system gives it; only a link or an entry of unknown type is
	// looked at (a link is reported as what it leads to).
	struct FEntry
	{
		// The entry's name as raw UTF-8 bytes.
		std::string Name;
		// The d_type value, which some file systems leave as DT_UNKNOWN.
		unsigned char Type;
	};
	std::vector<FEntry> Entries;
	while (dirent* Entry = readdir(Handle))
	{
		const char* Name = Entry->d_name;
		// Skips exactly "." and "..", not other names that begin with a dot.
		if (Name[0] == '.' && (Name[1] == 0 || (Name[1] == '.' && Name[2] == 0)))
		{
			continue;
		}
		Entries.push_back({std::string(Name), Entry->d_type});
	}
	closedir(Handle);
	// By their bytes: UTF-8 sorts as the characters' code points do.
	std::sort(Entries.begin(), Entries.end(), [](const FEntry& A, const FEntry& B) { return A.Name < B.Name; });

	const FString Prefix(Directory);
	for (const FEntry& Entry : Entries)
	{
		const FString FullPath = FPaths::Combine(Prefix, UE4UnicodeText::FromUtf8(Entry.Name));
		// Directory and regular-file types are taken as reported; any other type is resolved with
		// stat below.
		bool bIsDirectory = Entry.Type == DT_DIR;
		if (Entry.Type != DT_DIR && Entry.Type != DT_REG)
		{
			struct stat Info;
			if (!UE4UnixPlatformFile_Private::StatPath(*FullPath, Info))
			{
				// Removed since it was listed, or a dangling link: nothing to report.
				continue;
			}
			bIsDirectory = S_ISDIR(Info.st_mode);
		}
		// A false from the visitor ends the walk, and the remaining entries are not visited.
		if (!Visitor.Visit(*FullPath, bIsDirectory))
		{
			return false;
		}
	}
	return true;
}

// FTW_DEPTH visits a directory's contents before the directory itself, so each rmdir meets an
// emptied directory. FTW_PHYS does not follow links, and 32 limits the descriptors nftw keeps
// open. Success means only that the directory is gone afterwards.
bool FUnixPlatformFile::DeleteDirectoryRecursively(const TCHAR* Directory)
{
	if (!DirectoryExists(Directory))
	{
		return false;
	}
	const std::string NativeDirectory = ToNativePath(Directory);
	nftw(
		NativeDirectory.c_str(),
		[](const char* Path, const struct stat*, int TypeFlag, struct FTW*) -> int
		{
			// Directories, including ones that could not be read, are removed with rmdir; files
			// and links are removed with unlink.
			if (TypeFlag == FTW_DP || TypeFlag == FTW_D || TypeFlag == FTW_DNR)
			{
				rmdir(Path);
			}
			else
			{
				unlink(Path);
			}
			// Keep going: whatever cannot be removed shows in the result below.
			return 0;
		},
		32, FTW_DEPTH | FTW_PHYS);
	return !DirectoryExists(Directory);
}
