/*
 * Checks the engine's path helpers against fixed string cases: joining, splitting into folder,
 * name and extension, collapsing '.' and '..', making paths relative or full, and the engine and
 * project folder layout. Most tests build a table whose actual values are computed while the table
 * is built, then compare each row with UTF-8 text through Narrow. The last test changes the
 * process-wide project path, so FProjectPathGuard clears it again however that test ends.
 */
#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/Paths.h"
#include "TestTempDirectory.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
	// Compares through std::string so a failing EXPECT_EQ prints readable UTF-8 rather than TCHAR
	// pointers; the converted buffer is copied at once because it only lives until the end of the
	// full expression.
	std::string Narrow(const FString& String)
	{
		return std::string(TCHAR_TO_UTF8(*String));
	}

	/** Restores "no project" when a test that pointed the engine at one ends, however it ends. */
	struct FProjectPathGuard
	{
		~FProjectPathGuard() { FPaths::SetProjectFilePath(FString()); }
	};
}

TEST(Paths, CombineJoinsPiecesWithOneSeparator)
{
	struct FCase
	{
		FString Actual;
		const char* Expected;
	};
	const FString Root = TEXT("/root");
	// The rows pin down the seam between pieces: "a/" and "/b" still give "a/b", but repeated
	// separators inside a piece stay, so "a//" and "//b" give "a//b". An empty first piece adds no
	// leading '/', an empty last piece leaves a trailing one, and a trailing backslash counts as a
	// separator.
	const FCase Cases[] = {
		{FPaths::Combine(TEXT("a"), TEXT("b")), "a/b"},
		{FPaths::Combine(TEXT("a/"), TEXT("/b")), "a/b"},
		{FPaths::Combine(TEXT("a/"), TEXT("b")), "a/b"},
		{FPaths::Combine(TEXT("a"), TEXT("/b")), "a/b"},
		{FPaths::Combine(TEXT("a//"), TEXT("//b")), "a//b"},
		{FPaths::Combine(TEXT(""), TEXT("b")), "b"},
		{FPaths::Combine(TEXT("a"), TEXT("")), "a/"},
		{FPaths::Combine(Root, TEXT("mid/"), FString(TEXT("/leaf.txt"))), "/root/mid/leaf.txt"},
		{FPaths::Combine(TEXT("C:\\dir\\"), TEXT("file")), "C:\\dir\\file"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Narrow(Case.Actual), Case.Expected);
	}
}

