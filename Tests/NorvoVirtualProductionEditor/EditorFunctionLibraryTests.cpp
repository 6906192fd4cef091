#include "CoreMinimal.h"
#include "Engine/World.h"
#include "Exporters/FbxExportOption.h"
#include "GameFramework/Actor.h"
#include "HAL/FileManager.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "MovieSceneCapture.h"
#include "CameraSettings/NorvoCameraSettingsBlueprintFunctionLibrary.h"
#include "NorvoCallerPaths.h"
#include "NorvoEditorFunctionLibrary.h"
#include "NorvoTestProject.h"
#include "NorvoVirtualProductionSettings.h"
#include "RenderManager/RenderManagerTestSupport.h"
#include "TestFolderTree.h"
#include "TestTempDirectory.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>
#include <limits>

// Texts the panels show and string comparisons need no engine running.

TEST(EditorFunctionLibrary, StringsCompareByTheirUnitsWithCaseAndPrefixFirst)
{
	struct FCase
	{
		FString A;
		FString B;
		bool bGreater;
		bool bLess;
	};
	const FCase Cases[] = {
		{TEXT("b"), TEXT("B"), true, false},  // lower case after upper case, unlike FString's case-blind operators
		{TEXT("a"), TEXT("B"), true, false},
		{TEXT("abc"), TEXT("abcd"), false, true},  // a prefix sorts first
		{TEXT("abd"), TEXT("abcd"), true, false},  // the first difference decides, not the length
		{TEXT("same"), TEXT("same"), false, false},
		{TEXT(""), TEXT(""), false, false},
		{TEXT(""), TEXT("a"), false, true},
		{FString(TEXT("\u00E9")), TEXT("z"), true, false},  // beyond ASCII
		{FString(TEXT("\uFFFD")), TEXT("a"), true, false},  // units above 0x7FFF count as unsigned
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(UNorvoEditorFunctionLibrary::SGreaterThan(Case.A, Case.B), Case.bGreater) << TCHAR_TO_UTF8(*Case.A) << " > " << TCHAR_TO_UTF8(*Case.B);
		EXPECT_EQ(UNorvoEditorFunctionLibrary::SLessThan(Case.A, Case.B), Case.bLess) << TCHAR_TO_UTF8(*Case.A) << " < " << TCHAR_TO_UTF8(*Case.B);
	}
}

TEST(CameraSettingsTexts, EachValueReadsAsThePanelShowsIt)
{
	struct FTintCase
	{
		float Tint;
		bool bDecimal;
		const TCHAR* Expected;
	};
	const FTintCase TintCases[] = {
		{1.26f, true, TEXT("+1.3")},
		{-0.04f, true, TEXT("-0.0")},
		{0.f, true, TEXT("+0.0")},
		{7.9f, false, TEXT("07")},
		{-3.2f, false, TEXT("-3")},
		{123.f, false, TEXT("123")},
		// What no camera sends still gives a text rather than an undefined conversion.
		{std::numeric_limits<float>::quiet_NaN(), false, TEXT("00")},
		{1e20f, false, TEXT("2147483647")},
	};
	for (const FTintCase& Case : TintCases)
	{
		EXPECT_EQ(UNorvoCameraSettingsBlueprintFunctionLibrary::TintText(Case.Tint, Case.bDecimal).ToString(), Case.Expected) << Case.Tint << " " << Case.bDecimal;
	}

	struct FRateCase
	{
		float Rate;
		bool bProgressive;
		const TCHAR* Expected;
	};
	const FRateCase RateCases[] = {{29.97f, false, TEXT("@29i")}, {25.f, true, TEXT("@25p")}, {59.94f, true, TEXT("@59p")}};
	for (const FRateCase& Case : RateCases)
	{
		FNorvoCameraSettingsProjectFrameRate Rate;
		Rate.FrameRate = Case.Rate;
		Rate.IsProgressive = Case.bProgressive;
		EXPECT_EQ(UNorvoCameraSettingsBlueprintFunctionLibrary::ToText(Rate).ToString(), Case.Expected);
	}

	struct FIdCase
	{
		int32 Id;
		bool bAsLetter;
		const TCHAR* Expected;
	};
	// The largest id wraps as a byte does, rather than overflow on its way to a letter.
	const FIdCase IdCases[] = {{0, true, TEXT("A")}, {25, true, TEXT("Z")}, {65, false, TEXT("A")}, {49, false, TEXT("1")}, {2147483647, true, TEXT("@")}};
	for (const FIdCase& Case : IdCases)
	{
		EXPECT_EQ(UNorvoCameraSettingsBlueprintFunctionLibrary::CameraIdString(Case.Id, Case.bAsLetter), Case.Expected) << Case.Id;
	}

	EXPECT_EQ(UNorvoCameraSettingsBlueprintFunctionLibrary::CCText(5600).ToString(), TEXT("5600")) << "no grouping separator";
	EXPECT_EQ(UNorvoCameraSettingsBlueprintFunctionLibrary::CCText(-150).ToString(), TEXT("-150"));
	EXPECT_EQ(UNorvoCameraSettingsBlueprintFunctionLibrary::CCText(0).ToString(), TEXT("0"));
}

