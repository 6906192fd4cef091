/*
 * Implements the generic file manager on top of the platform file layer: each query and operation
 * forwards to the IPlatformFile from GetLowLevel. Around those calls it adds existence checks,
 * read-only clearing, parent-directory creation and logging. CreateFileReader and CreateFileWriter
 * wrap an opened platform handle in an archive that owns it and tracks its own position; failures
 * set the archive's error flag, which Close reports. The FindFiles functions turn a path with a
 * wildcard into directory iteration filtered by name.
 */
#include "HAL/FileManagerGeneric.h"
#include <cstring>
#include "Logging/LogMacros.h"
#include "Math/UnrealMathUtility.h"
#include "HAL/PlatformProcess.h"
#include "Misc/DateTime.h"
#include "Misc/Paths.h"
#include "Serialization/Archive.h"

DEFINE_LOG_CATEGORY_STATIC(LogFileManager, Log, All);

namespace UE4FileManagerGeneric_Private
{
	/** Reads a file through a platform handle, buffering small reads. */
	class FArchiveFileReaderGeneric : public FArchive
	{
	public:
		// Size is fixed when the reader is made, so a file that grows afterwards is read only up
		// to the length it had when opened.
		FArchiveFileReaderGeneric(IFileHandle* InHandle, const TCHAR* InFilename, int64 InSize)
			: Handle(InHandle)
			, Filename(InFilename)
			, Size(InSize)
		{
			ArIsLoading = true;
			ArIsPersistent = true;
		}
		~FArchiveFileReaderGeneric() override { Close(); }

		void Serialize(void* V, int64 Length) override
		{
			if (Length <= 0)
			{
				return;
			}
			// A read that would pass Size, or any read after an error, fills the destination with
			// zeros so callers never see stale memory; the error is logged only the first time.
			if (!Handle || ArIsError || Pos + Length > Size)
			{
				if (!ArIsError)
				{
					UE_LOG(LogFileManager, Error, TEXT("Read past the end of %s (%lld bytes at %lld of %lld)"), *Filename, Length, Pos, Size);
				}
				ArIsError = true;
				FMemory_Zero(V, Length);
				return;
			}
			if (!Handle->Read((uint8*)V, Length))
			{
				UE_LOG(LogFileManager, Error, TEXT("Failed to read %s"), *Filename);
				ArIsError = true;
				FMemory_Zero(V, Length);
				return;
			}
			Pos += Length;
		}
		int64 Tell() override { return Pos; }
		int64 TotalSize() override { return Size; }
		void Seek(int64 InPos) override
		{
			// Seeking to exactly Size is allowed and leaves the reader at the end; a failed seek
			// leaves Pos unchanged and sets the error flag.
			if (!Handle || InPos < 0 || InPos > Size || !Handle->Seek(InPos))
			{
				ArIsError = true;
				return;
			}
			Pos = InPos;
		}
		bool Close() override
		{
			// Handle is nulled after deletion, so a second Close, such as the one from the
			// destructor, deletes nothing and still reports the error state.
			delete Handle;
			Handle = nullptr;
			return !ArIsError;
		}
		FString GetArchiveName() const override { return Filename; }

	private:
		static void FMemory_Zero(void* V, int64 Length) { std::memset(V, 0, (size_t)Length); }

		IFileHandle* Handle;
		FString Filename;
		int64 Size;
		int64 Pos = 0;
	};

	/** Writes a file through a platform handle; Close flushes and reports whether every byte reached the file. */
	class FArchiveFileWriterGeneric : public FArchive
	{
	public:
		// InPos is the handle's size when appending and 0 otherwise, so Tell matches the handle's
		// write position from the start.
		FArchiveFileWriterGeneric(IFileHandle* InHandle, const TCHAR* InFilename, int64 InPos)
			: Handle(InHandle)
			, Filename(InFilename)
			, Pos(InPos)
		{
			ArIsSaving = true;
			ArIsPersistent = true;
		}
		~FArchiveFileWriterGeneric() override { Close(); }

		void Serialize(void* V, int64 Length) override
		{
			if (Length <= 0)
			{
				return;
			}
			// A failed write sets the error flag and is logged only once; Pos does not advance,
			// and later writes are still attempted.
			if (!Handle || !Handle->Write((const uint8*)V, Length))
			{
				if (!ArIsError)
				{
					UE_LOG(LogFileManager, Error, TEXT("Failed to write %lld bytes to %s"), Length, *Filename);
				}
				ArIsError = true;
				return;
			}
			Pos += Length;
		}
		int64 Tell() override { return Pos; }
		// After Close the handle is gone, so the last tracked position is reported instead.
		int64 TotalSize() override { return Handle ? Handle->Size() : Pos; }
		void Seek(int64 InPos) override
		{
			if (!Handle || !Handle->Seek(InPos))
			{
				ArIsError = true;
				return;
			}
			Pos = InPos;
		}
		void Flush() override
		{
			if (Handle && !Handle->Flush())
			{
				ArIsError = true;
			}
		}
		bool Close() override
		{
			if (Handle)
			{
				// Flushing before the handle is freed makes a failed flush show up in the value
				// Close returns.
				Flush();
				delete Handle;
				Handle = nullptr;
			}
			return !ArIsError;
		}
		FString GetArchiveName() const override { return Filename; }