TEST(Paths, PiecesOfAPath)
{
	struct FCase
	{
		const TCHAR* Path;
		const char* Folder;
		const char* Clean;
		const char* Base;
		const char* BaseKeepingPath;
		const char* Extension;
		const char* ExtensionWithDot;
		const char* Leaf;
	};
	// Only the last element is searched for a dot, so "/a/b.dir/c" has no extension and "c.tar.gz"
	// splits at its last dot into "c.tar" and "gz". A path ending in '/' has an empty clean name
	// while GetPathLeaf still gives "b", and ".hidden" has an empty base.
	const FCase Cases[] = {
		{TEXT("/a/b/c.txt"), "/a/b", "c.txt", "c", "/a/b/c", "txt", ".txt", "c.txt"},
		{TEXT("/a/b.dir/c"), "/a/b.dir", "c", "c", "/a/b.dir/c", "", "", "c"},
		{TEXT("c.tar.gz"), "", "c.tar.gz", "c.tar", "c.tar", "gz", ".gz", "c.tar.gz"},
		{TEXT("/a/b/"), "/a/b", "", "", "/a/b/", "", "", "b"},
		{TEXT("dir\\file.ini"), "dir", "file.ini", "file", "dir\\file", "ini", ".ini", "file.ini"},
		{TEXT(".hidden"), "", ".hidden", "", "", "hidden", ".hidden", ".hidden"},
		{TEXT("noext"), "", "noext", "noext", "noext", "", "", "noext"},
	};
	for (const FCase& Case : Cases)
	{
		// Adds the input path to every failure in this iteration, since the expectations alone do
		// not say which row failed.
		SCOPED_TRACE(Narrow(Case.Path));
		EXPECT_EQ(Narrow(FPaths::GetPath(Case.Path)), Case.Folder);
		EXPECT_EQ(Narrow(FPaths::GetCleanFilename(Case.Path)), Case.Clean);
		EXPECT_EQ(Narrow(FPaths::GetBaseFilename(Case.Path)), Case.Base);
		EXPECT_EQ(Narrow(FPaths::GetBaseFilename(Case.Path, false)), Case.BaseKeepingPath);
		EXPECT_EQ(Narrow(FPaths::GetExtension(Case.Path)), Case.Extension);
		EXPECT_EQ(Narrow(FPaths::GetExtension(Case.Path, true)), Case.ExtensionWithDot);
		EXPECT_EQ(Narrow(FPaths::GetPathLeaf(Case.Path)), Case.Leaf);
	}

	// ChangeExtension only replaces an extension that exists, so "file" stays unchanged and the
	// dot in folder "b.c" is never taken for one; SetExtension adds one when there is none.
	EXPECT_EQ(Narrow(FPaths::ChangeExtension(TEXT("/a/b.c/file.txt"), TEXT("ini"))), "/a/b.c/file.ini");
	EXPECT_EQ(Narrow(FPaths::ChangeExtension(TEXT("/a/b.c/file"), TEXT(".ini"))), "/a/b.c/file");
	EXPECT_EQ(Narrow(FPaths::SetExtension(TEXT("/a/b.c/file"), TEXT(".ini"))), "/a/b.c/file.ini");
	EXPECT_EQ(Narrow(FPaths::SetExtension(TEXT("file.txt"), TEXT("json"))), "file.json");

	FString Folder, Name, Extension;
	FPaths::Split(TEXT("/p/q/name.uasset"), Folder, Name, Extension);
	EXPECT_EQ(Narrow(Folder + TEXT("|") + Name + TEXT("|") + Extension), "/p/q|name|uasset");
}

TEST(Paths, NormalisingAndCollapsingRelativeDirectories)
{
	struct FCase
	{
		const TCHAR* Path;
		bool bCollapses;
		const char* Expected;
	};
	// The call edits the path in place and returns false when a '..' would climb above the first
	// element, as in "/a/../.." or a leading "..". Failing rows give no expected text, so only the
	// return value is checked; "/a/.." collapses to an empty string, not "/".
	const FCase Cases[] = {
		{TEXT("/a/b/../c"), true, "/a/c"},
		{TEXT("/a/b/../../c"), true, "/c"},
		{TEXT("/a/./b"), true, "/a/b"},
		{TEXT("/a/b/./../c"), true, "/a/c"},
		{TEXT("/a/.."), true, ""},
		{TEXT("/a/../.."), false, nullptr},
		{TEXT("../a"), false, nullptr},
		{TEXT("/a/b/c/../../../.."), false, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Narrow(Case.Path));
		FString Path = Case.Path;
		EXPECT_EQ(FPaths::CollapseRelativeDirectories(Path), Case.bCollapses);
		if (Case.Expected)
		{
			EXPECT_EQ(Narrow(Path), Case.Expected);
		}
	}

	FString Windows = TEXT("C:\\Stage\\Content\\");
	// NormalizeFilename only turns backslashes into '/', keeping the trailing separator that
	// NormalizeDirectoryName then removes.
	FPaths::NormalizeFilename(Windows);
	EXPECT_EQ(Narrow(Windows), "C:/Stage/Content/");
	FPaths::NormalizeDirectoryName(Windows);
	EXPECT_EQ(Narrow(Windows), "C:/Stage/Content");
	FString Doubled = TEXT("/a//b///c");
	FPaths::RemoveDuplicateSlashes(Doubled);
	EXPECT_EQ(Narrow(Doubled), "/a/b/c");
}

