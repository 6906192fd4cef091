/*
 * Linux process services for the engine: sleeping, loading shared libraries, describing the
 * executable, the user and their folders, and running child programs. Library loading goes through
 * one process-wide search list that PushDllDirectory and PopDllDirectory edit and GetDllHandle
 * consults; before dlopen, a library's needed entries are read and those found in a pushed folder
 * are loaded, deepest first. Folder and name queries compute their answer once into a
 * function-local static and return a pointer into it, so later environment or working-directory
 * changes do not affect them. ExecProcess spawns with posix_spawnp, captures stdout and stderr
 * through pipes and waits for the child.
 */
#include "HAL/PlatformProcess.h"
#include "HAL/ElfDependencies.h"
#include "Containers/StringConv.h"
#include "Logging/LogMacros.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Passed to posix_spawnp so the child inherits this process's environment.
extern char** environ;

namespace
{
	std::string ToUtf8(const TCHAR* Text)
	{
		return Text ? std::string(TCHAR_TO_UTF8(Text)) : std::string();
	}

	FString FromUtf8(const std::string& Text)
	{
		return FString(UTF8_TO_TCHAR(Text.c_str()));
	}

	bool IsRegularFile(const std::string& Path)
	{
		struct stat Info;
		// stat follows symbolic links, so a link to a library counts; directories and missing
		// paths give false.
		return stat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode);
	}

	std::string WithTrailingSlash(std::string Path)
	{
		if (Path.empty() || Path.back() != '/')
		{
			Path += '/';
		}
		return Path;
	}

	std::string CurrentDirectory()
	{
		char Buffer[PATH_MAX];
		// Empty when getcwd fails, for example when the path does not fit in PATH_MAX.
		return getcwd(Buffer, sizeof(Buffer)) ? std::string(Buffer) : std::string();
	}

	/** A folder as the search list keeps it: absolute, without a trailing slash. */
	std::string NormalizeDirectory(const TCHAR* Directory)
	{
		// A relative folder is joined to the current directory and trailing slashes are cut,
		// keeping a lone "/": with the current directory /opt/game, "libs/" becomes
		// "/opt/game/libs". Push and Pop compare these strings exactly; "." and ".." are not
		// resolved.
		std::string Result = ToUtf8(Directory);
		if (!Result.empty() && Result.front() != '/')
		{
			Result = WithTrailingSlash(CurrentDirectory()) + Result;
		}
		while (Result.size() > 1 && Result.back() == '/')
		{
			Result.pop_back();
		}
		return Result;
	}

	std::string EnvironmentOr(const char* Name, const std::string& Fallback)
	{
		const char* Value = getenv(Name);
		// An empty value counts as unset.
		return (Value && *Value) ? std::string(Value) : Fallback;
	}

	std::string HomeDirectory()
	{
		if (const char* Home = getenv("HOME"))
		{
			if (*Home)
			{
				return Home;
			}
		}
		// Without a nonempty HOME, the password database entry for the effective user is used,
		// then "/".
		if (const passwd* Entry = getpwuid(geteuid()))
		{
			return Entry->pw_dir ? Entry->pw_dir : "/";
		}
		return "/";
	}

	std::string ExecutablePath()
	{
		char Buffer[PATH_MAX];
		// readlink does not null-terminate, so the returned length builds the string; failure
		// yields empty.
		const ssize_t Length = readlink("/proc/self/exe", Buffer, sizeof(Buffer) - 1);
		return Length > 0 ? std::string(Buffer, (size_t)Length) : std::string();
	}

	/**
	 * The search list of GetDllHandle, and what it loads on behalf of libraries from those folders.
	 *
	 * Windows finds a library's own dependencies in the folders added to its search path; the Linux loader looks only
	 * at the rpath, LD_LIBRARY_PATH and the system's folders. So before a library is loaded, each library it needs that
	 * is not loaded yet and sits in a pushed folder is loaded first, by its full path: the loader then finds it
	 * among the loaded libraries by name.
	 */
	class FDllSearchPath
	{
	public:
		void Push(const std::string& Directory)
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			// Duplicates are allowed; each Push needs its own Pop.
			Directories.push_back(Directory);
		}

		bool Pop(const std::string& Directory)
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			for (auto It = Directories.rbegin(); It != Directories.rend(); ++It)
			{
				if (*It == Directory)
				{
					// Converts the reverse iterator to the forward one naming the same element, so
					// only the most recently pushed match is removed.
					Directories.erase(std::next(It).base());
					return true;
				}
			}
			return false;
		}

		std::vector<std::string> GetDirectories()
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			// Returned as a copy, oldest first, so the caller can use it after the lock is
			// released.
			return Directories;
		}

		/** The file's path in the most recently pushed folder that has it, or empty. */
		std::string FindInPushedDirectories(const std::string& RelativeName)
		{
			// Takes no lock itself; its callers already hold Mutex.
			for (auto It = Directories.rbegin(); It != Directories.rend(); ++It)
			{
				const std::string Candidate = *It + "/" + RelativeName;
				if (IsRegularFile(Candidate))
				{
					return Candidate;
				}
			}
			return std::string();
		}

		void* Load(const std::string& Filename)
		{
			// One load at a time: dependencies are looked at and loaded as a unit.
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			std::string Path = Filename;
			// A relative name is tried in the pushed folders, newest first; if none has it, the
			// name goes to dlopen unchanged and the loader's own search applies.
			if (!Filename.empty() && Filename.front() != '/')
			{
				const std::string Found = FindInPushedDirectories(Filename);
				if (!Found.empty())
				{
					Path = Found;
				}
			}
			// Visited stops the walk from reopening a library that appears more than once in the
			// dependency graph, cycles included.
			std::set<std::string> Visited;
			LoadDependenciesFromPushedDirectories(Path, Visited, 0);
			return OpenLibrary(Path);
		}

	private:
		/**
		 * Opens a library as the engine does on Linux: its symbols stay its own (a module resolves what it uses through
		 * the libraries it was linked against, never through another module loaded before it), unless it is no module
		 * (it exports no InitializeModule: a third party's library, whose users may look its symbols up by name) or asks
		 * for global symbols through its ue4_module_options.
		 */
		static void* OpenLibrary(const std::string& Path)
		{
			void* Handle = dlopen(Path.c_str(), RTLD_LAZY | RTLD_LOCAL);
			if (!Handle)
			{
				return nullptr;
			}
			bool bGlobal = false;
			// The option symbol is a pointer to a C string, so it is read through one more level
			// of indirection.
			if (const char* const* Options = static_cast<const char* const*>(dlsym(Handle, "ue4_module_options")))
			{
				bGlobal = *Options && HasOption(*Options, "linux_global_symbols");
			}
			else
			{
				bGlobal = dlsym(Handle, "InitializeModule") == nullptr;
			}
			if (bGlobal)
			{
				// The same library, now also in the global scope; the handle counts one more use of it, as the first did.
				if (void* GlobalHandle = dlopen(Path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_GLOBAL))
				{
					dlclose(Handle);
					Handle = GlobalHandle;
				}
			}
			return Handle;
		}

		/** Whether a comma-separated list of options holds Option, ignoring case. */
		static bool HasOption(const char* Options, const char* Option)
		{
			std::string List = Options;
			size_t Start = 0;
			// Start <= size lets an empty last segment after a trailing comma be checked; Start
			// then passes size and ends the loop.
			while (Start <= List.size())
			{
				const size_t End = std::min(List.find(',', Start), List.size());
				// The length test stops a prefix from matching, such as a segment "linux" that
				// equals the option's first five characters. For "foo,Linux_Global_Symbols" the
				// segments are [0,3) and [4,24), and the second matches.
				if (strncasecmp(List.c_str() + Start, Option, End - Start) == 0 && strlen(Option) == End - Start)
				{
					return true;
				}
				Start = End + 1;
			}
			return false;
		}

		void LoadDependenciesFromPushedDirectories(const std::string& Path, std::set<std::string>& Visited, int32 Depth)
		{
			// Stops when no folders are pushed, deeper than 16 levels below the library being
			// loaded, on a path already visited, or when the path is not a regular file, such as a
			// bare name left for the loader.
			if (Directories.empty() || Depth > 16 || !Visited.insert(Path).second || !IsRegularFile(Path))
			{
				return;
			}
			std::vector<std::string> Needed;
			if (!ElfDependencies::ReadNeededLibraries(Path, Needed))
			{
				return;
			}
			for (const std::string& Name : Needed)
			{
				if (Name.find('/') != std::string::npos)
				{
					continue;
				}
				// Probing with RTLD_NOLOAD adds a reference to an already loaded library, which
				// dlclose drops at once; names holding a slash were left to the loader above.
				if (void* Loaded = dlopen(Name.c_str(), RTLD_LAZY | RTLD_NOLOAD))
				{
					dlclose(Loaded);
					continue;
				}
				const std::string Found = FindInPushedDirectories(Name);
				if (Found.empty())
				{
					continue;
				}
				// Its own dependencies are loaded before it, so when it is opened the loader finds
				// them by name.
				LoadDependenciesFromPushedDirectories(Found, Visited, Depth + 1);
				// Kept loaded for the rest of the process, as the loader keeps a library's dependencies.
				if (!OpenLibrary(Found))
				{
					const char* Error = dlerror();
					UE_LOG(LogLinux, Warning, TEXT("dlopen failed: %s"), UTF8_TO_TCHAR(Error ? Error : "unknown error"));
				}
			}
		}

		// Recursive, so a call back into Push, Pop or Load from the same thread while a load holds
		// it does not deadlock.
		std::recursive_mutex Mutex;
		std::vector<std::string> Directories;
	};

	FDllSearchPath& GetDllSearchPath()
	{
		// Allocated once and never deleted, so it stays usable while static objects are destroyed
		// at exit.
		static FDllSearchPath* SearchPath = new FDllSearchPath();
		return *SearchPath;
	}

	/** Splits a command line at spaces; double quotes keep spaces together and are removed. */
	std::vector<std::string> SplitArguments(const std::string& Params)
	{
		// For example, a "b c" "" gives a, b c and an empty argument, and x"y z" gives xy z.
		// Backslashes get no special treatment and an unclosed quote runs to the end.
		std::vector<std::string> Arguments;
		std::string Current;
		bool bInQuotes = false;
		bool bHasArgument = false;
		for (char Character : Params)
		{
			if (Character == '"')
			{
				bInQuotes = !bInQuotes;
				bHasArgument = true;
			}
			else if ((Character == ' ' || Character == '\t') && !bInQuotes)
			{
				if (bHasArgument)
				{
					Arguments.push_back(Current);
					Current.clear();
					bHasArgument = false;
				}
			}
			else
			{
				Current += Character;
				bHasArgument = true;
			}
		}
		if (bHasArgument)
		{
			Arguments.push_back(Current);
		}
		return Arguments;
	}
}

