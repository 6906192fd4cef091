#include "AssetRegistry/PackageTextFormat.h"
#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "Misc/Paths.h"
#include "MoviePipelineEditorBlueprintLibrary.h"
#include "MoviePipelineGameOverrideSetting.h"
#include "MoviePipelineMasterConfig.h"
#include "MoviePipelineOutputSetting.h"
#include "MoviePipelineQueue.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

namespace
{
	class MovieRenderPipelineTest : public FEngineTestFixture
	{
	protected:
		UMoviePipelineMasterConfig* MakePreset()
		{
			UMoviePipelineMasterConfig* Preset = NewObject<UMoviePipelineMasterConfig>(GetTransientPackage());
			Preset->FindOrAddSetting<UMoviePipelineOutputSetting>()->FileNameFormat = TEXT("{sequence_name}_Cam.{frame_number}");
			Preset->FindOrAddSetting<UMoviePipelineGameOverrideSetting>()->bDisableTextureStreaming = false;
			return Preset;
		}
	};
}

TEST_F(MovieRenderPipelineTest, AJobKeepsItsOwnCopyOfThePresetAndItsEnabledSettingsBuildTheCommandLine)
{
	UMoviePipelineMasterConfig* Preset = MakePreset();
	UMoviePipelineQueue* Queue = NewObject<UMoviePipelineQueue>(GetTransientPackage());
	UMoviePipelineExecutorJob* Job = Queue->AllocateNewJob(nullptr);
	ASSERT_NE(Job, nullptr);
	Job->SetConfiguration(Preset);
	Preset->FindSetting<UMoviePipelineOutputSetting>()->FileNameFormat = TEXT("changed later");
	UMoviePipelineOutputSetting* Output = Job->GetConfiguration()->FindSetting<UMoviePipelineOutputSetting>();
	ASSERT_NE(Output, nullptr);
	EXPECT_EQ(Output->FileNameFormat, TEXT("{sequence_name}_Cam.{frame_number}"));
	EXPECT_EQ(Output->GetOuter(), Job->GetConfiguration());

	FString Url;
	FString Args;
	for (UMoviePipelineSetting* Setting : Job->GetConfiguration()->GetAllSettings())
	{
		Setting->BuildNewProcessCommandLine(Url, Args);
	}
	EXPECT_EQ(Args, TEXT(" -NoLoadingScreen"));
	Job->GetConfiguration()->FindSetting<UMoviePipelineGameOverrideSetting>()->SetIsEnabled(false);
	EXPECT_EQ(Job->GetConfiguration()->GetAllSettings().Num(), 1) << "disabled settings are left out";
	EXPECT_EQ(Job->GetConfiguration()->GetAllSettings(true).Num(), 2);
	EXPECT_EQ(Job->GetConfiguration()->FindSetting<UMoviePipelineGameOverrideSetting>(), nullptr);
}

TEST_F(MovieRenderPipelineTest, TheManifestIsADuplicateOfTheQueueWrittenAsText)
{
	UMoviePipelineQueue* Queue = NewObject<UMoviePipelineQueue>(GetTransientPackage());
	UMoviePipelineExecutorJob* Job = Queue->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass());
	Job->JobName = TEXT("Shot 1");
	Job->Map = FSoftObjectPath(TEXT("/Game/Maps/Stage.Stage"));
	Job->SetConfiguration(MakePreset());
	EXPECT_TRUE(UMoviePipelineEditorBlueprintLibrary::IsMapValidForRemoteRender(Queue->GetJobs()));

	FString Path;
	UMoviePipelineQueue* Saved = UMoviePipelineEditorBlueprintLibrary::SaveQueueToManifestFile(Queue, Path);
	ASSERT_NE(Saved, nullptr);
	EXPECT_NE(Saved, Queue);
	EXPECT_EQ(Path, FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir() / TEXT("MovieRenderPipeline/QueueManifest.utxt")));
	ASSERT_EQ(Saved->GetJobs().Num(), 1);
	EXPECT_NE(Saved->GetJobs()[0], Job);
	EXPECT_EQ(Saved->GetJobs()[0]->JobName, TEXT("Shot 1"));
	ASSERT_NE(Saved->GetJobs()[0]->GetConfiguration()->FindSetting<UMoviePipelineOutputSetting>(), nullptr);

	TArray<FPackageTextObject> Objects;
	FString Error;
	ASSERT_TRUE(FPackageTextFormat::ParseFile(Path, Objects, Error)) << TCHAR_TO_UTF8(*Error);
	ASSERT_EQ(Objects.Num(), 1);
	EXPECT_EQ(Objects[0].GetClassName(), TEXT("MoviePipelineQueue"));
	EXPECT_EQ(UMoviePipelineEditorBlueprintLibrary::ConvertManifestFileToString(Path).Contains(TEXT("{sequence_name}_Cam.{frame_number}")), true);

	// A second save replaces the first: the manifest holds one queue.
	Job->JobName = TEXT("Shot 2");
	ASSERT_NE(UMoviePipelineEditorBlueprintLibrary::SaveQueueToManifestFile(Queue, Path), nullptr);
	ASSERT_TRUE(FPackageTextFormat::ParseFile(Path, Objects, Error));
	ASSERT_EQ(Objects.Num(), 1);
	EXPECT_TRUE(UMoviePipelineEditorBlueprintLibrary::ConvertManifestFileToString(Path).Contains(TEXT("Shot 2")));

	Job->Map = FSoftObjectPath(TEXT("/Game/Maps/Unsaved.Unsaved"));
	EXPECT_FALSE(UMoviePipelineEditorBlueprintLibrary::IsMapValidForRemoteRender(Queue->GetJobs()));
	Job->Map = FSoftObjectPath();
	EXPECT_FALSE(UMoviePipelineEditorBlueprintLibrary::IsMapValidForRemoteRender(Queue->GetJobs()));
}