TEST(Paths, RelativeAndFullPaths)
{
	// The second path is resolved against the first and collapsed: "/base/dir/" plus "../x/y"
	// gives "/base/x/y". An absolute second path replaces the base.
	EXPECT_EQ(Narrow(FPaths::ConvertRelativePathToFull(TEXT("/base/dir/"), TEXT("../x/y"))), "/base/x/y");
	EXPECT_EQ(Narrow(FPaths::ConvertRelativePathToFull(TEXT("/base/dir"), TEXT("sub/./f"))), "/base/dir/sub/f");
	EXPECT_EQ(Narrow(FPaths::ConvertRelativePathToFull(TEXT("/base"), TEXT("/abs/p"))), "/abs/p");
	// Climbing above the root cannot be resolved and is left as it is.
	EXPECT_EQ(Narrow(FPaths::ConvertRelativePathToFull(TEXT("/base"), TEXT("../.."))), "/..");
	// One argument: relative to the process's base folder, as in the engine.
	EXPECT_EQ(Narrow(FPaths::ConvertRelativePathToFull(TEXT("x/../y"))), Narrow(FString(FPlatformProcess::BaseDir()) + TEXT("y")));

	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* RelativeTo;
		const char* Expected;
	};
	// "/a/b" without a trailing '/' means folder "/a", giving "b/c"; "/a/b/c" means folder "/a/b",
	// so the path "/a/b" becomes empty. Elements compare ignoring case, and '..' in the path is
	// collapsed before comparing.
	const FCase Cases[] = {
		{TEXT("/a/b/c/file.txt"), TEXT("/a/b/"), "c/file.txt"},
		// Without a trailing '/', the last element is a file and its folder counts.
		{TEXT("/a/b/c/file.txt"), TEXT("/a/b/other.txt"), "c/file.txt"},
		{TEXT("/a/b/c"), TEXT("/a/b"), "b/c"},
		{TEXT("/a/x/y"), TEXT("/a/b/c/"), "../../x/y"},
		{TEXT("/a/b"), TEXT("/a/b/c"), ""},
		{TEXT("/a/B/c"), TEXT("/a/b/"), "c"},
		{TEXT("/a/b/../d/e"), TEXT("/a/d/"), "e"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Narrow(FString(Case.Path) + TEXT(" relative to ") + Case.RelativeTo));
		FString Path = Case.Path;
		EXPECT_TRUE(FPaths::MakePathRelativeTo(Path, Case.RelativeTo));
		EXPECT_EQ(Narrow(Path), Case.Expected);
	}

	// A leading '/' and a drive letter both count as absolute. IsSamePath collapses both sides but
	// stays case-sensitive, and IsUnderDirectory matches whole elements, so "/a/bc" is not under
	// "/a/b".
	EXPECT_TRUE(FPaths::IsRelative(TEXT("a/b")));
	EXPECT_FALSE(FPaths::IsRelative(TEXT("/a")));
	EXPECT_FALSE(FPaths::IsRelative(TEXT("C:/a")));
	EXPECT_TRUE(FPaths::IsSamePath(TEXT("/a//b/../c"), TEXT("/a/c")));
	EXPECT_FALSE(FPaths::IsSamePath(TEXT("/a/c"), TEXT("/a/C")));
	EXPECT_TRUE(FPaths::IsUnderDirectory(TEXT("/a/b/c"), TEXT("/a/b/")));
	EXPECT_FALSE(FPaths::IsUnderDirectory(TEXT("/a/bc"), TEXT("/a/b")));
}

