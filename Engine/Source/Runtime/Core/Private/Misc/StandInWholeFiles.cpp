#include "Misc/StandInWholeFiles.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "HAL/UnixPlatformFile.h"
#include "Misc/CString.h"
#include "Misc/Paths.h"
#include "Misc/FileHelper.h"
#include "Misc/UnicodeText.h"
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace StandInWholeFilesPrivate
{
	const TCHAR* const TempExtension = TEXT(".tmp");
	/** Eight hexadecimal digits of the process, eight of its count. */
	const int32 UniqueDigits = 16;
	/** A save's mark on its temporary file: a data file is never created with it. */
	const mode_t SaveMark = S_IXUSR;

	/**
	 * Creates the temporary file, marked as a save's, with the permissions the saved file is to have: those of the file
	 * it replaces (a user's own file may be readable by that user alone), else those a new file gets. They are the
	 * file's from its creation, before it holds a byte. OutMode is those permissions, without the mark.
	 */
	bool CreateMarkedTempFile(const FString& TempFilename, const FString& Filename, mode_t& OutMode)
	{
		struct stat Existing;
		const bool bReplaces = stat(FUnixPlatformFile::ToNativePath(*Filename).c_str(), &Existing) == 0 && S_ISREG(Existing.st_mode);
		const mode_t Requested = bReplaces ? (Existing.st_mode & 07777) : 0666;
		const int Descriptor = open(FUnixPlatformFile::ToNativePath(*TempFilename).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, Requested | SaveMark);
		if (Descriptor < 0)
		{
			return false;
		}
		// The creation mask may have taken bits away: a replacement gets the old file's permissions all the same, a new
		// file what the mask leaves of a data file's.
		struct stat Created;
		const bool bCreated = fstat(Descriptor, &Created) == 0;
		OutMode = bReplaces ? Requested : (Created.st_mode & 07777 & ~SaveMark);
		const bool bMarked = bCreated && fchmod(Descriptor, OutMode | SaveMark) == 0;
		close(Descriptor);
		return bMarked;
	}

	bool HasSaveMark(const FString& Filename)
	{
		struct stat Info;
		return stat(FUnixPlatformFile::ToNativePath(*Filename).c_str(), &Info) == 0 && S_ISREG(Info.st_mode) && (Info.st_mode & SaveMark) != 0;
	}

	bool IsHexDigits(const FString& Text)
	{
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			if (!FChar::IsHexDigit(Text[Index]))
			{
				return false;
			}
		}
		return true;
	}

	/** The file a temporary file of the naming was written for, and the process that wrote it; false for any other name. */
	bool ParseTempFilename(const FString& TempFilename, FString& OutFilename, uint32& OutProcessId)
	{
		const int32 SuffixLength = 1 + UniqueDigits + FCString::Strlen(TempExtension);
		if (!TempFilename.EndsWith(TempExtension, ESearchCase::CaseSensitive) || TempFilename.Len() <= SuffixLength)
		{
			return false;
		}
		const int32 DotIndex = TempFilename.Len() - SuffixLength;
		const FString Unique = TempFilename.Mid(DotIndex + 1, UniqueDigits);
		if (TempFilename[DotIndex] != TEXT('.') || !IsHexDigits(Unique))
		{
			return false;
		}
		OutFilename = TempFilename.Left(DotIndex);
		OutProcessId = (uint32)FCString::Strtoui64(*Unique.Left(8), nullptr, 16);
		return !FPaths::GetCleanFilename(OutFilename).IsEmpty();
	}
}

FString StandInWholeFiles::MakeTempFilename(const FString& Filename)
{
	return FPaths::CreateTempFilename(*FPaths::GetPath(Filename), *(FPaths::GetCleanFilename(Filename) + TEXT(".")), StandInWholeFilesPrivate::TempExtension);
}

bool StandInWholeFiles::Save(const FString& Filename, TFunctionRef<bool(const FString& TempFilename)> Write, FString& OutError, bool bReplaceExisting)
{
	const FString TempFilename = MakeTempFilename(Filename);
	// As a file writer does, the folder is made when it is missing.
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(Filename), true);
	mode_t Mode = 0;
	if (!StandInWholeFilesPrivate::CreateMarkedTempFile(TempFilename, Filename, Mode))
	{
		IFileManager::Get().Delete(*TempFilename, false, true, true);
		OutError = FString::Printf(TEXT("cannot create %s"), *TempFilename);
		return false;
	}
	if (!Write(TempFilename))
	{
		// Whatever part of it did reach the disk goes: a full disk must not keep half a file beside the whole one.
		IFileManager::Get().Delete(*TempFilename, false, true, true);
		OutError = FString::Printf(TEXT("cannot write %s"), *TempFilename);
		return false;
	}
	if (!IFileManager::Get().Move(*Filename, *TempFilename, bReplaceExisting, true))
	{
		IFileManager::Get().Delete(*TempFilename, false, true, true);
		OutError = FString::Printf(TEXT("cannot replace %s"), *Filename);
		return false;
	}
	// The file is in place and whole: a mark left by a kill just now would be harmless, but is not left otherwise.
	chmod(FUnixPlatformFile::ToNativePath(*Filename).c_str(), Mode);
	return true;
}

bool StandInWholeFiles::RemoveSaveMark(const FString& Filename)
{
	const std::string NativeFilename = FUnixPlatformFile::ToNativePath(*Filename);
	struct stat Info;
	return stat(NativeFilename.c_str(), &Info) == 0 && chmod(NativeFilename.c_str(), Info.st_mode & 07777 & ~StandInWholeFilesPrivate::SaveMark) == 0;
}

StandInWholeFiles::FLeftoverFolder::FLeftoverFolder(int32 InDescriptor)
	: Descriptor(InDescriptor)
{
}