TEST(EditorFunctionLibrary, CreatesOneDirectoryLevelAnywhereAndSaysWhenItCannot)
{
	FTestTempDirectory Temp;
	const FString Root = UTF8_TO_TCHAR(Temp.Path().c_str());
	const FString Child = Root / TEXT("Exports");
	EXPECT_TRUE(UNorvoEditorFunctionLibrary::CreateDirectory(Child));
	EXPECT_TRUE(IFileManager::Get().DirectoryExists(*Child));

	const FString Deep = Root / TEXT("Missing/Exports");
	EXPECT_FALSE(UNorvoEditorFunctionLibrary::CreateDirectory(Deep)) << "the parent must exist";
	EXPECT_FALSE(IFileManager::Get().DirectoryExists(*(Root / TEXT("Missing"))));

	const FString File = Root / TEXT("file.txt");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *File));
	EXPECT_FALSE(UNorvoEditorFunctionLibrary::CreateDirectory(File / TEXT("Below"))) << "a file is no parent";

	// "\" is a separator, as the engine reads it, and a folder's path may end in one.
	EXPECT_TRUE(UNorvoEditorFunctionLibrary::CreateDirectory(Root.Replace(TEXT("/"), TEXT("\\")) + TEXT("\\Renders\\")));
	EXPECT_TRUE(IFileManager::Get().DirectoryExists(*(Root / TEXT("Renders"))));

	// A way up in a full path is resolved once: the folder made is the one the resolved path names.
	EXPECT_TRUE(UNorvoEditorFunctionLibrary::CreateDirectory(Root / TEXT("Exports/Old/../Resolved")));
	EXPECT_TRUE(IFileManager::Get().DirectoryExists(*(Root / TEXT("Exports/Resolved"))));
	EXPECT_FALSE(IFileManager::Get().DirectoryExists(*(Root / TEXT("Exports/Old"))));

	// The folder made is the folder the path names, read once as the engine reads it; and never one named like a file
	// the engine writes, where that file could then no longer be saved. Nor one deeper or longer than the system holds,
	// nor one whose path a NUL would end early ("Stage.umap" rather than "Stage.umap<NUL>x").
	FString WithNul = Root / TEXT("Stage.umapXx");
	WithNul[WithNul.Len() - 2] = 0;
	FString TooDeep = Root;
	for (int32 Depth = Root.Len() - Root.Replace(TEXT("/"), TEXT("")).Len(); Depth <= NorvoCallerPaths::MaxDepthOfAnyPlatform; ++Depth)
	{
		TooDeep /= TEXT("d");
	}
	struct FCase
	{
		FString Path;
		const TCHAR* Reason;
	};
	const FCase Refused[] = {
		{WithNul, TEXT("it holds a NUL character")},
		{TooDeep, TEXT("129 folders and names deep")},
		{Root / FString::ChrN(256, TEXT('n')), TEXT("is 256 bytes long")},
		{Root / TEXT("Exports/..//Sneaked"), TEXT("empty part")},
		{Root / TEXT("Exports/..1"), TEXT("starts with \"..\"")},
		{Root / TEXT("Exports/.../Sneaked"), TEXT("starts with \"..\"")},
		{TEXT("/../Sneaked"), TEXT("goes up past the start")},
		{Root / TEXT("Sneaked."), TEXT("ends in a dot or a blank")},
		{Root / TEXT("Sneaked "), TEXT("ends in a dot or a blank")},
		{Root + TEXT("//Sneaked"), TEXT("empty part")},
		{Root / TEXT("Stage.umap"), TEXT("named like a file of the engine's")},
		{Root / TEXT("NorvoStagesSaveSlot.sav"), TEXT("named like a file of the engine's")},
		{Root / TEXT("DefaultGame.INI"), TEXT("named like a file of the engine's")},
		{Root / TEXT("Stage.uexp"), TEXT("named like a file of the engine's")},
		{Root / TEXT("Stage.ubulk"), TEXT("named like a file of the engine's")},
		{Root / TEXT("UE4Editor.modules"), TEXT("named like a file of the engine's")},
		{Root / TEXT("Norvo.uasset.0000000100000001.tmp"), TEXT("named like a file of the engine's")},
		{TEXT("C:/Exports"), TEXT("starts with a drive")},
		{TEXT(""), TEXT("the path is empty")},
	};
	const std::map<std::string, std::string> Before = ReadFolderTree(Temp.Path());
	FLogCapture Log;
	for (const FCase& Case : Refused)
	{
		Log.Clear();
		EXPECT_FALSE(UNorvoEditorFunctionLibrary::CreateDirectory(Case.Path)) << TCHAR_TO_UTF8(*Case.Path);
		EXPECT_TRUE(Log.Contains(TEXT("CreateDirectory does not make the folder"), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Error)) << TCHAR_TO_UTF8(*Case.Path);
		EXPECT_TRUE(Log.Contains(Case.Reason)) << TCHAR_TO_UTF8(*Case.Path) << "\n" << TCHAR_TO_UTF8(*Log.Dump());
	}
	EXPECT_EQ(ReadFolderTree(Temp.Path()), Before);
}