	private:
		IFileHandle* Handle;
		FString Filename;
		int64 Pos;
	};
}

IPlatformFile& FFileManagerGeneric::GetLowLevel() const
{
	return FPlatformFileManager::Get().GetPlatformFile();
}

FArchive* FFileManagerGeneric::CreateFileReader(const TCHAR* Filename, uint32 ReadFlags)
{
	// Only the FILEREAD_AllowWrite bit of ReadFlags reaches the platform layer; FILEREAD_NoFail
	// changes only how a failure is logged.
	IFileHandle* Handle = GetLowLevel().OpenRead(Filename, (ReadFlags & FILEREAD_AllowWrite) != 0);
	if (!Handle)
	{
		if (ReadFlags & FILEREAD_NoFail)
		{
			// With FILEREAD_NoFail the failure is logged at Fatal verbosity; otherwise it is
			// silent and null is returned.
			UE_LOG(LogFileManager, Fatal, TEXT("Failed to read file: %s"), Filename);
		}
		return nullptr;
	}
	return new UE4FileManagerGeneric_Private::FArchiveFileReaderGeneric(Handle, Filename, Handle->Size());
}

FArchive* FFileManagerGeneric::CreateFileWriter(const TCHAR* Filename, uint32 WriteFlags)
{
	// The steps run in this order: refuse an existing file when replacing is forbidden, clear the
	// read-only bit if asked, create every missing parent directory, then open.
	if ((WriteFlags & FILEWRITE_NoReplaceExisting) && FileExists(Filename))
	{
		return nullptr;
	}
	if (WriteFlags & FILEWRITE_EvenIfReadOnly)
	{
		GetLowLevel().SetReadOnly(Filename, false);
	}
	MakeDirectory(*FPaths::GetPath(Filename), true);
	IFileHandle* Handle = GetLowLevel().OpenWrite(Filename, (WriteFlags & FILEWRITE_Append) != 0, (WriteFlags & FILEWRITE_AllowRead) != 0);
	if (!Handle)
	{
		if (WriteFlags & FILEWRITE_NoFail)
		{
			UE_LOG(LogFileManager, Fatal, TEXT("Failed to create file: %s"), Filename);
		}
		else if (!(WriteFlags & FILEWRITE_Silent))
		{
			UE_LOG(LogFileManager, Warning, TEXT("Failed to create file: %s"), Filename);
		}
		return nullptr;
	}
	// Appends continue after the current end, so the archive's position starts at the file's size.
	const int64 Pos = (WriteFlags & FILEWRITE_Append) ? Handle->Size() : 0;
	return new UE4FileManagerGeneric_Private::FArchiveFileWriterGeneric(Handle, Filename, Pos);
}

bool FFileManagerGeneric::IsReadOnly(const TCHAR* Filename)
{
	return GetLowLevel().IsReadOnly(Filename);
}

bool FFileManagerGeneric::Delete(const TCHAR* Filename, bool RequireExists, bool EvenReadOnly, bool Quiet)
{
	// A missing file counts as success unless RequireExists is set; then it fails, with a warning
	// unless Quiet is set.
	if (!GetLowLevel().FileExists(Filename))
	{
		if (RequireExists && !Quiet)
		{
			UE_LOG(LogFileManager, Warning, TEXT("Could not delete %s: it does not exist"), Filename);
		}
		return !RequireExists;
	}
	if (EvenReadOnly)
	{
		GetLowLevel().SetReadOnly(Filename, false);
	}
	const bool bSucceeded = GetLowLevel().DeleteFile(Filename);
	if (!bSucceeded && !Quiet)
	{
		UE_LOG(LogFileManager, Warning, TEXT("Error deleting file: %s"), Filename);
	}
	return bSucceeded;
}

