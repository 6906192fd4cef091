#include "HostProjectLock.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

DEFINE_LOG_CATEGORY_STATIC(LogEditorHost, Log, All);

namespace
{
	/** The process id the holder wrote into the lock file; empty when it wrote none (it is still starting). */
	FString ReadHolder(int Descriptor)
	{
		char Text[32] = {};
		const ssize_t Read = pread(Descriptor, Text, sizeof(Text) - 1, 0);
		return Read > 0 ? FString(UTF8_TO_TCHAR(Text)).TrimStartAndEnd() : FString();
	}
}

FHostProjectLock::FHostProjectLock(const FString& ProjectFile)
{
	const FString Folder = FPaths::Combine(FPaths::GetPath(ProjectFile), TEXT("Saved"));
	IFileManager::Get().MakeDirectory(*Folder, true);
	const FString LockFile = FPaths::Combine(Folder, TEXT("Editor.lock"));
	Descriptor = open(TCHAR_TO_UTF8(*LockFile), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
	if (Descriptor < 0)
	{
		UE_LOG(LogEditorHost, Warning, TEXT("Could not make the lock file %s: another editor on this project would not be noticed."), *LockFile);
		return;
	}
	if (flock(Descriptor, LOCK_EX | LOCK_NB) != 0)
	{
		if (errno == EWOULDBLOCK)
		{
			const FString Holder = ReadHolder(Descriptor);
			UE_LOG(LogEditorHost, Warning, TEXT("The project %s is in use: another editor (process %s) has it open, and both save into its Content and Saved folders."),
				*ProjectFile, Holder.IsEmpty() ? TEXT("unknown") : *Holder);
		}
		close(Descriptor);
		Descriptor = -1;
		return;
	}
	bHeld = true;
	const std::string Pid = std::to_string(getpid()) + "\n";
	if (ftruncate(Descriptor, 0) != 0 || pwrite(Descriptor, Pid.data(), Pid.size(), 0) != (ssize_t)Pid.size())
	{
		UE_LOG(LogEditorHost, Log, TEXT("Could not write this process's id into %s."), *LockFile);
	}
}

FHostProjectLock::~FHostProjectLock()
{
	// The file stays: removing it could let two later editors each lock a file of their own.
	if (Descriptor >= 0)
	{
		close(Descriptor);
	}
}