TEST(Paths, EngineAndProjectFoldersFollowTheRunningProject)
{
	// Declared first, so its destructor runs after every other local, including the temporary
	// folder, and also when an ASSERT ends the test early.
	FProjectPathGuard Guard;
	const FString EngineDir = FPaths::EngineDir();
	// Every folder below is compared as EngineDir plus a suffix, so its trailing '/' is a
	// precondition for the rest of the test.
	ASSERT_TRUE(EngineDir.EndsWith(TEXT("/")));
	EXPECT_FALSE(FPaths::IsRelative(EngineDir));
	// The engine folder is where the Core library was staged from.
	EXPECT_TRUE(IFileManager::Get().FileExists(*(EngineDir + TEXT("Binaries/Linux/libUE4Editor-Core.so"))));
	EXPECT_EQ(Narrow(FPaths::EnginePluginsDir()), Narrow(EngineDir + TEXT("Plugins/")));
	EXPECT_EQ(Narrow(FPaths::EngineContentDir()), Narrow(EngineDir + TEXT("Content/")));
	EXPECT_EQ(Narrow(FPaths::EngineConfigDir()), Narrow(EngineDir + TEXT("Config/")));
	// User layouts stay inside the staged tree like every other folder the engine writes to.
	EXPECT_EQ(Narrow(FPaths::EngineUserLayoutDir()), Narrow(EngineDir + TEXT("Saved/Config/Layouts/")));
	EXPECT_EQ(Narrow(FPaths::RootDir() + FPaths::GetPathLeaf(EngineDir) + TEXT("/")), Narrow(EngineDir));
	const FString ToRoot = FPaths::GetRelativePathToRoot();
	// GetRelativePathToRoot is relative to the process's base folder, so the one-argument overload
	// resolves it to RootDir.
	EXPECT_EQ(Narrow(FPaths::ConvertRelativePathToFull(ToRoot)), Narrow(FPaths::RootDir()));
	FString Standard = EngineDir + TEXT("Content//Maps/Stage.umap");
	// A path under the root is rewritten as ToRoot plus its part below the root, with the doubled
	// '/' removed; a path outside the root comes back unchanged.
	FPaths::MakeStandardFilename(Standard);
	EXPECT_EQ(Narrow(Standard), Narrow(ToRoot + FPaths::GetPathLeaf(EngineDir) + TEXT("/Content/Maps/Stage.umap")));
	FString Outside = TEXT("/elsewhere/file.txt");
	FPaths::MakeStandardFilename(Outside);
	EXPECT_EQ(Narrow(Outside), "/elsewhere/file.txt");

	FTestTempDirectory Temp;
	const FString ProjectRoot = FString(Temp.Path().c_str()) + TEXT("/Stage/");
	FPaths::SetProjectFilePath(ProjectRoot + TEXT("Stage.uproject"));
	EXPECT_TRUE(FPaths::IsProjectFilePathSet());
	EXPECT_EQ(Narrow(FPaths::GetProjectFilePath()), Narrow(ProjectRoot + TEXT("Stage.uproject")));

	struct FCase
	{
		FString Actual;
		const TCHAR* Below;
	};
	// Each Actual is computed while this array is built, after SetProjectFilePath above; moving
	// the array before that call would compare against the previous project.
	const FCase Cases[] = {
		{FPaths::ProjectDir(), TEXT("")},
		{FPaths::ProjectContentDir(), TEXT("Content/")},
		{FPaths::ProjectConfigDir(), TEXT("Config/")},
		{FPaths::ProjectSavedDir(), TEXT("Saved/")},
		{FPaths::ProjectLogDir(), TEXT("Saved/Logs/")},
		{FPaths::ProjectPluginsDir(), TEXT("Plugins/")},
		{FPaths::ProjectIntermediateDir(), TEXT("Intermediate/")},
		{FPaths::GeneratedConfigDir(), TEXT("Saved/Config/")},
		{FPaths::ScreenShotDir(), TEXT("Saved/Screenshots/Linux/")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Narrow(Case.Actual), Narrow(ProjectRoot + Case.Below));
	}

	// A relative project path is taken from the folder the process was started in.
	FPaths::SetProjectFilePath(TEXT("Examples/../Examples/Stage/Stage.uproject"));
	// The "Examples/../Examples" part collapses, giving LaunchDir plus "Examples/Stage/".
	EXPECT_EQ(Narrow(FPaths::ProjectDir()), Narrow(FPaths::LaunchDir() + TEXT("Examples/Stage/")));
}