uint32 FFileManagerGeneric::Copy(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool EvenIfReadOnly, bool Attributes, FCopyProgress* Progress, EFileRead ReadFlags, EFileWrite WriteFlags)
{
	// Fails before touching anything when the destination exists and Replace is false, or when the
	// source is missing.
	if (!Replace && GetLowLevel().FileExists(Dest))
	{
		return COPY_Fail;
	}
	if (!GetLowLevel().FileExists(Src))
	{
		return COPY_Fail;
	}
	if (EvenIfReadOnly && GetLowLevel().FileExists(Dest))
	{
		GetLowLevel().SetReadOnly(Dest, false);
	}
	MakeDirectory(*FPaths::GetPath(Dest), true);
	// Progress is polled once before copying, where false cancels, and once with 1.0 afterwards,
	// where the answer is ignored; the copy itself cannot be interrupted.
	if (Progress && !Progress->Poll(0.0f))
	{
		return COPY_Canceled;
	}
	if (!GetLowLevel().CopyFile(Dest, Src))
	{
		return COPY_Fail;
	}
	if (Progress)
	{
		Progress->Poll(1.0f);
	}
	return COPY_OK;
}

bool FFileManagerGeneric::Move(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool EvenIfReadOnly, bool Attributes, bool bDoNotRetryOrError)
{
	if (!GetLowLevel().FileExists(Src))
	{
		return false;
	}
	// An existing destination blocks the move unless Replace is set, and only then is its
	// read-only bit cleared when EvenIfReadOnly is set.
	if (GetLowLevel().FileExists(Dest))
	{
		if (!Replace)
		{
			return false;
		}
		if (EvenIfReadOnly)
		{
			GetLowLevel().SetReadOnly(Dest, false);
		}
	}
	MakeDirectory(*FPaths::GetPath(Dest), true);
	const bool bMoved = GetLowLevel().MoveFile(Dest, Src);
	if (!bMoved && !bDoNotRetryOrError)
	{
		UE_LOG(LogFileManager, Warning, TEXT("Error moving file '%s' to '%s'"), Src, Dest);
	}
	return bMoved;
}

bool FFileManagerGeneric::FileExists(const TCHAR* Filename)
{
	return GetLowLevel().FileExists(Filename);
}

bool FFileManagerGeneric::DirectoryExists(const TCHAR* InDirectory)
{
	return GetLowLevel().DirectoryExists(InDirectory);
}

bool FFileManagerGeneric::MakeDirectory(const TCHAR* Path, bool Tree)
{
	return Tree ? GetLowLevel().CreateDirectoryTree(Path) : GetLowLevel().CreateDirectory(Path);
}

bool FFileManagerGeneric::DeleteDirectory(const TCHAR* Path, bool RequireExists, bool Tree)
{
	const bool bDeleted = Tree ? GetLowLevel().DeleteDirectoryRecursively(Path) : GetLowLevel().DeleteDirectory(Path);
	// Also succeeds when deletion failed but the directory is already absent and RequireExists is
	// false.
	return bDeleted || (!RequireExists && !GetLowLevel().DirectoryExists(Path));
}

void FFileManagerGeneric::FindFiles(TArray<FString>& Result, const TCHAR* InFilename, bool Files, bool Directories)
{
	FString Filename(InFilename);
	FPaths::NormalizeFilename(Filename);
	const FString CleanFilename = FPaths::GetCleanFilename(Filename);
	const bool bFindAll = CleanFilename == TEXT("*") || CleanFilename == TEXT("*.*");
	const FString Wildcard = bFindAll ? FString(TEXT("*")) : CleanFilename;
	GetLowLevel().IterateDirectory(*FPaths::GetPath(Filename), [&](const TCHAR* FilenameOrDirectory, bool bIsDirectory)
	{
		if (bIsDirectory ? Directories : Files)
		{
			// Only the bare name is added, not its path, and only the first level of the directory
			// is searched.
			FString Name = FPaths::GetCleanFilename(FString(FilenameOrDirectory));
			if (Name.MatchesWildcard(Wildcard))
			{
				Result.Add(MoveTemp(Name));
			}
		}
		return true;
	});
}

void FFileManagerGeneric::FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Filename, bool Files, bool Directories, bool bClearFileNames)
{
	if (bClearFileNames)
	{
		FileNames.Empty();
	}
	// A null or empty pattern, or "*.*", matches every entry.
	FString Wildcard(Filename ? Filename : TEXT("*"));
	if (Wildcard.IsEmpty() || Wildcard == TEXT("*.*"))
	{
		Wildcard = TEXT("*");
	}
	FString Start(StartDirectory);
	FPaths::NormalizeDirectoryName(Start);
	GetLowLevel().IterateDirectoryRecursively(*Start, [&](const TCHAR* FilenameOrDirectory, bool bIsDirectory)
	{
		if ((bIsDirectory ? Directories : Files) && FPaths::GetCleanFilename(FString(FilenameOrDirectory)).MatchesWildcard(Wildcard))
		{
			// Unlike FindFiles, this stores full paths as the iterator reports them.
			FileNames.Emplace(FilenameOrDirectory);
		}
		return true;
	});
}