// Sleeping

void FLinuxPlatformProcess::Sleep(float Seconds)
{
	SleepNoStats(Seconds);
}

void FLinuxPlatformProcess::SleepNoStats(float Seconds)
{
	// Zero or negative time only yields the rest of the time slice.
	if (Seconds <= 0.0f)
	{
		std::this_thread::yield();
		return;
	}
	std::this_thread::sleep_for(std::chrono::duration<float>(Seconds));
}

void FLinuxPlatformProcess::SleepInfinite()
{
	for (;;)
	{
		// pause returns after each handled signal; the loop puts the thread back to sleep.
		pause();
	}
}

void FLinuxPlatformProcess::YieldThread()
{
	std::this_thread::yield();
}

void FLinuxPlatformProcess::ConditionalSleep(TFunctionRef<bool()> Condition, float SleepTime)
{
	// The condition is tested first, so no sleep happens if it already holds.
	while (!Condition())
	{
		SleepNoStats(SleepTime);
	}
}

// Shared libraries

void* FLinuxPlatformProcess::GetDllHandle(const TCHAR* Filename)
{
	if (Filename == nullptr || *Filename == 0)
	{
		UE_LOG(LogLinux, Warning, TEXT("dlopen failed: no file name given"));
		return nullptr;
	}
	// Clears any earlier dlerror text so the message logged below belongs to this load.
	dlerror();
	void* Handle = GetDllSearchPath().Load(ToUtf8(Filename));
	if (Handle == nullptr)
	{
		const char* Error = dlerror();
		UE_LOG(LogLinux, Warning, TEXT("dlopen failed: %s"), UTF8_TO_TCHAR(Error ? Error : "unknown error"));
	}
	return Handle;
}

