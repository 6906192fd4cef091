/*
 * Tests that the editor module creates assets and answers about its output viewports and overlay
 * widget. The custom time step, stream media source and erosion render target must each come back
 * as a new object at "<folder>/<name>.<name>" with its package file already on disk. The overlay
 * widget must be made once, kept until reset, and made anew after a reset. The fixtures come from
 * the shared engine and media test bases, which provide the running engine and the output pane
 * helper.
 */
#include "AjaCustomTimeStep.h"
#include "BlackmagicCustomTimeStep.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/TextBlock.h"
#include "CoreMinimal.h"
#include "Engine/TextureRenderTarget2D.h"
#include "LogCapture.h"
#include "Media/MediaTestSupport.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "NorvoTestProject.h"
#include "Viewports/NorvoVPEditorSubsystem.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "StreamMediaSource.h"
#include <gtest/gtest.h>

namespace
{
	// Asserts when the module is not loaded, so each test needs a running editor engine.
	FNorvoVirtualProductionEditorModule& EditorModule()
	{
		return FModuleManager::GetModuleChecked<FNorvoVirtualProductionEditorModule>("NorvoVirtualProductionEditor");
	}

	FString PackageFile(const FString& PackageName)
	{
		// Maps a long package name such as "/Game/Genlock/GenlockAja" to the file on disk with the
		// asset package extension, so a test can check the package was saved.
		return FPackageName::LongPackageNameToFilename(PackageName, FPackageName::GetAssetPackageExtension());
	}

	using CustomTimeStepCreation = FNorvoEngineTest;
	using ShippedTemplates = FNorvoEngineTest;
}

TEST_F(CustomTimeStepCreation, EachVendorsProtocolGetsItsTimeStepSavedToDisk)
{
	struct FCase
	{
		FName Protocol;
		UClass* Class;
		const TCHAR* Name;
	};
	// One row per vendor protocol: the protocol name the module is given, the class it must create
	// and the asset name to create it under.
	const FCase Cases[] = {
		{TEXT("blackmagicdesign"), UBlackmagicCustomTimeStep::StaticClass(), TEXT("GenlockBlackmagic")},
		{TEXT("aja"), UAjaCustomTimeStep::StaticClass(), TEXT("GenlockAja")},
	};
	for (const FCase& Case : Cases)
	{
		UObject* Created = EditorModule().CreateCustomTimeStep(Case.Name, TEXT("/Game/Genlock"), Case.Protocol);
		ASSERT_NE(Created, nullptr) << Case.Name;
		EXPECT_EQ(Created->GetClass(), Case.Class);
		// An asset's path name is its package followed by the object name, and both are the given
		// name, so "GenlockAja" in "/Game/Genlock" reads "/Game/Genlock/GenlockAja.GenlockAja".
		EXPECT_EQ(Created->GetPathName(), FString::Printf(TEXT("/Game/Genlock/%s.%s"), Case.Name, Case.Name));
		EXPECT_TRUE(FPaths::FileExists(PackageFile(Created->GetOutermost()->GetName()))) << "saved at once";
	}
}

TEST_F(CustomTimeStepCreation, AnUnknownProtocolMakesNothingAndAFailedCreationSaysSo)
{
	FLogCapture Log;
	// An unknown protocol is not a failure worth an error: it returns null, logs no error and
	// leaves no package file behind.
	EXPECT_EQ(EditorModule().CreateCustomTimeStep(TEXT("GenlockNdi"), TEXT("/Game/Genlock"), TEXT("ndi")), nullptr);
	EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error), 0) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_FALSE(FPaths::FileExists(PackageFile(TEXT("/Game/Genlock/GenlockNdi"))));

	// The first creation under this name must succeed so that the second one below meets an
	// existing asset.
	ASSERT_NE(EditorModule().CreateCustomTimeStep(TEXT("Genlock"), TEXT("/Game/Genlock"), TEXT("aja")), nullptr);
	// Clearing here keeps the first creation's messages out of the check, so the error found below
	// can only come from the duplicate.
	Log.Clear();
	EXPECT_EQ(EditorModule().CreateCustomTimeStep(TEXT("Genlock"), TEXT("/Game/Genlock"), TEXT("aja")), nullptr) << "the asset exists already";
	EXPECT_TRUE(Log.Contains(TEXT("Could not create CustomTimeStep for Genlock"), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Error));
}

