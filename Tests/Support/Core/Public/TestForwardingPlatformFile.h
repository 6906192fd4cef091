#pragma once

#include "CoreMinimal.h"
#include "GenericPlatform/GenericPlatformFile.h"

/**
 * A file layer above the platform's that hands every call on to the layer below, as the engine's own layers do (a
 * sandbox, a pak file's): a test's layer overrides the calls it changes and leaves the rest to this one.
 */
class FTestForwardingPlatformFile : public IPlatformFile
{
public:
	explicit FTestForwardingPlatformFile(IPlatformFile& InLower)
		: Lower(&InLower)
	{
	}

	const TCHAR* GetName() const override { return TEXT("TestForwarding"); }
	IPlatformFile* GetLowerLevel() override { return Lower; }
	void SetLowerLevel(IPlatformFile* NewLowerLevel) override { Lower = NewLowerLevel; }
	bool FileExists(const TCHAR* Filename) override { return Lower->FileExists(Filename); }
	int64 FileSize(const TCHAR* Filename) override { return Lower->FileSize(Filename); }
	bool DeleteFile(const TCHAR* Filename) override { return Lower->DeleteFile(Filename); }
	bool IsReadOnly(const TCHAR* Filename) override { return Lower->IsReadOnly(Filename); }
	bool MoveFile(const TCHAR* To, const TCHAR* From) override { return Lower->MoveFile(To, From); }
	bool SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue) override { return Lower->SetReadOnly(Filename, bNewReadOnlyValue); }
	FDateTime GetTimeStamp(const TCHAR* Filename) override { return Lower->GetTimeStamp(Filename); }
	void SetTimeStamp(const TCHAR* Filename, FDateTime DateTime) override { Lower->SetTimeStamp(Filename, DateTime); }
	FDateTime GetAccessTimeStamp(const TCHAR* Filename) override { return Lower->GetAccessTimeStamp(Filename); }
	FString GetFilenameOnDisk(const TCHAR* Filename) override { return Lower->GetFilenameOnDisk(Filename); }
	IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite) override { return Lower->OpenRead(Filename, bAllowWrite); }
	IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend, bool bAllowRead) override { return Lower->OpenWrite(Filename, bAppend, bAllowRead); }
	bool DirectoryExists(const TCHAR* Directory) override { return Lower->DirectoryExists(Directory); }
	bool CreateDirectory(const TCHAR* Directory) override { return Lower->CreateDirectory(Directory); }
	bool DeleteDirectory(const TCHAR* Directory) override { return Lower->DeleteDirectory(Directory); }
	bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) override { return Lower->IterateDirectory(Directory, Visitor); }
	FString ConvertToAbsolutePathForExternalAppForRead(const TCHAR* Filename) override { return Lower->ConvertToAbsolutePathForExternalAppForRead(Filename); }
	FString ConvertToAbsolutePathForExternalAppForWrite(const TCHAR* Filename) override { return Lower->ConvertToAbsolutePathForExternalAppForWrite(Filename); }

private:
	IPlatformFile* Lower;
};
