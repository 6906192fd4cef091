#include "GenericPlatform/GenericPlatformFile.h"
#include "Containers/Array.h"
#include "Misc/Paths.h"
#include "Math/UnrealMathUtility.h"

int64 IFileHandle::Size()
{
	const int64 Current = Tell();
	if (!SeekFromEnd(0))
	{
		return -1;
	}
	const int64 Result = Tell();
	Seek(Current);
	return Result;
}

const TCHAR* IPlatformFile::GetPhysicalTypeName()
{
	return TEXT("PhysicalFile");
}

void IPhysicalPlatformFile::SetLowerLevel(IPlatformFile* NewLowerLevel)
{
	checkf(NewLowerLevel == nullptr, TEXT("A physical platform file has no lower level"));
}

namespace UE4GenericPlatformFile_Private
{
	/** Adapts a callable to the visitor interface the walks take. */
	class FFunctionVisitor : public IPlatformFile::FDirectoryVisitor
	{
	public:
		explicit FFunctionVisitor(IPlatformFile::FDirectoryVisitorFunc InFunction)
			: Function(InFunction)
		{
		}
		bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override { return Function(FilenameOrDirectory, bIsDirectory); }

	private:
		IPlatformFile::FDirectoryVisitorFunc Function;
	};

	class FRecursiveVisitor : public IPlatformFile::FDirectoryVisitor
	{
	public:
		FRecursiveVisitor(IPlatformFile& InPlatformFile, IPlatformFile::FDirectoryVisitor& InVisitor)
			: PlatformFile(InPlatformFile)
			, Visitor(InVisitor)
		{
		}
		bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override
		{
			if (!Visitor.Visit(FilenameOrDirectory, bIsDirectory))
			{
				return false;
			}
			return !bIsDirectory || PlatformFile.IterateDirectory(FilenameOrDirectory, *this);
		}

	private:
		IPlatformFile& PlatformFile;
		IPlatformFile::FDirectoryVisitor& Visitor;
	};

	bool EndsWithExtension(const TCHAR* Filename, const FString& Extension)
	{
		const int32 FilenameLen = FCString::Strlen(Filename);
		return Extension.IsEmpty() || (FilenameLen >= Extension.Len() && FCString::Strcmp(Filename + FilenameLen - Extension.Len(), *Extension) == 0);
	}
}

bool IPlatformFile::IterateDirectory(const TCHAR* Directory, FDirectoryVisitorFunc Visitor)
{
	UE4GenericPlatformFile_Private::FFunctionVisitor Adapter(Visitor);
	return IterateDirectory(Directory, Adapter);
}

bool IPlatformFile::IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitor& Visitor)
{
	UE4GenericPlatformFile_Private::FRecursiveVisitor Recursive(*this, Visitor);
	return IterateDirectory(Directory, Recursive);
}

bool IPlatformFile::IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitorFunc Visitor)
{
	UE4GenericPlatformFile_Private::FFunctionVisitor Adapter(Visitor);
	return IterateDirectoryRecursively(Directory, Adapter);
}

void IPlatformFile::FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension)
{
	const FString Extension = FileExtension ? FileExtension : TEXT("");
	IterateDirectory(Directory, [&FoundFiles, &Extension](const TCHAR* FilenameOrDirectory, bool bIsDirectory)
	{
		if (!bIsDirectory && UE4GenericPlatformFile_Private::EndsWithExtension(FilenameOrDirectory, Extension))
		{
			FoundFiles.Emplace(FilenameOrDirectory);
		}
		return true;
	});
}

void IPlatformFile::FindFilesRecursively(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension)
{
	const FString Extension = FileExtension ? FileExtension : TEXT("");
	IterateDirectoryRecursively(Directory, [&FoundFiles, &Extension](const TCHAR* FilenameOrDirectory, bool bIsDirectory)
	{
		if (!bIsDirectory && UE4GenericPlatformFile_Private::EndsWithExtension(FilenameOrDirectory, Extension))
		{
			FoundFiles.Emplace(FilenameOrDirectory);
		}
		return true;
	});
}

