/*
 * Tests how the engine loads, edits and saves the plugin's project settings. A fresh project must
 * read the defaults and expose the settings panel's metadata. Values written into the project's
 * DefaultGame.ini must be read back, and panel edits made through the Settings module must be
 * saved into that same file while edit conditions and limits hold. The remaining tests follow the
 * authentication token: it stays out of the shared DefaultGame.ini and the log and lives in a
 * per-user file only its owner may read. When the token appears in the shared file, only its line
 * is moved out, including across restarts and when the user's file cannot be written.
 */
#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "ISettingsModule.h"
#include "LogCapture.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "NorvoTestProject.h"
#include "NorvoVirtualProductionSettings.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
	// Reads the file from disk rather than from the config cache, so checks see what was actually
	// saved.
	FString ReadProjectGameIni()
	{
		FString Text;
		FFileHelper::LoadFileToString(Text, *FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("DefaultGame.ini")));
		return Text;
	}

	// Edits through the same section the settings panel uses, so edit conditions and limits apply
	// as they do for a user, and the result tells saved from refused.
	ESettingsEditResult Edit(const TCHAR* Property, const TCHAR* Value)
	{
		return FModuleManager::LoadModuleChecked<ISettingsModule>("Settings").EditProperty("Project", "Plugins", "Norvo Tessaly", Property, Value);
	}

	/** Whether the file may be read and written by its owner alone. */
	bool IsOwnerOnly(const FString& Filename)
	{
		namespace fs = std::filesystem;
		const fs::perms Permissions = fs::status(TCHAR_TO_UTF8(*Filename)).permissions();
		// Masks to the nine permission bits, for example 0600 passes while 0640 or 0644 fail.
		return (Permissions & fs::perms::all) == (fs::perms::owner_read | fs::perms::owner_write);
	}

	std::string ReadBytes(const std::string& Path)
	{
		// Binary mode, so line ends and UTF-16 bytes reach the comparison exactly as they are on
		// disk.
		std::ifstream Stream(Path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
	}
}

TEST(ProjectSettings, AFreshProjectReadsTheDefaults)
{
	// Constructed with no extra ini lines, so the plugin's section is absent and only defaults
	// apply.
	FNorvoTestProject Project;
	FScopedTestEngine Engine(Project.MakeOptions());
	ASSERT_TRUE(Engine.IsRunning());
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();

	EXPECT_EQ(Settings->Mode, ENorvoVirtualProductionMode::ZVP_AR);
	// 25000/1000 is 25 fps, which with 1920x1080 progressive gives the 1080p25 string checked
	// below.
	EXPECT_EQ(Settings->FrameRate, FFrameRate(25000, 1000));
	EXPECT_EQ(Settings->FrameSize, FIntPoint(1920, 1080));
	EXPECT_EQ(Settings->IoStandard, EMediaIOStandardType::Progressive);
	EXPECT_TRUE(Settings->bHasGenlockSync);
	EXPECT_TRUE(Settings->bHasTimecodeSync);
	EXPECT_TRUE(Settings->bPreKeyerOutputKey);
	EXPECT_EQ(Settings->Cameras, 3);
	EXPECT_EQ(Settings->DefaultTakeRecorderPreset, TEXT("NorvoTakePreset"));
	EXPECT_EQ(Settings->DefaultTakeLogDirectory, TEXT("C:\\UnrealTakes"));
	EXPECT_EQ(Settings->DefaultLiveLinkPreset, TEXT("Norvo"));
	EXPECT_TRUE(Settings->AuthenticationToken.IsEmpty());
	EXPECT_EQ(Settings->GetMediaFormatString(), TEXT("1080p25"));

	// What the settings panel shows: categories, conditions, limits and the masked token.
	const UClass* Class = UNorvoVirtualProductionSettings::StaticClass();
	// The panel is driven by the reflected properties' metadata, so these strings must match it
	// exactly.
	EXPECT_EQ(FindFProperty<FProperty>(Class, TEXT("bPreKeyerOutputKey"))->GetMetaData(TEXT("EditCondition")), TEXT("Mode==ENorvoVirtualProductionMode::ZVP_PreKeyer"));
	EXPECT_EQ(FindFProperty<FProperty>(Class, TEXT("SwitcherIpAddress"))->GetMetaData(TEXT("EditCondition")), TEXT("bIsDravik && bHasSwitcher"));
	EXPECT_EQ(FindFProperty<FProperty>(Class, TEXT("FrameRate"))->GetMetaData(TEXT("Category")), TEXT("Norvo | Format"));
	EXPECT_TRUE(FindFProperty<FProperty>(Class, TEXT("AuthenticationToken"))->HasMetaData(TEXT("PasswordField")));
	// Without CPF_Config the token is not saved along with the class's other config values.
	EXPECT_FALSE(FindFProperty<FProperty>(Class, TEXT("AuthenticationToken"))->HasAnyPropertyFlags(CPF_Config));
}

