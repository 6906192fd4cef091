#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "GenericPlatform/GenericPlatformFile.h"

class FArchive;
struct FDateTime;

enum EFileWrite
{
	FILEWRITE_None = 0x00,
	FILEWRITE_NoFail = 0x01,
	FILEWRITE_NoReplaceExisting = 0x02,
	FILEWRITE_EvenIfReadOnly = 0x04,
	FILEWRITE_Append = 0x08,
	FILEWRITE_AllowRead = 0x10,
	FILEWRITE_Silent = 0x20,
};

enum EFileRead
{
	FILEREAD_None = 0x00,
	FILEREAD_NoFail = 0x01,
	FILEREAD_Silent = 0x02,
	FILEREAD_AllowWrite = 0x04,
};

enum ECopyResult
{
	COPY_OK = 0x00,
	COPY_Fail = 0x01,
	COPY_Canceled = 0x02,
};

/** Receives progress of a long copy; return false to cancel it. */
struct FCopyProgress
{
	virtual ~FCopyProgress() {}
	virtual bool Poll(float Fraction) = 0;
};

/**
 * The engine's file manager: the everyday file operations, over the topmost platform file. Writers create missing
 * parent folders, as the engine's do.
 */
class CORE_API IFileManager
{
protected:
	IFileManager() {}

public:
	virtual ~IFileManager() {}

	static IFileManager& Get();

	/** A reading archive, or nullptr when the file cannot be opened. The caller deletes it. */
	virtual FArchive* CreateFileReader(const TCHAR* Filename, uint32 ReadFlags = 0) = 0;
	/** A writing archive (parent folders created), or nullptr. The caller deletes it; Close reports write errors. */
	virtual FArchive* CreateFileWriter(const TCHAR* Filename, uint32 WriteFlags = 0) = 0;

	virtual bool IsReadOnly(const TCHAR* Filename) = 0;
	/** True when the file is gone afterwards; with RequireExists a missing file is a failure. */
	virtual bool Delete(const TCHAR* Filename, bool RequireExists = false, bool EvenReadOnly = false, bool Quiet = false) = 0;
	/** Returns an ECopyResult. Parent folders of Dest are created. */
	virtual uint32 Copy(const TCHAR* Dest, const TCHAR* Src, bool Replace = true, bool EvenIfReadOnly = false, bool Attributes = false, FCopyProgress* Progress = nullptr,
		EFileRead ReadFlags = FILEREAD_None, EFileWrite WriteFlags = FILEWRITE_None) = 0;
	virtual bool Move(const TCHAR* Dest, const TCHAR* Src, bool Replace = true, bool EvenIfReadOnly = false, bool Attributes = false, bool bDoNotRetryOrError = false) = 0;
	virtual bool FileExists(const TCHAR* Filename) = 0;
	virtual bool DirectoryExists(const TCHAR* InDirectory) = 0;
	virtual bool MakeDirectory(const TCHAR* Path, bool Tree = false) = 0;
	/** With Tree, everything below goes too. Without RequireExists, a folder that is already gone counts as deleted. */
	virtual bool DeleteDirectory(const TCHAR* Path, bool RequireExists = false, bool Tree = false) = 0;

	/**
	 * Names (without folder) of the entries matching a wildcard path: a folder, '/', then a pattern with '*' and '?'
	 * ("Config/Default*.ini"); appended to FileNames. The patterns "*" and "*.*" match everything.
	 */
	virtual void FindFiles(TArray<FString>& FileNames, const TCHAR* Filename, bool Files, bool Directories) = 0;
	/** Names of the files in Directory with the extension ("ini", ".ini" or a wildcard such as "*.ini"; all when null). */
	void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension = nullptr);
	/** Full paths of the entries below StartDirectory whose names match the wildcard Filename. */
	virtual void FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Filename, bool Files, bool Directories, bool bClearFileNames = true) = 0;

	virtual bool IterateDirectory(const TCHAR* Directory, IPlatformFile::FDirectoryVisitor& Visitor) = 0;
	virtual bool IterateDirectory(const TCHAR* Directory, IPlatformFile::FDirectoryVisitorFunc Visitor) = 0;
	virtual bool IterateDirectoryRecursively(const TCHAR* Directory, IPlatformFile::FDirectoryVisitor& Visitor) = 0;
	virtual bool IterateDirectoryRecursively(const TCHAR* Directory, IPlatformFile::FDirectoryVisitorFunc Visitor) = 0;

	/** Seconds since the file was last written, or -1 when it does not exist. */
	virtual double GetFileAgeSeconds(const TCHAR* Filename) = 0;
	virtual FDateTime GetTimeStamp(const TCHAR* Path) = 0;
	virtual bool SetTimeStamp(const TCHAR* Path, FDateTime TimeStamp) = 0;
	virtual FDateTime GetAccessTimeStamp(const TCHAR* Filename) = 0;
	virtual FString GetFilenameOnDisk(const TCHAR* Filename) = 0;
	/** Size in bytes, or -1 when there is no such file. */
	virtual int64 FileSize(const TCHAR* Filename) = 0;

	virtual FString ConvertToAbsolutePathForExternalAppForRead(const TCHAR* Filename) = 0;
	virtual FString ConvertToAbsolutePathForExternalAppForWrite(const TCHAR* Filename) = 0;
	/** The path relative to the process's base folder, the engine's base for relative paths. */
	virtual FString ConvertToRelativePath(const TCHAR* Filename) = 0;
};