void FLinuxPlatformProcess::FreeDllHandle(void* DllHandle)
{
	if (DllHandle)
	{
		dlclose(DllHandle);
	}
}

void* FLinuxPlatformProcess::GetDllExport(void* DllHandle, const TCHAR* ProcName)
{
	if (DllHandle == nullptr || ProcName == nullptr || *ProcName == 0)
	{
		UE_LOG(LogLinux, Warning, TEXT("GetDllExport was given no library or no symbol name"));
		return nullptr;
	}
	return dlsym(DllHandle, ToUtf8(ProcName).c_str());
}

void FLinuxPlatformProcess::PushDllDirectory(const TCHAR* Directory)
{
	if (Directory == nullptr || *Directory == 0)
	{
		UE_LOG(LogLinux, Warning, TEXT("PushDllDirectory was given no folder"));
		return;
	}
	// Normalized so a later PopDllDirectory of the same folder, given relative or with a trailing
	// slash, finds the same string.
	GetDllSearchPath().Push(NormalizeDirectory(Directory));
}

void FLinuxPlatformProcess::PopDllDirectory(const TCHAR* Directory)
{
	if (Directory == nullptr || *Directory == 0 || !GetDllSearchPath().Pop(NormalizeDirectory(Directory)))
	{
		UE_LOG(LogLinux, Warning, TEXT("PopDllDirectory: '%s' is not in the library search list"), Directory ? Directory : TEXT(""));
	}
}