TEST(ProjectSettings, ValuesRoundTripThroughTheProjectsGameIni)
{
	// 30000/1001 is 29.97 fps, and the two + lines append to OtherMultiEngineIps in order.
	FNorvoTestProject Project(
		"[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\n"
		"Mode=ZVP_PreKeyer\n"
		"FrameRate=(Numerator=30000,Denominator=1001)\n"
		"FrameSize=(X=3840,Y=2160)\n"
		"IoStandard=Interlaced\n"
		"+OtherMultiEngineIps=10.0.0.2\n"
		"+OtherMultiEngineIps=10.0.0.3\n"
		"bDisableMultiEngine=True\n");
	FScopedTestEngine Engine(Project.MakeOptions());
	ASSERT_TRUE(Engine.IsRunning());
	UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();

	EXPECT_EQ(Settings->Mode, ENorvoVirtualProductionMode::ZVP_PreKeyer);
	EXPECT_EQ(Settings->FrameRate, FFrameRate(30000, 1001));
	EXPECT_EQ(Settings->FrameSize, FIntPoint(3840, 2160));
	EXPECT_EQ(Settings->IoStandard, EMediaIOStandardType::Interlaced);
	EXPECT_EQ(Settings->OtherMultiEngineIps, (TArray<FString>{TEXT("10.0.0.2"), TEXT("10.0.0.3")}));

	// The panel's edits are saved back into the same file; conditions and limits hold.
	EXPECT_EQ(Edit(TEXT("Mode"), TEXT("ZVP_VFX")), ESettingsEditResult::Saved);
	// Cameras is refused before bIsDravik is set and accepted afterwards, and the value 7 is
	// stored as 4, so the edit is limited to at most 4.
	EXPECT_EQ(Edit(TEXT("Cameras"), TEXT("7")), ESettingsEditResult::EditConditionFalse);
	EXPECT_EQ(Edit(TEXT("bIsDravik"), TEXT("True")), ESettingsEditResult::Saved);
	EXPECT_EQ(Edit(TEXT("Cameras"), TEXT("7")), ESettingsEditResult::Saved);
	EXPECT_EQ(Settings->Cameras, 4);
	// SwitcherIpAddress also needs bHasSwitcher (its condition is checked above), and
	// bPreKeyerOutputKey needs ZVP_PreKeyer, which the Mode edit moved away from.
	EXPECT_EQ(Edit(TEXT("SwitcherIpAddress"), TEXT("10.0.0.9")), ESettingsEditResult::EditConditionFalse);
	EXPECT_EQ(Edit(TEXT("bPreKeyerOutputKey"), TEXT("False")), ESettingsEditResult::EditConditionFalse);

	const FString GameIni = ReadProjectGameIni();
	// Mode is saved as its edited value, Cameras as the limited 4, and the array is written as +
	// lines.
	EXPECT_TRUE(GameIni.Contains(TEXT("Mode=ZVP_VFX"))) << *GameIni;
	EXPECT_TRUE(GameIni.Contains(TEXT("Cameras=4"))) << *GameIni;
	EXPECT_TRUE(GameIni.Contains(TEXT("+OtherMultiEngineIps=10.0.0.3"))) << *GameIni;
}

TEST(ProjectSettings, TheTokenStaysOutOfTheSharedFileAndTheLog)
{
	const FString Token = TEXT("qlr-secret-7f3a9");
	FNorvoTestProject Project(GNorvoQuietMultiEngine);
	{
		FLogCapture Log;
		FScopedTestEngine Engine(Project.MakeOptions());
		ASSERT_TRUE(Engine.IsRunning());
		EXPECT_EQ(Edit(TEXT("bUseRemoteRenderer"), TEXT("True")), ESettingsEditResult::Saved);
		EXPECT_EQ(Edit(TEXT("AuthenticationToken"), *Token), ESettingsEditResult::Saved);
		EXPECT_EQ(GetDefault<UNorvoVirtualProductionSettings>()->AuthenticationToken, Token);
		// Neither the token's value nor its key name may reach the shared file.
		EXPECT_FALSE(ReadProjectGameIni().Contains(Token));
		EXPECT_FALSE(ReadProjectGameIni().Contains(TEXT("AuthenticationToken")));

		FString UserIni;
		// The per-user file, whose path comes from the settings class, holds the token instead.
		FFileHelper::LoadFileToString(UserIni, *UNorvoVirtualProductionSettings::GetPerUserConfigFilename());
		EXPECT_TRUE(UserIni.Contains(Token)) << "kept in this user's own settings";
		EXPECT_TRUE(IsOwnerOnly(UNorvoVirtualProductionSettings::GetPerUserConfigFilename())) << "which no other user may read";
		EXPECT_FALSE(Log.Dump().Contains(Token));

		// Saving the engine's configuration again leaves the file to the user.
		GConfig->Flush(false);
		EXPECT_TRUE(IsOwnerOnly(UNorvoVirtualProductionSettings::GetPerUserConfigFilename()));
	}
}

