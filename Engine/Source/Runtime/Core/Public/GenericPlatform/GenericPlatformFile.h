#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/Function.h"

struct FDateTime;

/** Open file: reads, writes and seeks in bytes. Closing happens when it is deleted. */
class CORE_API IFileHandle
{
public:
	virtual ~IFileHandle() {}

	virtual int64 Tell() = 0;
	virtual bool Seek(int64 NewPosition) = 0;
	virtual bool SeekFromEnd(int64 NewPositionRelativeToEnd = 0) = 0;
	virtual bool Read(uint8* Destination, int64 BytesToRead) = 0;
	virtual bool Write(const uint8* Source, int64 BytesToWrite) = 0;
	virtual bool Flush(const bool bFullFlush = false) = 0;
	virtual bool Truncate(int64 NewSize) = 0;
	virtual int64 Size();
};

enum class EPlatformFileRead : uint8
{
	None = 0x0,
	AllowWrite = 0x01,
};

enum class EPlatformFileWrite : uint8
{
	None = 0x0,
	AllowRead = 0x01,
};

/**
 * The file system as the engine layers it: each platform file may wrap a lower one. Paths use '/' and may be
 * relative (to the process's base folder, as FPaths::ConvertRelativePathToFull takes them).
 */
class CORE_API IPlatformFile
{
public:
	/** Receives every file and folder of a folder walk; return false to stop the walk. */
	class CORE_API FDirectoryVisitor
	{
	public:
		virtual ~FDirectoryVisitor() {}
		virtual bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) = 0;
	};

	typedef TFunctionRef<bool(const TCHAR*, bool)> FDirectoryVisitorFunc;

	virtual ~IPlatformFile() {}

	/** The operating system's file system, at the bottom of every chain. */
	static IPlatformFile& GetPlatformPhysical();
	static const TCHAR* GetPhysicalTypeName();
	virtual const TCHAR* GetName() const = 0;
	virtual IPlatformFile* GetLowerLevel() = 0;
	virtual void SetLowerLevel(IPlatformFile* NewLowerLevel) = 0;

	// Files

	/** True for an existing regular file; false for folders. */
	virtual bool FileExists(const TCHAR* Filename) = 0;
	/** Size in bytes, or -1 when there is no such file. */
	virtual int64 FileSize(const TCHAR* Filename) = 0;
	virtual bool DeleteFile(const TCHAR* Filename) = 0;
	virtual bool IsReadOnly(const TCHAR* Filename) = 0;
	/** Renames To <- From, replacing To; crosses file systems by copying. */
	virtual bool MoveFile(const TCHAR* To, const TCHAR* From) = 0;
	virtual bool SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue) = 0;
	/** Last modification time in UTC; FDateTime::MinValue() when there is no such file. */
	virtual FDateTime GetTimeStamp(const TCHAR* Filename) = 0;
	virtual void SetTimeStamp(const TCHAR* Filename, FDateTime DateTime) = 0;
	virtual FDateTime GetAccessTimeStamp(const TCHAR* Filename) = 0;
	virtual FString GetFilenameOnDisk(const TCHAR* Filename) = 0;

	/** Opens for reading; nullptr when the file cannot be opened. The caller deletes the handle. */
	virtual IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite = false) = 0;
	/** Opens for writing (created when missing, emptied unless bAppend); the folder must exist. */
	virtual IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend = false, bool bAllowRead = false) = 0;

	// Folders

	virtual bool DirectoryExists(const TCHAR* Directory) = 0;
	/** Creates one folder; true when it exists afterwards. */
	virtual bool CreateDirectory(const TCHAR* Directory) = 0;
	/** Removes an empty folder. */
	virtual bool DeleteDirectory(const TCHAR* Directory) = 0;

	/** Calls the visitor with the full path of every entry directly in Directory; false when it cannot be read or the visitor stopped. */
	virtual bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) = 0;
	virtual bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitorFunc Visitor);
	/** Depth first, each folder reported before its contents. */
	virtual bool IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitor& Visitor);
	virtual bool IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitorFunc Visitor);

	/** Full paths of the files directly in Directory whose names end with FileExtension (all files when null or empty). */
	virtual void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension);
	virtual void FindFilesRecursively(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension);

	/** Removes Directory and everything below it; true when it is gone afterwards. */
	virtual bool DeleteDirectoryRecursively(const TCHAR* Directory);
	/** Creates Directory and any missing parents. */
	virtual bool CreateDirectoryTree(const TCHAR* Directory);

	/** Copies a file's bytes, replacing To. */
	virtual bool CopyFile(const TCHAR* To, const TCHAR* From, EPlatformFileRead ReadFlags = EPlatformFileRead::None, EPlatformFileWrite WriteFlags = EPlatformFileWrite::None);
	/**
	 * Copies every file and folder of Source into DestinationDirectory (created when missing). Existing files are
	 * replaced only with bOverwriteAllExisting; false when Source does not exist or a copy failed.
	 */
	virtual bool CopyDirectoryTree(const TCHAR* DestinationDirectory, const TCHAR* Source, bool bOverwriteAllExisting);

	virtual FString ConvertToAbsolutePathForExternalAppForRead(const TCHAR* Filename);
	virtual FString ConvertToAbsolutePathForExternalAppForWrite(const TCHAR* Filename);
};

/** The base of every platform file that talks to the operating system directly (no lower level). */
class CORE_API IPhysicalPlatformFile : public IPlatformFile
{
public:
	const TCHAR* GetName() const override { return IPlatformFile::GetPhysicalTypeName(); }
	IPlatformFile* GetLowerLevel() override { return nullptr; }
	void SetLowerLevel(IPlatformFile* NewLowerLevel) override;
};