TArray<FString> FLinuxPlatformProcess::GetDllDirectories()
{
	TArray<FString> Result;
	for (const std::string& Directory : GetDllSearchPath().GetDirectories())
	{
		Result.Add(FromUtf8(Directory));
	}
	return Result;
}

const TCHAR* FLinuxPlatformProcess::GetModulePrefix()
{
	return TEXT("lib");
}

const TCHAR* FLinuxPlatformProcess::GetModuleExtension()
{
	return TEXT("so");
}

const TCHAR* FLinuxPlatformProcess::GetBinariesSubdirectory()
{
	return TEXT("Linux");
}

const FString FLinuxPlatformProcess::GetModulesDirectory()
{
	Dl_info Info;
	// dladdr on one of this file's own functions names the library or executable holding this
	// code; its folder is returned with a trailing slash, or BaseDir when that fails.
	if (dladdr((void*)&FLinuxPlatformProcess::GetModulesDirectory, &Info) && Info.dli_fname)
	{
		const std::string Path = Info.dli_fname;
		const size_t Slash = Path.find_last_of('/');
		if (Slash != std::string::npos)
		{
			return FromUtf8(Path.substr(0, Slash + 1));
		}
	}
	return FString(BaseDir());
}

// The process, the user and their folders. Each is worked out once, as the engine does.

const TCHAR* FLinuxPlatformProcess::BaseDir()
{
	// The executable's folder with a trailing slash, or the current directory when the executable
	// path cannot be read.
	static const FString Dir = []
	{
		const std::string Path = ExecutablePath();
		const size_t Slash = Path.find_last_of('/');
		return FromUtf8(Slash == std::string::npos ? WithTrailingSlash(CurrentDirectory()) : Path.substr(0, Slash + 1));
	}();
	return *Dir;
}

const TCHAR* FLinuxPlatformProcess::ExecutableName(bool bRemoveExtension)
{
	static const FString FullName = []
	{
		const std::string Path = ExecutablePath();
		const size_t Slash = Path.find_last_of('/');
		return FromUtf8(Slash == std::string::npos ? Path : Path.substr(Slash + 1));
	}();
	static const FString NameWithoutExtension = []
	{
		const std::string Name = ToUtf8(*FullName);
		const size_t Dot = Name.find_last_of('.');
		// A dot at position 0 is kept, so .run stays whole while Game.bin becomes Game.
		return FromUtf8(Dot == std::string::npos || Dot == 0 ? Name : Name.substr(0, Dot));
	}();
	return bRemoveExtension ? *NameWithoutExtension : *FullName;
}

const TCHAR* FLinuxPlatformProcess::ComputerName()
{
	static const FString Name = []
	{
		char Buffer[256] = {};
		// One byte of the zeroed buffer is held back from gethostname, so the name is terminated
		// even if cut short.
		if (gethostname(Buffer, sizeof(Buffer) - 1) != 0)
		{
			return FString(TEXT("Linux Computer"));
		}
		return FromUtf8(Buffer);
	}();
	return *Name;
}

