#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "LevelSequence.h"
#include "Misc/Base64.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "MovieScene.h"
#include "NorvoTaggedTestObject.h"
#include "RenderManager/RenderManagerTestSupport.h"
#include "TestTempDirectory.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

using RenderManagerJobFiles = FRenderManagerTest;

TEST_F(RenderManagerJobFiles, TheFrameCountCoversThePlaybackRangeAtTheDisplayRate)
{
	struct FCase
	{
		TRange<FFrameNumber> Range;
		FFrameRate Ticks;
		FFrameRate Display;
		int32 Frames;
	};
	const FCase Cases[] = {
		{TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(120)), FFrameRate(60, 1), FFrameRate(30, 1), 60},
		// An inclusive end ends one tick later, an exclusive start begins one tick later.
		{TRange<FFrameNumber>(TRangeBound<FFrameNumber>::Inclusive(FFrameNumber(1)), TRangeBound<FFrameNumber>::Inclusive(FFrameNumber(120))), FFrameRate(60, 1), FFrameRate(30, 1), 60},
		{TRange<FFrameNumber>(TRangeBound<FFrameNumber>::Exclusive(FFrameNumber(1)), TRangeBound<FFrameNumber>::Inclusive(FFrameNumber(120))), FFrameRate(60, 1), FFrameRate(30, 1), 59},
		{TRange<FFrameNumber>(TRangeBound<FFrameNumber>::Exclusive(FFrameNumber(1)), TRangeBound<FFrameNumber>::Inclusive(FFrameNumber(121))), FFrameRate(60, 1), FFrameRate(30, 1), 60},
		{TRange<FFrameNumber>(FFrameNumber(800), FFrameNumber(3200)), FFrameRate(24000, 1), FFrameRate(30000, 1001), 3},
		{TRange<FFrameNumber>(FFrameNumber(-24000), FFrameNumber(0)), FFrameRate(24000, 1), FFrameRate(24, 1), 24},
		{TRange<FFrameNumber>(TRangeBound<FFrameNumber>::Open(), FFrameNumber(120)), FFrameRate(60, 1), FFrameRate(30, 1), 0},
		// A take saved at 799.9992 ticks a frame starts on the tick nearest its timecode, 09:00:00;00 (frame 971028),
		// a fifth of a tick before that frame starts, and ends on the tick nearest frame 971278, just after it starts.
		{TRange<FFrameNumber>(FFrameNumber(776821623), FFrameNumber(777021623)), FFrameRate(23976, 1), FFrameRate(30000, 1001), 250},
		// A last tick of an inclusive range that is the last int32 tick ends one tick beyond the int32 ticks.
		{TRange<FFrameNumber>(TRangeBound<FFrameNumber>::Inclusive(FFrameNumber(0)), TRangeBound<FFrameNumber>::Inclusive(FFrameNumber(MAX_int32))), FFrameRate(24000, 1), FFrameRate(24, 1), 2147483},
	};
	ULevelSequence* Sequence = NewObject<ULevelSequence>(GetTransientPackage());
	Sequence->Initialize();
	UMovieScene* MovieScene = Sequence->GetMovieScene();
	for (const FCase& Case : Cases)
	{
		MovieScene->SetTickResolutionDirectly(Case.Ticks);
		MovieScene->SetDisplayRate(Case.Display);
		MovieScene->SetPlaybackRange(Case.Range);
		EXPECT_EQ(UNorvoRenderManager::GetJobFrameCount(Sequence), Case.Frames) << Case.Range.GetLowerBoundValue().Value;
	}
	EXPECT_EQ(UNorvoRenderManager::GetJobFrameCount(nullptr), 0);
}

TEST_F(RenderManagerJobFiles, UploadedFilesAreNamedFromTheProjectsFolderAndCarriedWhole)
{
	const FString ProjectDir = FPaths::GetPath(FPaths::GetProjectFilePath());
	EXPECT_EQ(UNorvoRenderManager::MakeProjectRelativePath(ProjectDir / TEXT("Content/Takes/T.uasset")), TEXT("Content/Takes/T.uasset"));
	EXPECT_EQ(UNorvoRenderManager::MakeProjectRelativePath(ProjectDir / TEXT("Plugins/NorvoTessaly/Content/MovieRenderQueue/metadata.json")), TEXT("Plugins/NorvoTessaly/Content/MovieRenderQueue/metadata.json"));

	const TArray<uint8> Bytes = {0, 1, 2, 250, 255, '\n'};
	const FString Main = ProjectDir / TEXT("Content/Takes/T.uasset");
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, *Main));
	const FNorvoTrackingUpload Upload = UNorvoRenderManager::BuildTrackingUpload(Main, {}, {ProjectDir / TEXT("Missing.uasset")}, Main, Main);
	EXPECT_EQ(Upload.Main.Name, TEXT("Content/Takes/T.uasset"));
	EXPECT_EQ(Upload.Main.Data, FBase64::Encode(Bytes));
	EXPECT_TRUE(Upload.Sub.IsEmpty());
	ASSERT_EQ(Upload.Anim.Num(), 1);
	EXPECT_EQ(Upload.Anim[0].Name, TEXT("Missing.uasset")) << "a file that cannot be read is sent by name";
	EXPECT_TRUE(Upload.Anim[0].Data.IsEmpty());
	EXPECT_TRUE(Upload.CameraMetadata.Values.Num() == 0);
}

TEST_F(RenderManagerJobFiles, TakeMetadataTagsBecomeTheCameraMetadataWithTheCameraSettingsAsAnObject)
{
	UNorvoTaggedTestObject* Take = NewObject<UNorvoTaggedTestObject>(GetTransientPackage());
	Take->Tags = {
		{TEXT("TakeMetaData_Slate"), TEXT("Scene 1")},
		{TEXT("takemetadata_TakeNumber"), TEXT("7")},
		{TEXT("TakeMetaData_Lens"), TEXT("{\"looks\": \"like json\"}")},
		{TEXT("TakeMetaData_NorvoCameraSettings"), TEXT("{\"FocalLength\": 35, \"Name\": \"Cam A\"}")},
		{TEXT("PlainTag"), TEXT("x")},
	};
	FJsonObject Metadata;
	UNorvoRenderManager::FillCameraMetadata(Take, Metadata);
	EXPECT_EQ(Metadata.GetStringField(TEXT("Slate")), TEXT("Scene 1"));
	EXPECT_EQ(Metadata.GetStringField(TEXT("TakeNumber")), TEXT("7")) << "the prefix goes in any letter case";
	EXPECT_EQ(Metadata.GetStringField(TEXT("Lens")), TEXT("{\"looks\": \"like json\"}")) << "other tags stay text";
	EXPECT_EQ(Metadata.GetStringField(TEXT("PlainTag")), TEXT("x"));
	const TSharedPtr<FJsonObject>* Settings = nullptr;
	ASSERT_TRUE(Metadata.TryGetObjectField(TEXT("NorvoCameraSettings"), Settings));
	EXPECT_EQ((*Settings)->GetNumberField(TEXT("FocalLength")), 35.0);

	Take->Tags = {{TEXT("TakeMetaData_NorvoCameraSettings"), TEXT("[1, 2]")}};
	FJsonObject NotAnObject;
	UNorvoRenderManager::FillCameraMetadata(Take, NotAnObject);
	ASSERT_TRUE(NotAnObject.HasField(TEXT("NorvoCameraSettings")));
	EXPECT_EQ(NotAnObject.TryGetField(TEXT("NorvoCameraSettings"))->Type, EJson::Null);
}