TEST(ProjectSettings, ATokenLeftInTheSharedFileMovesToTheUserOnce)
{
	const FString Token = TEXT("qlr-legacy-42");
	// The token line sits in the same section as bDisableMultiEngine, so the move must remove one
	// line and keep its neighbour.
	FNorvoTestProject Project(std::string(GNorvoQuietMultiEngine) + "AuthenticationToken=qlr-legacy-42\n");
	FLogCapture Log;
	FScopedTestEngine Engine(Project.MakeOptions());
	ASSERT_TRUE(Engine.IsRunning());

	EXPECT_EQ(GetDefault<UNorvoVirtualProductionSettings>()->AuthenticationToken, Token);
	const FString GameIni = ReadProjectGameIni();
	EXPECT_FALSE(GameIni.Contains(TEXT("AuthenticationToken"))) << *GameIni;
	EXPECT_TRUE(GameIni.Contains(TEXT("bDisableMultiEngine=True"))) << "the rest of the section stays";
	FString UserIni;
	FFileHelper::LoadFileToString(UserIni, *UNorvoVirtualProductionSettings::GetPerUserConfigFilename());
	EXPECT_TRUE(UserIni.Contains(Token));
	EXPECT_FALSE(Log.Dump().Contains(Token));
}

namespace
{
	struct FSharedFileCase
	{
		const char* Name;
		bool bUtf16;
	};

	void PrintTo(const FSharedFileCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	class SharedFileTokenMove : public ::testing::TestWithParam<FSharedFileCase>
	{
	};

	/** The file's bytes: 8-bit text as it stands, or UTF-16 (little-endian, with its mark) of the same characters. */
	std::string EncodeSharedFile(const std::vector<std::string>& Lines, bool bUtf16)
	{
		// Writing each 8-bit character followed by a zero byte gives its UTF-16LE code unit for
		// ASCII and Latin-1 alike, for example 0xE9 becomes E9 00.
		std::string Bytes = bUtf16 ? std::string("\xFF\xFE", 2) : std::string();
		for (const std::string& Line : Lines)
		{
			for (const char Char : Line)
			{
				Bytes += Char;
				if (bUtf16)
				{
					Bytes += '\0';
				}
			}
		}
		return Bytes;
	}
}

TEST_P(SharedFileTokenMove, RemovesOnlyTheTokensLineAndLeavesEveryOtherByteOfTheSharedFile)
{
	// As people keep a shared file: comments, a repeated line, a line that is no setting, Windows line ends, and a
	// Latin-1 byte (or UTF-16 throughout).
	const std::string TokenLine = "AuthenticationToken=qlr-legacy-42\r\n";
	// The token line appears once in the list, while the repeated lines check that the move does
	// not merge duplicates.
	const std::vector<std::string> Before = {
		"; Shared project settings: kept under source control\r\n",
		"[/Script/EngineSettings.GeneralProjectSettings]\r\n",
		"ProjectName=Caf\xE9 Stage\r\n",
		"ProjectName=Caf\xE9 Stage\r\n",
		"\r\n",
		"[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\r\n",
		"bDisableMultiEngine=True\r\n",
		"; the render manager's token\r\n",
		TokenLine,
		"this line is no setting\r\n",
		"+RecorderIps=10.0.0.7\r\n",
		"+RecorderIps=10.0.0.7\r\n",
	};
	std::vector<std::string> After = Before;
	After.erase(std::find(After.begin(), After.end(), TokenLine));

	// Constructed with no extra ini, because the next line overwrites the shared file in full with
	// Before before the engine starts.
	FNorvoTestProject Project;
	const std::string SharedPath = Project.SourceDir() + "/Config/DefaultGame.ini";
	// Binary mode, so the \r\n line ends and the encoded bytes are written unchanged.
	std::ofstream(SharedPath, std::ios::binary | std::ios::trunc) << EncodeSharedFile(Before, GetParam().bUtf16);

	FLogCapture Log;
	FScopedTestEngine Engine(Project.MakeOptions());
	ASSERT_TRUE(Engine.IsRunning());
	EXPECT_EQ(GetDefault<UNorvoVirtualProductionSettings>()->AuthenticationToken, TEXT("qlr-legacy-42"));

	const std::string SharedIni = TCHAR_TO_UTF8(*FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("DefaultGame.ini")));
	// Compared byte for byte, so any change to encoding, line ends, comments or the repeated lines
	// fails.
	EXPECT_EQ(ReadBytes(SharedIni), EncodeSharedFile(After, GetParam().bUtf16));