namespace
{
	// Takes the media test base for its output pane helper and adds nothing of its own.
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
	// The test does not assume whether Fill is open after opening the Key pane; it only requires
	// the module to agree with the subsystem.
	EXPECT_EQ(EditorModule().HasViewportLayoutEntity(ENorvoMediaIOSignal::Fill), UNorvoVPEditorSubsystem::Get()->HasViewportLayoutEntity(ENorvoMediaIOSignal::Fill));
}

TEST_F(ShippedTemplates, TheStreamSourceAndErosionTargetAreCopiedFromThePluginsTemplatesAndSaved)
{
	FLogCapture Log;
	UObject* Source = EditorModule().CreateStreamMediaSource(TEXT("WendrilCam1"), TEXT("/Game/Norvo/Wendril"));
	ASSERT_NE(Source, nullptr) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_TRUE(Source->IsA<UStreamMediaSource>());
	EXPECT_EQ(Source->GetPathName(), TEXT("/Game/Norvo/Wendril/WendrilCam1.WendrilCam1"));
	EXPECT_TRUE(FPaths::FileExists(PackageFile(Source->GetOutermost()->GetName())));

	UObject* Target = EditorModule().CreateErosionRenderTarget(TEXT("ErosionMatte1"), TEXT("/Game/Norvo/Crantel"));
	ASSERT_NE(Target, nullptr) << TCHAR_TO_UTF8(*Log.Dump());
	const UTextureRenderTarget2D* Erosion = Cast<UTextureRenderTarget2D>(Target);
	ASSERT_NE(Erosion, nullptr);
	// The created target must keep the template's size, which shows it was copied from the
	// template rather than made blank.
	EXPECT_EQ(FIntPoint(Erosion->SizeX, Erosion->SizeY), FIntPoint(1920, 1080));
	EXPECT_TRUE(FPaths::FileExists(PackageFile(Target->GetOutermost()->GetName())));
	// The log was captured from before both creations, so this also rules out an error that
	// neither creation reported as a failure.
	EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error), 0) << TCHAR_TO_UTF8(*Log.Dump());
}

TEST_F(ShippedTemplates, TheMultiviewerOverlayNamesTheFourPreviewCamerasAndIsMadeOnceUntilReset)
{
	UUserWidget* Overlay = EditorModule().GetMultiviewerOverlayWidget().Get();
	ASSERT_NE(Overlay, nullptr);
	// The overlay is owned by the editor world, not by a game or play world.
	EXPECT_EQ(Overlay->GetWorld(), Engine.GetEditorWorld());
	for (int32 Camera = 1; Camera <= 4; ++Camera)
	{
		// The template holds one text block per preview camera, named "Camera1" to "Camera4",
		// whose text is the name with a space, such as "Camera 1".
		const UTextBlock* Label = Cast<UTextBlock>(Overlay->GetWidgetFromName(*FString::Printf(TEXT("Camera%d"), Camera)));
		ASSERT_NE(Label, nullptr) << Camera;
		EXPECT_EQ(Label->GetText().ToString(), FString::Printf(TEXT("Camera %d"), Camera));
	}
	// A second request returns the same widget, so it is made once and then kept.
	EXPECT_EQ(EditorModule().GetMultiviewerOverlayWidget().Get(), Overlay);
	EditorModule().ResetMultiviewerOverlayWidget();
	UUserWidget* Again = EditorModule().GetMultiviewerOverlayWidget().Get();
	ASSERT_NE(Again, nullptr);
	// After a reset the next request makes a new widget instead of returning the old one.
	EXPECT_NE(Again, Overlay);
}