bool FFileManagerGeneric::IterateDirectory(const TCHAR* Directory, IPlatformFile::FDirectoryVisitor& Visitor)
{
	return GetLowLevel().IterateDirectory(Directory, Visitor);
}

bool FFileManagerGeneric::IterateDirectory(const TCHAR* Directory, IPlatformFile::FDirectoryVisitorFunc Visitor)
{
	return GetLowLevel().IterateDirectory(Directory, Visitor);
}

bool FFileManagerGeneric::IterateDirectoryRecursively(const TCHAR* Directory, IPlatformFile::FDirectoryVisitor& Visitor)
{
	return GetLowLevel().IterateDirectoryRecursively(Directory, Visitor);
}

bool FFileManagerGeneric::IterateDirectoryRecursively(const TCHAR* Directory, IPlatformFile::FDirectoryVisitorFunc Visitor)
{
	return GetLowLevel().IterateDirectoryRecursively(Directory, Visitor);
}

FString FFileManagerGeneric::GetFilenameOnDisk(const TCHAR* Filename)
{
	return GetLowLevel().GetFilenameOnDisk(Filename);
}

int64 FFileManagerGeneric::FileSize(const TCHAR* Filename)
{
	return GetLowLevel().FileSize(Filename);
}

FString FFileManagerGeneric::ConvertToAbsolutePathForExternalAppForRead(const TCHAR* Filename)
{
	return GetLowLevel().ConvertToAbsolutePathForExternalAppForRead(Filename);
}

FString FFileManagerGeneric::ConvertToAbsolutePathForExternalAppForWrite(const TCHAR* Filename)
{
	return GetLowLevel().ConvertToAbsolutePathForExternalAppForWrite(Filename);
}

FString FFileManagerGeneric::ConvertToRelativePath(const TCHAR* Filename)
{
	FString Relative(Filename);
	FPaths::MakePathRelativeTo(Relative, FPlatformProcess::BaseDir());
	return Relative;
}

double FFileManagerGeneric::GetFileAgeSeconds(const TCHAR* Filename)
{
	if (!GetLowLevel().FileExists(Filename) && !GetLowLevel().DirectoryExists(Filename))
	{
		// -1 marks a path that is neither a file nor a directory; otherwise the age runs from the
		// time stamp to the current UTC time.
		return -1.0;
	}
	return (FDateTime::UtcNow() - GetLowLevel().GetTimeStamp(Filename)).GetTotalSeconds();
}

FDateTime FFileManagerGeneric::GetTimeStamp(const TCHAR* Path)
{
	return GetLowLevel().GetTimeStamp(Path);
}

bool FFileManagerGeneric::SetTimeStamp(const TCHAR* Path, FDateTime TimeStamp)
{
	if (!GetLowLevel().FileExists(Path) && !GetLowLevel().DirectoryExists(Path))
	{
		return false;
	}
	GetLowLevel().SetTimeStamp(Path, TimeStamp);
	// Success is judged by reading the stamp back and comparing it exactly with the requested one.
	return GetLowLevel().GetTimeStamp(Path) == TimeStamp;
}

FDateTime FFileManagerGeneric::GetAccessTimeStamp(const TCHAR* Filename)
{
	return GetLowLevel().GetAccessTimeStamp(Filename);
}

IFileManager& IFileManager::Get()
{
	// A function-local static, built once on first use even if first calls race.
	static FFileManagerGeneric Singleton;
	return Singleton;
}

void IFileManager::FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension)
{
	// A null or empty directory adds nothing.
	if (!Directory || !*Directory)
	{
		return;
	}
	FString RootDir(Directory);
	FPaths::NormalizeDirectoryName(RootDir);

	// "ini", ".ini" and "*.ini" all mean the same; a pattern with '*' is taken as it is.
	FString Pattern = FileExtension ? FileExtension : TEXT("");
	if (!Pattern.Contains(TEXT("*")))
	{
		if (Pattern.IsEmpty())
		{
			Pattern = TEXT("*.*");
		}
		else
		{
			// Example: "ini" and ".ini" both become "*.ini", while an empty extension becomes
			// "*.*", which the member FindFiles treats as every entry.
			Pattern = (Pattern.Left(1) == TEXT(".")) ? TEXT("*") + Pattern : TEXT("*.") + Pattern;
		}
	}
	// The / operator joins the directory and pattern with a separator; only files are found, and
	// their bare names are appended to FoundFiles without clearing it.
	FindFiles(FoundFiles, *(RootDir / Pattern), true, false);
}