	const FString UserIni = UNorvoVirtualProductionSettings::GetPerUserConfigFilename();
	FString UserText;
	ASSERT_TRUE(FFileHelper::LoadFileToString(UserText, *UserIni));
	EXPECT_TRUE(UserText.Contains(TEXT("AuthenticationToken=qlr-legacy-42"))) << *UserText;
	EXPECT_TRUE(IsOwnerOnly(UserIni));
	EXPECT_FALSE(Log.Dump().Contains(TEXT("qlr-legacy-42")));

	// After shutdown the file must still match, which shows the engine's exit did not write it
	// again.
	Engine.Shutdown();
	EXPECT_EQ(ReadBytes(SharedIni), EncodeSharedFile(After, GetParam().bUtf16)) << "nothing writes the file over when the engine ends";
}

INSTANTIATE_TEST_SUITE_P(Encodings, SharedFileTokenMove,
	::testing::Values(FSharedFileCase {"Latin1", false}, FSharedFileCase {"Utf16", true}),
	[](const ::testing::TestParamInfo<FSharedFileCase>& Info) { return std::string(Info.param.Name); });

namespace
{
	const TCHAR* const StoredToken = TEXT("qlr-stored-1d2e");
	const TCHAR* const RenewedToken = TEXT("qlr-renewed-9c4b");

	FString SharedIniPath()
	{
		return FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("DefaultGame.ini"));
	}

	/** Writes a token line into the shared file's settings section, as a user renewing the token by hand does. */
	void WriteTokenIntoSharedFile(const FString& SharedIni, const FString& Token)
	{
		// Appends a fresh section header with the line, so the token lands in the settings section
		// even when the file ends in another section.
		std::ofstream(TCHAR_TO_UTF8(*SharedIni), std::ios::binary | std::ios::app) << "\n[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\nAuthenticationToken=" << TCHAR_TO_UTF8(*Token) << "\n";
	}

	FString ReadUserIni()
	{
		FString Text;
		FFileHelper::LoadFileToString(Text, *UNorvoVirtualProductionSettings::GetPerUserConfigFilename());
		return Text;
	}

	struct FTokenRenewalCase
	{
		const char* Name;
		/** The value of the line written into the shared file of a project whose user has StoredToken. */
		const TCHAR* SharedValue;
		/** The token used after the restart, and the one the user's store holds. */
		const TCHAR* UsedToken;
		/** What the start says, at which verbosity. */
		const TCHAR* Said;
		ELogVerbosity::Type Verbosity;
	};

	void PrintTo(const FTokenRenewalCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	class SharedFileTokenRenewal : public ::testing::TestWithParam<FTokenRenewalCase>
	{
	};
}