const TCHAR* FLinuxPlatformProcess::UserName(bool bOnlyAlphaNumeric)
{
	static const std::string Login = []
	{
		if (const passwd* Entry = getpwuid(geteuid()))
		{
			if (Entry->pw_name && *Entry->pw_name)
			{
				return std::string(Entry->pw_name);
			}
		}
		// The password database name comes first, then USER, then the literal "user".
		return EnvironmentOr("USER", "user");
	}();
	static const FString FullName = FromUtf8(Login);
	static const FString AlphaNumericName = []
	{
		std::string Filtered;
		for (char Character : Login)
		{
			// Only ASCII letters and digits survive: build-agent.1 becomes buildagent1.
			if ((Character >= 'a' && Character <= 'z') || (Character >= 'A' && Character <= 'Z') || (Character >= '0' && Character <= '9'))
			{
				Filtered += Character;
			}
		}
		return FromUtf8(Filtered);
	}();
	return bOnlyAlphaNumeric ? *AlphaNumericName : *FullName;
}

const TCHAR* FLinuxPlatformProcess::UserDir()
{
	// XDG_DOCUMENTS_DIR is read from the environment only, else ~/Documents; a trailing slash is
	// always added.
	static const FString Dir = FromUtf8(WithTrailingSlash(EnvironmentOr("XDG_DOCUMENTS_DIR", WithTrailingSlash(HomeDirectory()) + "Documents")));
	return *Dir;
}

const TCHAR* FLinuxPlatformProcess::UserSettingsDir()
{
	static const FString Dir = FromUtf8(WithTrailingSlash(EnvironmentOr("XDG_CONFIG_HOME", WithTrailingSlash(HomeDirectory()) + ".config")));
	return *Dir;
}

const TCHAR* FLinuxPlatformProcess::UserTempDir()
{
	static const FString Dir = FromUtf8(WithTrailingSlash(EnvironmentOr("TMPDIR", "/tmp")));
	return *Dir;
}

const TCHAR* FLinuxPlatformProcess::UserHomeDir()
{
	static const FString Dir = FromUtf8(WithTrailingSlash(HomeDirectory()));
	return *Dir;
}

const TCHAR* FLinuxPlatformProcess::ApplicationSettingsDir()
{
	// A fixed folder under ~/.config, not affected by XDG_CONFIG_HOME.
	static const FString Dir = FromUtf8(WithTrailingSlash(HomeDirectory()) + ".config/Epic/");
	return *Dir;
}

FString FLinuxPlatformProcess::GetCurrentWorkingDirectory()
{
	return FromUtf8(CurrentDirectory());
}

uint32 FLinuxPlatformProcess::GetCurrentProcessId()
{
	return (uint32)getpid();
}

uint32 FLinuxPlatformProcess::GetCurrentCoreNumber()
{
	const int Core = sched_getcpu();
	return Core < 0 ? 0u : (uint32)Core;
}

void FLinuxPlatformProcess::LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error)
{
	if (Error)
	{
		*Error = FString();
	}
	if (URL == nullptr || *URL == 0)
	{
		UE_LOG(LogLinux, Warning, TEXT("LaunchURL was given no URL"));
		if (Error)
		{
			*Error = TEXT("No URL given");
		}
		return;
	}
	if (Parms && *Parms)
	{
		UE_LOG(LogLinux, Log, TEXT("LaunchURL: %s %s"), URL, Parms);
	}
	else
	{
		UE_LOG(LogLinux, Log, TEXT("LaunchURL: %s"), URL);
	}
}

bool FLinuxPlatformProcess::CanLaunchURL(const TCHAR* URL)
{
	return URL != nullptr && *URL != 0;
}

void FLinuxPlatformProcess::ExploreFolder(const TCHAR* FilePath)
{
	UE_LOG(LogLinux, Log, TEXT("ExploreFolder: %s"), FilePath ? FilePath : TEXT(""));
}