namespace
{
	using FEditorFunctionLibraryInEditor = FNorvoEngineTest;
}

TEST_F(FEditorFunctionLibraryInEditor, PrintsTheMessageLiterallyAtItsVerbosity)
{
	struct FCase
	{
		void (*Print)(FString);
		ELogVerbosity::Type Verbosity;
	};
	const FCase Cases[] = {
		{&UNorvoEditorFunctionLibrary::PrintToOutputLog, ELogVerbosity::Log},
		{&UNorvoEditorFunctionLibrary::PrintWarningToOutputLog, ELogVerbosity::Warning},
		{&UNorvoEditorFunctionLibrary::PrintErrorToOutputLog, ELogVerbosity::Error},
	};
	for (const FCase& Case : Cases)
	{
		FLogCapture Log;
		Case.Print(TEXT("50% done: %s%d %n"));
		const TArray<FCapturedLogLine> Lines = Log.GetLines();
		ASSERT_EQ(Lines.Num(), 1) << TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_EQ(Lines[0].Text, TEXT("50% done: %s%d %n"));
		EXPECT_EQ(Lines[0].Category, FName(TEXT("LogNorvoVirtualProductionEditor")));
		EXPECT_EQ(Lines[0].Verbosity, Case.Verbosity);
	}
}

TEST_F(FEditorFunctionLibraryInEditor, FbxOptionsCarryTheCompatibilityAndTheExportSwitches)
{
	for (const EFbxExportCompatibility Compatibility : {FBX_2011, FBX_2019})
	{
		FLogCapture Log;
		UFbxExportOption* Options = UNorvoEditorFunctionLibrary::GetFbxOptions(Compatibility);
		ASSERT_NE(Options, nullptr);
		EXPECT_EQ(Options->GetOutermost(), GetTransientPackage());
		EXPECT_EQ(Options->FbxExportCompatibility.GetValue(), Compatibility);
		// In the exporter's declaration order: text output and the X front axis off, the rest on but the eighth.
		// One-bit fields of the engine's uint32, read as they are stored.
		const uint32 Switches[] = {Options->bASCII, Options->bForceFrontXAxis, Options->VertexColor, Options->LevelOfDetail, Options->Collision,
			Options->bExportMorphTargets, Options->bExportPreviewMesh, Options->MapSkeletalMotionToRoot, Options->bExportLocalTime};
		const bool Expected[] = {false, false, true, true, true, true, true, false, true};
		for (int32 Index = 0; Index < 9; ++Index)
		{
			EXPECT_EQ(Switches[Index] != 0, Expected[Index]) << "switch " << Index + 1;
		}
		EXPECT_TRUE(Log.Contains(Options->GetFullName(), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Log));
	}
	EXPECT_NE(UNorvoEditorFunctionLibrary::GetFbxOptions(FBX_2013), UNorvoEditorFunctionLibrary::GetFbxOptions(FBX_2013)) << "a new object per call";

	// The enum's MAX, which callers may send as one of its values, and what lies past it are no FBX version.
	FLogCapture Log;
	const uint8 Max = (uint8)StaticEnum<EFbxExportCompatibility>()->GetMaxEnumValue();
	for (const uint8 Value : {Max, (uint8)(Max + 1), (uint8)255})
	{
		EXPECT_EQ(UNorvoEditorFunctionLibrary::GetFbxOptions(TEnumAsByte<EFbxExportCompatibility>(Value)), nullptr) << (int32)Value;
		EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("GetFbxOptions: %d is no FBX export compatibility"), (int32)Value), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Error));
	}
}

