#include "AjaCustomTimeStep.h"
#include "BlackmagicCustomTimeStep.h"
#include "CoreMinimal.h"
#include "LogCapture.h"
#include "Media/MediaTestSupport.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "NorvoTestProject.h"
#include "Viewports/NorvoVPEditorSubsystem.h"
#include "NorvoVirtualProductionEditorModule.h"
#include <gtest/gtest.h>

namespace
{
	FNorvoVirtualProductionEditorModule& EditorModule()
	{
		return FModuleManager::GetModuleChecked<FNorvoVirtualProductionEditorModule>("NorvoVirtualProductionEditor");
	}

	FString PackageFile(const FString& PackageName)
	{
		return FPackageName::LongPackageNameToFilename(PackageName, FPackageName::GetAssetPackageExtension());
	}

	using CustomTimeStepCreation = FNorvoEngineTest;
}

TEST_F(CustomTimeStepCreation, EachVendorsProtocolGetsItsTimeStepSavedToDisk)
{
	struct FCase
	{
		FName Protocol;
		UClass* Class;
		const TCHAR* Name;
	};
	const FCase Cases[] = {
		{TEXT("blackmagicdesign"), UBlackmagicCustomTimeStep::StaticClass(), TEXT("GenlockBlackmagic")},
		{TEXT("aja"), UAjaCustomTimeStep::StaticClass(), TEXT("GenlockAja")},
	};
	for (const FCase& Case : Cases)
	{
		UObject* Created = EditorModule().CreateCustomTimeStep(Case.Name, TEXT("/Game/Genlock"), Case.Protocol);
		ASSERT_NE(Created, nullptr) << Case.Name;
		EXPECT_EQ(Created->GetClass(), Case.Class);
		EXPECT_EQ(Created->GetPathName(), FString::Printf(TEXT("/Game/Genlock/%s.%s"), Case.Name, Case.Name));
		EXPECT_TRUE(FPaths::FileExists(PackageFile(Created->GetOutermost()->GetName()))) << "saved at once";
	}
}

TEST_F(CustomTimeStepCreation, AnUnknownProtocolMakesNothingAndAFailedCreationSaysSo)
{
	FLogCapture Log;
	EXPECT_EQ(EditorModule().CreateCustomTimeStep(TEXT("GenlockNdi"), TEXT("/Game/Genlock"), TEXT("ndi")), nullptr);
	EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error), 0) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_FALSE(FPaths::FileExists(PackageFile(TEXT("/Game/Genlock/GenlockNdi"))));

	ASSERT_NE(EditorModule().CreateCustomTimeStep(TEXT("Genlock"), TEXT("/Game/Genlock"), TEXT("aja")), nullptr);
	Log.Clear();
	EXPECT_EQ(EditorModule().CreateCustomTimeStep(TEXT("Genlock"), TEXT("/Game/Genlock"), TEXT("aja")), nullptr) << "the asset exists already";
	EXPECT_TRUE(Log.Contains(TEXT("Could not create CustomTimeStep for Genlock"), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Error));
}

namespace
{
	class OutputViewportEntities : public FNorvoMediaTest
	{
	};
}

TEST_F(OutputViewportEntities, TheModuleAnswersWhetherEachSignalsOutputViewportIsOpen)
{
	EXPECT_FALSE(EditorModule().HasViewportLayoutEntity(ENorvoMediaIOSignal::Fill));
	EXPECT_FALSE(EditorModule().HasViewportLayoutEntity(ENorvoMediaIOSignal::Key));
	OpenOutputPane(UNorvoVPEditorSubsystem::KeyViewportTypeName, TEXT("NorvoKeyOutputViewport"));
	EXPECT_TRUE(EditorModule().HasViewportLayoutEntity(ENorvoMediaIOSignal::Key));
	EXPECT_EQ(EditorModule().HasViewportLayoutEntity(ENorvoMediaIOSignal::Fill), UNorvoVPEditorSubsystem::Get()->HasViewportLayoutEntity(ENorvoMediaIOSignal::Fill));
}
