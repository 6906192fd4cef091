#pragma once

#include "GenericPlatform/GenericPlatformFile.h"
#include <string>

/** The operating system's file system through POSIX calls. Relative paths are taken from the process's base folder. */
class FUnixPlatformFile : public IPhysicalPlatformFile
{
public:
	bool FileExists(const TCHAR* Filename) override;
	int64 FileSize(const TCHAR* Filename) override;
	bool DeleteFile(const TCHAR* Filename) override;
	bool IsReadOnly(const TCHAR* Filename) override;
	bool MoveFile(const TCHAR* To, const TCHAR* From) override;
	bool SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue) override;
	FDateTime GetTimeStamp(const TCHAR* Filename) override;
	void SetTimeStamp(const TCHAR* Filename, FDateTime DateTime) override;
	FDateTime GetAccessTimeStamp(const TCHAR* Filename) override;
	FString GetFilenameOnDisk(const TCHAR* Filename) override;
	IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite = false) override;
	IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend = false, bool bAllowRead = false) override;
	bool DirectoryExists(const TCHAR* Directory) override;
	bool CreateDirectory(const TCHAR* Directory) override;
	bool DeleteDirectory(const TCHAR* Directory) override;
	bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) override;
	using IPlatformFile::IterateDirectory;
	/** Removes links themselves, never what they point at, so a link inside the tree cannot reach outside it. */
	bool DeleteDirectoryRecursively(const TCHAR* Directory) override;

	/** The path as the operating system takes it: absolute, '/'-separated, UTF-8. */
	static std::string ToNativePath(const TCHAR* Filename);
};