StandInWholeFiles::FLeftoverFolder::~FLeftoverFolder()
{
	close(Descriptor);
}

namespace StandInWholeFilesPrivate
{
	/** Deeper than any content folder goes: a bound on the walk whatever the folders hold. */
	const int32 MaxScanDepth = 128;

	/**
	 * Lists the candidates in the folder held by Folder (whose path is Path) and walks into its subfolders, each opened
	 * without following a link, so the walk stays below where it started.
	 */
	void ScanFolder(const TSharedPtr<StandInWholeFiles::FLeftoverFolder>& Folder, const FString& Path, int32 Depth, TArray<StandInWholeFiles::FLeftover>& OutFound)
	{
		const int Listing = dup(Folder->Descriptor);
		DIR* Entries = Listing >= 0 ? fdopendir(Listing) : nullptr;
		if (!Entries)
		{
			if (Listing >= 0)
			{
				close(Listing);
			}
			return;
		}
		std::vector<std::string> Names;
		while (dirent* Entry = readdir(Entries))
		{
			const char* Name = Entry->d_name;
			if (!(Name[0] == '.' && (Name[1] == 0 || (Name[1] == '.' && Name[2] == 0))))
			{
				Names.emplace_back(Name);
			}
		}
		closedir(Entries);
		for (const std::string& Name : Names)
		{
			struct stat Info;
			if (fstatat(Folder->Descriptor, Name.c_str(), &Info, AT_SYMLINK_NOFOLLOW) != 0)
			{
				continue;
			}
			const FString EntryPath = Path / UE4UnicodeText::FromUtf8(Name);
			if (S_ISDIR(Info.st_mode) && Depth < MaxScanDepth)
			{
				const int Child = openat(Folder->Descriptor, Name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
				if (Child >= 0)
				{
					ScanFolder(MakeShared<StandInWholeFiles::FLeftoverFolder>(Child), EntryPath, Depth + 1, OutFound);
				}
				continue;
			}
			StandInWholeFiles::FLeftover Leftover;
			uint32 ProcessId = 0;
			if (!S_ISREG(Info.st_mode) || !ParseTempFilename(EntryPath, Leftover.Filename, ProcessId))
			{
				continue;
			}
			if (ProcessId != FPlatformProcess::GetCurrentProcessId() && FPlatformProcess::IsApplicationRunning(ProcessId))
			{
				continue;
			}
			Leftover.TempFilename = EntryPath;
			Leftover.bMarkedBySave = (Info.st_mode & SaveMark) != 0;
			Leftover.Folder = Folder;
			OutFound.Add(MoveTemp(Leftover));
		}
	}

	std::string NameIn(const FString& Path)
	{
		return UE4UnicodeText::ToUtf8(FPaths::GetCleanFilename(Path));
	}
}

TArray<StandInWholeFiles::FLeftover> StandInWholeFiles::FindLeftovers(const FString& Folder)
{
	TArray<FLeftover> Leftovers;
	if (Folder.IsEmpty())
	{
		return Leftovers;
	}
	FString Start = FPaths::ConvertRelativePathToFull(Folder);
	while (Start.Len() > 1 && Start.EndsWith(TEXT("/")))
	{
		Start.LeftChopInline(1);
	}
	const int Descriptor = open(FUnixPlatformFile::ToNativePath(*Start).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (Descriptor < 0)
	{
		return Leftovers;
	}
	StandInWholeFilesPrivate::ScanFolder(MakeShared<FLeftoverFolder>(Descriptor), Start, 0, Leftovers);
	Leftovers.Sort([](const FLeftover& A, const FLeftover& B) { return A.TempFilename.Compare(B.TempFilename, ESearchCase::CaseSensitive) < 0; });
	return Leftovers;
}

bool StandInWholeFiles::RemoveLeftover(const FLeftover& Leftover)
{
	return Leftover.Folder.IsValid() && unlinkat(Leftover.Folder->Descriptor, StandInWholeFilesPrivate::NameIn(Leftover.TempFilename).c_str(), 0) == 0;
}

bool StandInWholeFiles::ReadLeftover(const FLeftover& Leftover, FString& OutText)
{
	const int File = Leftover.Folder.IsValid()
		? openat(Leftover.Folder->Descriptor, StandInWholeFilesPrivate::NameIn(Leftover.TempFilename).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
	if (File < 0)
	{
		return false;
	}
	TArray<uint8> Bytes;
	uint8 Buffer[65536];
	ssize_t Count = 0;
	while ((Count = read(File, Buffer, sizeof(Buffer))) > 0 || (Count < 0 && errno == EINTR))
	{
		if (Count > 0)
		{
			Bytes.Append(Buffer, (int32)Count);
		}
	}
	close(File);
	if (Count < 0)
	{
		return false;
	}
	FFileHelper::BufferToString(OutText, Bytes.GetData(), Bytes.Num());
	return true;
}

bool StandInWholeFiles::FinishLeftover(const FLeftover& Leftover)
{
	if (!Leftover.Folder.IsValid())
	{
		return false;
	}
	const int Folder = Leftover.Folder->Descriptor;
	const std::string TempName = StandInWholeFilesPrivate::NameIn(Leftover.TempFilename);
	// The mark comes off the file itself, held open: the name may stand for something else by then.
	const int File = openat(Folder, TempName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
	if (File < 0)
	{
		return false;
	}
	const bool bInPlace = renameat(Folder, TempName.c_str(), Folder, StandInWholeFilesPrivate::NameIn(Leftover.Filename).c_str()) == 0;
	struct stat Info;
	if (bInPlace && fstat(File, &Info) == 0)
	{
		fchmod(File, Info.st_mode & 07777 & ~StandInWholeFilesPrivate::SaveMark);
	}
	close(File);
	return bInPlace;
}