bool FLinuxPlatformProcess::ExecProcess(const TCHAR* URL, const TCHAR* Params, int32* OutReturnCode, FString* OutStdOut, FString* OutStdErr,
	const TCHAR* OptionalWorkingDirectory)
{
	// -1 stays when the program cannot be started or does not exit normally.
	if (OutReturnCode)
	{
		*OutReturnCode = -1;
	}
	if (URL == nullptr || *URL == 0)
	{
		UE_LOG(LogLinux, Warning, TEXT("ExecProcess was given no program"));
		return false;
	}

	std::vector<std::string> Arguments;
	Arguments.push_back(ToUtf8(URL));
	for (std::string& Argument : SplitArguments(ToUtf8(Params)))
	{
		Arguments.push_back(MoveTemp(Argument));
	}
	std::vector<char*> Argv;
	for (std::string& Argument : Arguments)
	{
		// Argv points into the strings of Arguments, which must stay alive and unchanged until the
		// spawn.
		Argv.push_back(Argument.data());
	}
	Argv.push_back(nullptr);

	int OutPipe[2];
	int ErrPipe[2];
	// O_CLOEXEC keeps these pipe ends out of any program this process starts; the dup2 copies onto
	// stdout and stderr are not close-on-exec, so the child keeps only those.
	if (pipe2(OutPipe, O_CLOEXEC) != 0)
	{
		return false;
	}
	if (pipe2(ErrPipe, O_CLOEXEC) != 0)
	{
		close(OutPipe[0]);
		close(OutPipe[1]);
		return false;
	}

	posix_spawn_file_actions_t Actions;
	posix_spawn_file_actions_init(&Actions);
	posix_spawn_file_actions_adddup2(&Actions, OutPipe[1], STDOUT_FILENO);
	posix_spawn_file_actions_adddup2(&Actions, ErrPipe[1], STDERR_FILENO);
	const std::string WorkingDirectory = ToUtf8(OptionalWorkingDirectory);
	if (!WorkingDirectory.empty())
	{
		// posix_spawn_file_actions_addchdir_np is a glibc extension; the child changes folder
		// before the program runs.
		posix_spawn_file_actions_addchdir_np(&Actions, WorkingDirectory.c_str());
	}
	pid_t ChildId = 0;
	// posix_spawnp searches PATH when the program name has no slash.
	const int SpawnResult = posix_spawnp(&ChildId, Argv[0], &Actions, nullptr, Argv.data(), environ);
	posix_spawn_file_actions_destroy(&Actions);
	// The parent's write ends are closed so reads reach end of file once the child and its
	// descendants close theirs; otherwise the loop below would never finish.
	close(OutPipe[1]);
	close(ErrPipe[1]);
	if (SpawnResult != 0)
	{
		close(OutPipe[0]);
		close(ErrPipe[0]);
		UE_LOG(LogLinux, Warning, TEXT("ExecProcess could not start '%s': %s"), URL, UTF8_TO_TCHAR(strerror(SpawnResult)));
		return false;
	}

	// Both pipes are drained together, so a child that fills one of them never blocks.
	std::string Output[2];
	pollfd Pipes[2] = {{OutPipe[0], POLLIN, 0}, {ErrPipe[0], POLLIN, 0}};
	int32 OpenPipes = 2;
	while (OpenPipes > 0)
	{
		if (poll(Pipes, 2, -1) < 0)
		{
			if (errno == EINTR)
			{
				continue;
			}
			// Any other poll failure abandons reading; pipes still open are closed below.
			break;
		}
		for (int32 Index = 0; Index < 2; ++Index)
		{
			// A closed pipe has fd -1, which poll ignores; end of file and hangup both show in
			// revents and end with a read of 0.
			if (Pipes[Index].fd < 0 || Pipes[Index].revents == 0)
			{
				continue;
			}
			char Buffer[4096];
			const ssize_t Read = read(Pipes[Index].fd, Buffer, sizeof(Buffer));
			if (Read > 0)
			{
				Output[Index].append(Buffer, (size_t)Read);
			}
			else if (Read == 0 || errno != EINTR)
			{
				close(Pipes[Index].fd);
				Pipes[Index].fd = -1;
				--OpenPipes;
			}
		}
	}
	for (pollfd& Pipe : Pipes)
	{
		if (Pipe.fd >= 0)
		{
			close(Pipe.fd);
		}
	}

	int Status = 0;
	// Retried on EINTR so a signal does not leave the child unreaped.
	while (waitpid(ChildId, &Status, 0) < 0 && errno == EINTR)
	{
	}
	// The exit status, 0 to 255, when the child exited normally; -1 when a signal ended it. The
	// call returns true whatever that code is.
	if (OutReturnCode)
	{
		*OutReturnCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
	}
	if (OutStdOut)
	{
		*OutStdOut = FromUtf8(Output[0]);
	}
	if (OutStdErr)
	{
		*OutStdErr = FromUtf8(Output[1]);
	}
	return true;
}

bool FLinuxPlatformProcess::IsApplicationRunning(uint32 ProcessId)
{
	// Signal 0 only checks that the process exists; EPERM means it exists but belongs to another
	// user.
	return kill((pid_t)ProcessId, 0) == 0 || errno == EPERM;
}
