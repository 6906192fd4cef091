/*
 * Exercises the Linux process layer: loading shared libraries through a stack of pushed search
 * folders, looking up exports, which loaded symbols other libraries can see, running child
 * processes, and the environment, clipboard, GUID, message box and exit-request helpers. Library
 * tests copy fixtures from the build-supplied folder into a temporary folder under new names
 * before loading them. Failures are checked through FLogCapture, looking for a message with its
 * category and verbosity.
 */
#include "CoreMinimal.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "LogCapture.h"
#include "TestTempDirectory.h"
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#ifndef NORVO_CORE_DLL_FIXTURE_DIR
#error "The build gives the folder of the shared-library fixtures"
#endif

namespace
{
	typedef int (*FAddFunction)(int, int);
	typedef int (*FLateBoundFunction)();

	// The #error above makes the build define this folder; every fixture path is built from it.
	const std::string FixtureDir = NORVO_CORE_DLL_FIXTURE_DIR;

	FString ToFString(const std::string& Text)
	{
		return FString(UTF8_TO_TCHAR(Text.c_str()));
	}

	/** Copies a fixture library into Folder under NewName; a copy has a name no other test has loaded. */
	void CopyFixture(const char* FixtureName, const std::string& Folder, const char* NewName)
	{
		// overwrite_existing lets a name be copied again into a folder that already holds it
		// instead of copy_file throwing.
		std::filesystem::copy_file(FixtureDir + "/" + FixtureName, Folder + "/" + NewName, std::filesystem::copy_options::overwrite_existing);
	}
}

TEST(PlatformProcess, GetDllHandleFindsLibrariesThroughPushedFolders)
{
	FTestTempDirectory Temp;
	// The probe needs libCoreDllFixtureDependency: the loader finds it only because its folder is pushed.
	CopyFixture("libCoreDllFixture.so", Temp.Path(), "libNorvoDllProbe.so");
	CopyFixture("libCoreDllFixtureDependency.so", Temp.Path(), "libCoreDllFixtureDependency.so");
	const FString Folder = ToFString(Temp.Path());

	FLogCapture Log;
	// The temporary folder is not searched yet, so loading by bare name fails and logs the dlopen
	// error as a LogLinux warning.
	EXPECT_EQ(FPlatformProcess::GetDllHandle(TEXT("libNorvoDllProbe.so")), nullptr);
	EXPECT_TRUE(Log.Contains(TEXT("dlopen failed"), TEXT("LogLinux"), ELogVerbosity::Warning));

	// Pushing adds the folder to the list GetDllHandle searches; GetDllDirectories exposes that
	// list.
	FPlatformProcess::PushDllDirectory(*Folder);
	EXPECT_TRUE(FPlatformProcess::GetDllDirectories().Contains(Folder));
	void* Handle = FPlatformProcess::GetDllHandle(TEXT("libNorvoDllProbe.so"));
	ASSERT_NE(Handle, nullptr) << TCHAR_TO_UTF8(*Log.Dump());

	FAddFunction Add = (FAddFunction)FPlatformProcess::GetDllExport(Handle, TEXT("NorvoFixtureAdd"));
	ASSERT_NE(Add, nullptr);
	EXPECT_EQ(Add(2, 3), 1005);
	// A name the library does not export gives nullptr rather than an error.
	EXPECT_EQ(FPlatformProcess::GetDllExport(Handle, TEXT("NoSuchExport")), nullptr);
	FPlatformProcess::FreeDllHandle(Handle);

	// A trailing slash names the same folder.
	FPlatformProcess::PopDllDirectory(*(Folder + TEXT("/")));
	EXPECT_FALSE(FPlatformProcess::GetDllDirectories().Contains(Folder));
	EXPECT_FALSE(Log.Contains(TEXT("not in the library search list")));
	// The folder is already gone, so this second pop has nothing to remove and logs a LogLinux
	// warning instead.
	FPlatformProcess::PopDllDirectory(*Folder);
	EXPECT_TRUE(Log.Contains(TEXT("not in the library search list"), TEXT("LogLinux"), ELogVerbosity::Warning));
}