TEST_F(FEditorFunctionLibraryInEditor, CaptureSettingsAndWorldChecks)
{
	UMovieSceneCapture* Capture = UNorvoEditorFunctionLibrary::GetCaptureSettings();
	ASSERT_NE(Capture, nullptr);
	EXPECT_EQ(Capture->GetClass(), UMovieSceneCapture::StaticClass());
	EXPECT_EQ(Capture->GetOutermost(), GetTransientPackage());
	EXPECT_NE(UNorvoEditorFunctionLibrary::GetCaptureSettings(), Capture);

	AActor* Actor = Engine.GetEditorWorld()->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
	EXPECT_TRUE(UNorvoEditorFunctionLibrary::HasValidWorld(Actor));
	FLogCapture Log;
	EXPECT_FALSE(UNorvoEditorFunctionLibrary::HasValidWorld(Capture)) << "an object outside any world";
	EXPECT_FALSE(UNorvoEditorFunctionLibrary::HasValidWorld(nullptr));
}

namespace
{
	class EditorFunctionLibraryRenderManager : public FRenderManagerTest
	{
	};
}

TEST_F(EditorFunctionLibraryRenderManager, SetupConvertsTheTokenAgainAndTheAddressIsTheSettingsOne)
{
	ASSERT_TRUE(Stage.WaitForProject()) << ToUtf8(Stage.Log.Dump());
	EXPECT_EQ(UNorvoEditorFunctionLibrary::GetRenderManagerAddress(), GetDefault<UNorvoVirtualProductionSettings>()->ManagerAddress);

	UNorvoEditorFunctionLibrary::RenderManagerSetup();
	EXPECT_FALSE(Stage.Manager()->IsTokenValid()) << "invalid until the new conversion answers";
	ASSERT_TRUE(Stage.RunUntil([this]() { return Stage.Manager()->IsTokenValid() && Stage.Service.requestCount("project") == 2; }));
	EXPECT_EQ(Stage.Service.requestCount("convert"), 2);
}