TEST_P(SharedFileTokenRenewal, TheSharedFilesTokenIsTheOneUsedAfterTheRestartAndTheSharedFileKeepsNone)
{
	const FTokenRenewalCase& Case = GetParam();
	// The first start moves StoredToken from the shared file into the user's store, which the
	// assertions below confirm before the renewal.
	FNorvoTestProject Project(std::string(GNorvoQuietMultiEngine) + "AuthenticationToken=" + TCHAR_TO_UTF8(StoredToken) + "\n");
	FLogCapture Log;
	FScopedTestEngine Engine(Project.MakeOptions());
	ASSERT_TRUE(Engine.IsRunning());
	ASSERT_EQ(GetDefault<UNorvoVirtualProductionSettings>()->AuthenticationToken, StoredToken);
	ASSERT_TRUE(ReadUserIni().Contains(StoredToken)) << "the project has run and stored its token";
	const FString SharedIni = SharedIniPath();
	const FString UserIni = UNorvoVirtualProductionSettings::GetPerUserConfigFilename();
	// The engine is stopped before the shared file is edited, so the restart reads the edited
	// file.
	Engine.Shutdown();

	WriteTokenIntoSharedFile(SharedIni, Case.SharedValue);
	// Clearing the log leaves only the restart's lines to check.
	Log.Clear();
	ASSERT_TRUE(Engine.Restart());

	// What the render-manager client reads and sends.
	EXPECT_EQ(GetDefault<UNorvoVirtualProductionSettings>()->AuthenticationToken, Case.UsedToken);
	FString SharedText;
	ASSERT_TRUE(FFileHelper::LoadFileToString(SharedText, *SharedIni));
	EXPECT_FALSE(SharedText.Contains(TEXT("AuthenticationToken"))) << *SharedText;
	EXPECT_TRUE(SharedText.Contains(TEXT("bDisableMultiEngine=True"))) << "the rest of the section stays";
	const FString UserText = ReadUserIni();
	// The trailing newline makes the match end at the token, so a value with extra characters
	// would not pass.
	EXPECT_TRUE(UserText.Contains(FString(TEXT("AuthenticationToken=")) + Case.UsedToken + TEXT("\n"))) << *UserText;
	// The user's file holds StoredToken only when it is also the token in use, so in the Renewed
	// case it must be replaced rather than kept alongside.
	EXPECT_EQ(UserText.Contains(StoredToken), FCString::Strcmp(Case.UsedToken, StoredToken) == 0) << *UserText;
	EXPECT_TRUE(IsOwnerOnly(UserIni));
	EXPECT_TRUE(Log.Contains(Case.Said, TEXT("LogNorvoVirtualProduction"), Case.Verbosity)) << *Log.Dump();
	EXPECT_FALSE(Log.Dump().Contains(StoredToken));
	EXPECT_FALSE(Log.Dump().Contains(RenewedToken));

	// And at every start after it, from the user's store alone.
	ASSERT_TRUE(Engine.Restart());
	EXPECT_EQ(GetDefault<UNorvoVirtualProductionSettings>()->AuthenticationToken, Case.UsedToken);
}

// The three cases are: a new value replaces the stored token; the same value only has its shared
// line removed; an empty value has its line removed while the stored token stays, with a warning.
INSTANTIATE_TEST_SUITE_P(Cases, SharedFileTokenRenewal,
	::testing::Values(
		FTokenRenewalCase {"Renewed", RenewedToken, RenewedToken, TEXT("replaces the one stored in"), ELogVerbosity::Log},
		// Both files hold the token, as a start that stopped between its two writes leaves them.
		FTokenRenewalCase {"AlreadyStored", StoredToken, StoredToken, TEXT("is moved to"), ELogVerbosity::Log},
		// An empty line is no token: the stored one stays.
		FTokenRenewalCase {"EmptyLine", TEXT(""), StoredToken, TEXT("holds an empty AuthenticationToken line, which is no token: the line is removed and the token stored in"), ELogVerbosity::Warning}),
	[](const ::testing::TestParamInfo<FTokenRenewalCase>& Info) { return std::string(Info.param.Name); });

TEST(ProjectSettings, ARenewedTokenThatCannotBeStoredStaysInTheSharedFileAndIsUsed)
{
	FNorvoTestProject Project(std::string(GNorvoQuietMultiEngine) + "AuthenticationToken=" + TCHAR_TO_UTF8(StoredToken) + "\n");
	FLogCapture Log;
	FScopedTestEngine Engine(Project.MakeOptions());
	ASSERT_TRUE(Engine.IsRunning());
	const FString SharedIni = SharedIniPath();
	const FString UserIni = UNorvoVirtualProductionSettings::GetPerUserConfigFilename();
	Engine.Shutdown();

	// The user's settings file cannot be written: a folder stands where it would be.
	namespace fs = std::filesystem;
	// Putting a directory at the user file's path makes writing that file fail.
	fs::remove(TCHAR_TO_UTF8(*UserIni));
	ASSERT_TRUE(fs::create_directory(TCHAR_TO_UTF8(*UserIni)));
	WriteTokenIntoSharedFile(SharedIni, RenewedToken);
	Log.Clear();
	ASSERT_TRUE(Engine.Restart());

	EXPECT_EQ(GetDefault<UNorvoVirtualProductionSettings>()->AuthenticationToken, RenewedToken) << "the newer token, never the stored one";
	FString SharedText;
	ASSERT_TRUE(FFileHelper::LoadFileToString(SharedText, *SharedIni));
	EXPECT_TRUE(SharedText.Contains(FString(TEXT("AuthenticationToken=")) + RenewedToken)) << "left where it is rather than lost";
	// The failure is logged at error level, and the next two lines check that neither token
	// appears in the log.
	EXPECT_TRUE(Log.Contains(TEXT("Could not move the authentication token from"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error)) << *Log.Dump();
	EXPECT_FALSE(Log.Dump().Contains(RenewedToken));
	EXPECT_FALSE(Log.Dump().Contains(StoredToken));
}