TEST(PlatformProcess, GetDllHandleRefusesWhatIsNotALoadableLibrary)
{
	FTestTempDirectory Temp;
	{
		std::ofstream NotALibrary(Temp / "libNotALibrary.so");
		NotALibrary << "plain text, not a shared library\n";
	}
	struct FCase
	{
		std::string Path;
		const TCHAR* ExpectedInMessage;
	};
	// Three ways to fail: a missing file, a file holding plain text and an empty name. Each must
	// log exactly one "dlopen failed" warning whose text carries the reason or the path.
	const FCase Cases[] = {
		{Temp / "libMissing.so", TEXT("No such file")},
		{Temp / "libNotALibrary.so", TEXT("libNotALibrary.so")},
		{"", TEXT("no file name")},
	};
	for (const FCase& Case : Cases)
	{
		// A fresh capture per case, so Count sees only this call's warnings.
		FLogCapture Log;
		EXPECT_EQ(FPlatformProcess::GetDllHandle(*ToFString(Case.Path)), nullptr) << Case.Path;
		EXPECT_EQ(Log.Count(TEXT("dlopen failed"), TEXT("LogLinux"), ELogVerbosity::Warning), 1) << Case.Path;
		EXPECT_TRUE(Log.Contains(Case.ExpectedInMessage)) << TCHAR_TO_UTF8(*Log.Dump());
	}
	// A null handle is accepted and gives nullptr.
	EXPECT_EQ(FPlatformProcess::GetDllExport(nullptr, TEXT("NorvoFixtureAdd")), nullptr);
}

TEST(PlatformProcess, LibrariesBindLazilyToLibrariesLoadedLater)
{
	FTestTempDirectory Temp;
	CopyFixture("libCoreDllFixtureLateBound.so", Temp.Path(), "libCoreDllFixtureLateBound.so");
	CopyFixture("libCoreDllFixtureProvider.so", Temp.Path(), "libCoreDllFixtureProvider.so");

	// Loads although the function it calls is not defined anywhere yet.
	void* LateBound = FPlatformProcess::GetDllHandle(*ToFString(Temp / "libCoreDllFixtureLateBound.so"));
	ASSERT_NE(LateBound, nullptr);
	// The provider is loaded after LateBound, so the call below reaches the provider's function
	// only if LateBound resolves it at first call rather than at load, and only if the provider's
	// symbols are visible globally.
	void* Provider = FPlatformProcess::GetDllHandle(*ToFString(Temp / "libCoreDllFixtureProvider.so"));
	ASSERT_NE(Provider, nullptr);

	FLateBoundFunction Call = (FLateBoundFunction)FPlatformProcess::GetDllExport(LateBound, TEXT("NorvoFixtureCallLateBound"));
	ASSERT_NE(Call, nullptr);
	EXPECT_EQ(Call(), 42);
}

// A module library is opened as the engine opens it on Linux, its symbols kept to itself: a library loaded later
// resolves nothing through it. A library that is no module, or a module that asks for global symbols through its
// ue4_module_options, goes into the global scope.
TEST(PlatformProcess, GetDllHandleKeepsAModulesSymbolsToItself)
{
	struct FCase
	{
		const char* Fixture;
		const char* Function;
		bool bGlobal;
	};
	// bGlobal says whether the function must be findable through RTLD_DEFAULT after the load; only
	// the first row, a module without the global option, stays local.
	const FCase Cases[] = {
		{"libCoreDllFixtureModule.so", "NorvoFixtureModuleFunction", false},
		{"libCoreDllFixtureGlobalModule.so", "NorvoFixtureGlobalModuleFunction", true},
		{"libCoreDllFixturePlain.so", "NorvoFixturePlainFunction", true},
	};
	for (const FCase& Case : Cases)
	{
		void* Handle = FPlatformProcess::GetDllHandle(*ToFString(FixtureDir + "/" + Case.Fixture));
		ASSERT_NE(Handle, nullptr) << Case.Fixture;
		EXPECT_NE(FPlatformProcess::GetDllExport(Handle, *ToFString(Case.Function)), nullptr) << Case.Fixture;
		// RTLD_DEFAULT searches only the global scope, so it finds the function exactly when the
		// library's symbols were made global; GetDllExport on the handle finds it either way.
		EXPECT_EQ(dlsym(RTLD_DEFAULT, Case.Function) != nullptr, Case.bGlobal) << Case.Fixture;
		FPlatformProcess::FreeDllHandle(Handle);
	}
}