bool IPlatformFile::DeleteDirectoryRecursively(const TCHAR* Directory)
{
	// Collect first, then delete deepest entries first: removing while the walk still reads a folder is unsafe.
	TArray<FString> Files;
	TArray<FString> Folders;
	IterateDirectoryRecursively(Directory, [&Files, &Folders](const TCHAR* FilenameOrDirectory, bool bIsDirectory)
	{
		(bIsDirectory ? Folders : Files).Emplace(FilenameOrDirectory);
		return true;
	});
	for (const FString& File : Files)
	{
		SetReadOnly(*File, false);
		DeleteFile(*File);
	}
	for (int32 Index = Folders.Num() - 1; Index >= 0; --Index)
	{
		DeleteDirectory(*Folders[Index]);
	}
	DeleteDirectory(Directory);
	return !DirectoryExists(Directory);
}

bool IPlatformFile::CreateDirectoryTree(const TCHAR* Directory)
{
	FString Path(Directory);
	FPaths::NormalizeFilename(Path);
	if (Path.IsEmpty())
	{
		return false;
	}
	if (DirectoryExists(*Path))
	{
		return true;
	}

	// Create each missing element from the top down.
	TArray<FString> Elements;
	Path.ParseIntoArray(Elements, TEXT("/"), true);
	FString Current = Path.StartsWith(TEXT("/"), ESearchCase::CaseSensitive) ? TEXT("/") : TEXT("");
	for (const FString& Element : Elements)
	{
		Current += Element;
		Current += TEXT("/");
		if (!DirectoryExists(*Current) && !CreateDirectory(*Current))
		{
			return false;
		}
	}
	return DirectoryExists(*Path);
}

bool IPlatformFile::CopyFile(const TCHAR* To, const TCHAR* From, EPlatformFileRead ReadFlags, EPlatformFileWrite WriteFlags)
{
	IFileHandle* FromFile = OpenRead(From, false);
	if (!FromFile)
	{
		return false;
	}
	IFileHandle* ToFile = OpenWrite(To, false, false);
	if (!ToFile)
	{
		delete FromFile;
		return false;
	}

	bool bOk = true;
	int64 Remaining = FromFile->Size();
	TArray<uint8> Buffer;
	Buffer.SetNumUninitialized((int32)FMath::Min<int64>(Remaining, 1024 * 1024));
	while (bOk && Remaining > 0)
	{
		const int64 Chunk = FMath::Min<int64>(Remaining, Buffer.Num());
		bOk = FromFile->Read(Buffer.GetData(), Chunk) && ToFile->Write(Buffer.GetData(), Chunk);
		Remaining -= Chunk;
	}
	bOk = ToFile->Flush() && bOk;
	delete FromFile;
	delete ToFile;
	if (!bOk)
	{
		// A half-written copy is worse than none.
		DeleteFile(To);
	}
	return bOk;
}

bool IPlatformFile::CopyDirectoryTree(const TCHAR* DestinationDirectory, const TCHAR* Source, bool bOverwriteAllExisting)
{
	check(DestinationDirectory && Source);
	FString DestDir(DestinationDirectory);
	FPaths::NormalizeDirectoryName(DestDir);
	FString SourceDir(Source);
	FPaths::NormalizeDirectoryName(SourceDir);

	if (!DirectoryExists(*SourceDir))
	{
		return false;
	}
	if (!DirectoryExists(*DestDir) && !CreateDirectoryTree(*DestDir))
	{
		return false;
	}

	bool bAllCopied = true;
	IterateDirectoryRecursively(*SourceDir, [this, &SourceDir, &DestDir, bOverwriteAllExisting, &bAllCopied](const TCHAR* FilenameOrDirectory, bool bIsDirectory)
	{
		const FString NewName = DestDir + FString(FilenameOrDirectory).RightChop(SourceDir.Len());
		if (bIsDirectory)
		{
			if (!CreateDirectoryTree(*NewName))
			{
				bAllCopied = false;
				return false;
			}
		}
		else if (bOverwriteAllExisting || !FileExists(*NewName))
		{
			if (FileExists(*NewName) && IsReadOnly(*NewName))
			{
				SetReadOnly(*NewName, false);
			}
			if (!CopyFile(*NewName, FilenameOrDirectory))
			{
				bAllCopied = false;
				return false;
			}
		}
		return true;
	});
	return bAllCopied;
}

FString IPlatformFile::ConvertToAbsolutePathForExternalAppForRead(const TCHAR* Filename)
{
	return FPaths::ConvertRelativePathToFull(Filename);
}

FString IPlatformFile::ConvertToAbsolutePathForExternalAppForWrite(const TCHAR* Filename)
{
	return FPaths::ConvertRelativePathToFull(Filename);
}
