/*
 * Declares a file manager that overrides the IFileManager interface for opening readers and
 * writers, deleting, copying and moving files, checking, creating and removing directories,
 * finding and walking directory contents, reading and setting time stamps and sizes, and
 * converting paths. GetLowLevel returns the IPlatformFile beneath it by reference rather than as a
 * copy.
 */
#pragma once

#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"

/** The engine's generic file manager: rules of the engine's API over whatever platform file is on top. */
class FFileManagerGeneric : public IFileManager
{
public:
	IPlatformFile& GetLowLevel() const;
	FArchive* CreateFileReader(const TCHAR* Filename, uint32 ReadFlags) override;
	FArchive* CreateFileWriter(const TCHAR* Filename, uint32 WriteFlags) override;
	bool IsReadOnly(const TCHAR* Filename) override;
	bool Delete(const TCHAR* Filename, bool RequireExists, bool EvenReadOnly, bool Quiet) override;
	uint32 Copy(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool EvenIfReadOnly, bool Attributes, FCopyProgress* Progress, EFileRead ReadFlags, EFileWrite WriteFlags) override;
	bool Move(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool EvenIfReadOnly, bool Attributes, bool bDoNotRetryOrError) override;
	bool FileExists(const TCHAR* Filename) override;
	bool DirectoryExists(const TCHAR* InDirectory) override;
	bool MakeDirectory(const TCHAR* Path, bool Tree) override;
	bool DeleteDirectory(const TCHAR* Path, bool RequireExists, bool Tree) override;
	/* Declaring this override hides the other FindFiles overloads of IFileManager; the
	   using-declaration that follows brings them back into scope so callers can still reach them. */
	void FindFiles(TArray<FString>& Result, const TCHAR* InFilename, bool Files, bool Directories) override;
	using IFileManager::FindFiles;
	void FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Filename, bool Files, bool Directories, bool bClearFileNames) override;
	/* Each directory walk has two overloads, one taking a visitor object by reference and one
	   taking a visitor function, for both a single level and the recursive walk. */
	bool IterateDirectory(const TCHAR* Directory, IPlatformFile::FDirectoryVisitor& Visitor) override;
	bool IterateDirectory(const TCHAR* Directory, IPlatformFile::FDirectoryVisitorFunc Visitor) override;
	bool IterateDirectoryRecursively(const TCHAR* Directory, IPlatformFile::FDirectoryVisitor& Visitor) override;
	bool IterateDirectoryRecursively(const TCHAR* Directory, IPlatformFile::FDirectoryVisitorFunc Visitor) override;
	double GetFileAgeSeconds(const TCHAR* Filename) override;
	FDateTime GetTimeStamp(const TCHAR* Path) override;
	bool SetTimeStamp(const TCHAR* Path, FDateTime TimeStamp) override;
	FDateTime GetAccessTimeStamp(const TCHAR* Filename) override;
	FString GetFilenameOnDisk(const TCHAR* Filename) override;
	int64 FileSize(const TCHAR* Filename) override;
	FString ConvertToAbsolutePathForExternalAppForRead(const TCHAR* Filename) override;
	FString ConvertToAbsolutePathForExternalAppForWrite(const TCHAR* Filename) override;
	FString ConvertToRelativePath(const TCHAR* Filename) override;
};