TEST(PlatformProcess, FoldersAndNamesDescribeThisProcess)
{
	// /proc/self/exe links to the running executable; the substring up to and including its last
	// '/' is the folder BaseDir must report, trailing '/' included because of the +1.
	const std::string Executable = std::filesystem::read_symlink("/proc/self/exe").string();
	const std::string ExecutableFolder = Executable.substr(0, Executable.find_last_of('/') + 1);
	EXPECT_EQ(FString(FPlatformProcess::BaseDir()), ToFString(ExecutableFolder));
	EXPECT_STREQ(TCHAR_TO_UTF8(FPlatformProcess::ExecutableName()), "CoreTests");
	EXPECT_EQ(FPlatformProcess::GetCurrentProcessId(), (uint32)getpid());

	EXPECT_EQ(FString(FPlatformProcess::GetModulePrefix()), TEXT("lib"));
	EXPECT_EQ(FString(FPlatformProcess::GetModuleExtension()), TEXT("so"));
	EXPECT_EQ(FString(FPlatformProcess::GetBinariesSubdirectory()), TEXT("Linux"));
	EXPECT_TRUE(FPlatformProcess::GetModulesDirectory().EndsWith(TEXT("/Binaries/Linux/")));

	// Each user folder must be absolute and end in '/', so callers can append names directly.
	for (const TCHAR* Folder : {FPlatformProcess::UserDir(), FPlatformProcess::UserSettingsDir(), FPlatformProcess::UserTempDir(), FPlatformProcess::ApplicationSettingsDir()})
	{
		EXPECT_TRUE(FString(Folder).StartsWith(TEXT("/"))) << TCHAR_TO_UTF8(Folder);
		EXPECT_TRUE(FString(Folder).EndsWith(TEXT("/"))) << TCHAR_TO_UTF8(Folder);
	}
	EXPECT_FALSE(FString(FPlatformProcess::ComputerName()).IsEmpty());
	EXPECT_FALSE(FString(FPlatformProcess::UserName()).IsEmpty());
}

TEST(PlatformProcess, ExecProcessCapturesOutputAndExitCode)
{
	int32 ReturnCode = 0;
	FString StdOut;
	FString StdErr;
	// The quoted script reaches sh as the single argument after -c. It writes one line to each
	// stream and exits with 3, which comes back through ReturnCode while the two streams are
	// captured separately.
	ASSERT_TRUE(FPlatformProcess::ExecProcess(TEXT("/bin/sh"), TEXT("-c \"echo out; echo err >&2; exit 3\""), &ReturnCode, &StdOut, &StdErr));
	EXPECT_EQ(ReturnCode, 3);
	EXPECT_EQ(StdOut, TEXT("out\n"));
	EXPECT_EQ(StdErr, TEXT("err\n"));

	FLogCapture Log;
	// A program that cannot start makes ExecProcess return false, set ReturnCode to -1 and log a
	// warning; null output pointers are accepted.
	EXPECT_FALSE(FPlatformProcess::ExecProcess(TEXT("/no/such/program"), TEXT(""), &ReturnCode, nullptr, nullptr));
	EXPECT_EQ(ReturnCode, -1);
	EXPECT_TRUE(Log.Contains(TEXT("could not start"), TEXT("LogLinux"), ELogVerbosity::Warning));
}

TEST(PlatformMisc, EnvironmentCoresAndClipboard)
{
	// The value has spaces to show it is stored whole; setting it to the empty string afterwards
	// makes the lookup return empty.
	FPlatformMisc::SetEnvironmentVar(TEXT("NORVO_PLATFORM_TEST"), TEXT("Value with spaces"));
	EXPECT_EQ(FPlatformMisc::GetEnvironmentVariable(TEXT("NORVO_PLATFORM_TEST")), TEXT("Value with spaces"));
	FPlatformMisc::SetEnvironmentVar(TEXT("NORVO_PLATFORM_TEST"), TEXT(""));
	EXPECT_TRUE(FPlatformMisc::GetEnvironmentVariable(TEXT("NORVO_PLATFORM_TEST")).IsEmpty());

	EXPECT_GE(FPlatformMisc::NumberOfCores(), 1);
	EXPECT_GE(FPlatformMisc::NumberOfCoresIncludingHyperthreads(), FPlatformMisc::NumberOfCores());
	EXPECT_EQ(FString(FPlatformMisc::GetUBTPlatform()), TEXT("Linux"));
	EXPECT_EQ(FString(FPlatformMisc::GetDefaultPathSeparator()), TEXT("/"));

	FPlatformMisc::ClipboardCopy(TEXT("copied"));
	FString Pasted;
	FPlatformMisc::ClipboardPaste(Pasted);
	EXPECT_EQ(Pasted, TEXT("copied"));

	FGuid First;
	FGuid Second;
	FPlatformMisc::CreateGuid(First);
	FPlatformMisc::CreateGuid(Second);
	EXPECT_TRUE(First.IsValid());
	EXPECT_NE(First, Second);

	FLogCapture Log;
	// The call returns without input: a Yes/No box answers No and its message text appears as a
	// LogLinux warning.
	EXPECT_EQ(FPlatformMisc::MessageBoxExt(EAppMsgType::YesNo, TEXT("Overwrite?"), TEXT("Question")), EAppReturnType::No);
	EXPECT_TRUE(Log.Contains(TEXT("Overwrite?"), TEXT("LogLinux"), ELogVerbosity::Warning));

	EXPECT_FALSE(IsEngineExitRequested());
	// RequestExit(false) sets the exit flag without ending the process; the global is cleared
	// right after so later tests in this process see no exit request.
	FPlatformMisc::RequestExit(false);
	EXPECT_TRUE(IsEngineExitRequested());
	GIsRequestingExit = false;
}
