#include "CoreMinimal.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "AssetRegistry/PackageTextFormat.h"
#include "Camera/CameraActor.h"
#include "Channels/MovieSceneFloatChannel.h"
#include "HAL/IConsoleManager.h"
#include "LevelSequence.h"
#include "LogCapture.h"
#include "MovieScene.h"
#include "MovieSceneTimeHelpers.h"
#include "Sections/MovieScene3DTransformSection.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "TakeMetaData.h"
#include "TakesTestProject.h"
#include "Tracks/MovieScene3DTransformTrack.h"
#include "Tracks/MovieSceneCameraCutTrack.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

namespace
{
	class LevelSequenceFileTest : public FTakesTestFixture
	{
	protected:
		/** Throws the package out of memory, so the next load reads its file. */
		void Forget(UPackage* Package)
		{
			ForEachObjectWithOuter(Package, [](UObject* Object) { Object->ClearFlags((EObjectFlags)(RF_Standalone | RF_Public)); Object->MarkPendingKill(); }, true);
			Package->Rename(*FString::Printf(TEXT("/Temp/Forgotten_%d"), ++ForgottenCount), nullptr, REN_DontCreateRedirectors);
			Package->MarkPendingKill();
			CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
		}

		int32 ForgottenCount = 0;
	};

	FMovieSceneFloatChannel* Channel(UMovieScene3DTransformSection* Section, int32 Index)
	{
		return Section ? Section->GetChannelProxy().GetChannel<FMovieSceneFloatChannel>(Index) : nullptr;
	}
}

TEST_F(LevelSequenceFileTest, KeysCameraCutsRatesAndMetaDataSurviveASaveAndALoad)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Sequences/Shot_01"));
	ULevelSequence* Sequence = NewObject<ULevelSequence>(Package, TEXT("Shot_01"), RF_Public | RF_Standalone);
	Sequence->Initialize();
	UMovieScene* MovieScene = Sequence->GetMovieScene();
	MovieScene->SetDisplayRate(FFrameRate(30000, 1001));
	MovieScene->SetTickResolutionDirectly(FFrameRate(24000, 1));
	MovieScene->SetPlaybackRange(FFrameNumber(800), 2400);

	ACameraActor* Camera = FindActor<ACameraActor>(Engine().GetEditorWorld(), TEXT("StudioCamera"));
	ASSERT_NE(Camera, nullptr);
	UObject* Template = Sequence->MakeSpawnableTemplateFromInstance(*Camera, Camera->GetFName());
	ASSERT_NE(Template, nullptr);
	const FGuid CameraGuid = MovieScene->AddSpawnable(Camera->GetActorLabel(), *Template);
	UMovieScene3DTransformTrack* Track = MovieScene->AddTrack<UMovieScene3DTransformTrack>(CameraGuid);
	ASSERT_NE(Track, nullptr);
	UMovieScene3DTransformSection* Section = Cast<UMovieScene3DTransformSection>(Track->CreateNewSection());
	Track->AddSection(*Section);
	Section->SetRange(TRange<FFrameNumber>(FFrameNumber(800), FFrameNumber(3200)));
	Channel(Section, 0)->AddLinearKey(800, 10.f);
	Channel(Section, 0)->AddLinearKey(1600, 30.f);
	Channel(Section, 5)->AddConstantKey(800, -90.f);
	UMovieSceneCameraCutTrack* Cuts = Cast<UMovieSceneCameraCutTrack>(MovieScene->AddCameraCutTrack(UMovieSceneCameraCutTrack::StaticClass()));
	ASSERT_NE(Cuts, nullptr);
	Cuts->AddNewCameraCut(UE::MovieScene::FRelativeObjectBindingID(CameraGuid), 800);

	// Text that a package line could not carry as it is: a line break, quotes, blanks at the ends.
	UTakeMetaData* MetaData = Sequence->FindOrAddMetaData<UTakeMetaData>();
	MetaData->SetSlate(TEXT(" Scene \"1\" "));
	MetaData->SetTakeNumber(7);
	MetaData->SetDescription(TEXT("Line one\nLine two\twith a tab \\ and a backslash"));

	const FString Filename = FPaths::Combine(ContentDir(), TEXT("Sequences/Shot_01.uasset"));
	ASSERT_TRUE(UPackage::SavePackage(Package, Sequence, RF_Standalone, *Filename));
	ASSERT_TRUE(FPaths::FileExists(Filename));

	// The file holds the registry's tags, and a scan of it finds them.
	TArray<FPackageTextObject> Objects;
	FString Error;
	ASSERT_TRUE(FPackageTextFormat::ParseFile(Filename, Objects, Error)) << TCHAR_TO_UTF8(*Error);
	ASSERT_EQ(Objects.Num(), 1);
	const TPair<FString, FString>* SlateTag = Objects[0].AssetRegistryTags.FindByPredicate([](const TPair<FString, FString>& Tag) { return Tag.Key == TEXT("TakeMetaData_Slate"); });
	ASSERT_NE(SlateTag, nullptr);
	EXPECT_EQ(SlateTag->Value, TEXT(" Scene \"1\" "));
	IAssetRegistry::Get()->ScanFilesSynchronous({Filename}, true);
	FString TakeNumber;
	EXPECT_TRUE(IAssetRegistry::Get()->GetAssetByObjectPath(TEXT("/Game/Sequences/Shot_01.Shot_01")).GetTagValue(TEXT("TakeMetaData_TakeNumber"), TakeNumber));
	EXPECT_EQ(TakeNumber, TEXT("7"));

	Forget(Package);
	ASSERT_EQ(FindPackage(nullptr, TEXT("/Game/Sequences/Shot_01")), nullptr);
	ULevelSequence* Loaded = LoadObject<ULevelSequence>(nullptr, TEXT("/Game/Sequences/Shot_01.Shot_01"));
	ASSERT_NE(Loaded, nullptr);
	UMovieScene* LoadedScene = Loaded->GetMovieScene();
	ASSERT_NE(LoadedScene, nullptr);
	EXPECT_EQ(LoadedScene->GetDisplayRate(), FFrameRate(30000, 1001));
	EXPECT_EQ(LoadedScene->GetTickResolution(), FFrameRate(24000, 1));
	EXPECT_EQ(LoadedScene->GetPlaybackRange(), TRange<FFrameNumber>(FFrameNumber(800), FFrameNumber(3200)));

	ASSERT_EQ(LoadedScene->GetSpawnableCount(), 1);
	FMovieSceneSpawnable& Spawnable = LoadedScene->GetSpawnable(0);
	EXPECT_EQ(Spawnable.GetGuid(), CameraGuid);
	EXPECT_EQ(Spawnable.GetName(), TEXT("Studio Camera"));
	ASSERT_NE(Cast<ACameraActor>(Spawnable.GetObjectTemplate()), nullptr);
	EXPECT_EQ(Spawnable.GetObjectTemplate()->GetOuter(), LoadedScene) << "the template lives in the take, not in the level";

	UMovieScene3DTransformTrack* LoadedTrack = LoadedScene->FindTrack<UMovieScene3DTransformTrack>(CameraGuid);
	ASSERT_NE(LoadedTrack, nullptr);
	ASSERT_EQ(LoadedTrack->GetAllSections().Num(), 1);
	UMovieScene3DTransformSection* LoadedSection = Cast<UMovieScene3DTransformSection>(LoadedTrack->GetAllSections()[0]);
	ASSERT_NE(LoadedSection, nullptr);
	EXPECT_EQ(LoadedSection->GetInclusiveStartFrame(), FFrameNumber(800));
	EXPECT_EQ(LoadedSection->GetExclusiveEndFrame(), FFrameNumber(3200));
	ASSERT_EQ(Channel(LoadedSection, 0)->GetNumKeys(), 2);
	EXPECT_EQ(Channel(LoadedSection, 0)->GetTimes()[1], FFrameNumber(1600));
	EXPECT_FLOAT_EQ(Channel(LoadedSection, 0)->GetValues()[1].Value, 30.f);
	float Halfway = 0.f;
	ASSERT_TRUE(Channel(LoadedSection, 0)->Evaluate(FFrameTime(1200), Halfway));
	EXPECT_FLOAT_EQ(Halfway, 20.f);
	EXPECT_EQ(Channel(LoadedSection, 5)->GetValues()[0].InterpMode, RCIM_Constant);
	EXPECT_EQ(Channel(LoadedSection, 1)->GetNumKeys(), 0);
	EXPECT_FLOAT_EQ(LoadedSection->EvaluateTransform(FFrameTime(800)).GetScale3D().X, 1.f) << "a channel without keys holds its default";

	UMovieSceneCameraCutTrack* LoadedCuts = Cast<UMovieSceneCameraCutTrack>(LoadedScene->GetCameraCutTrack());
	ASSERT_NE(LoadedCuts, nullptr);
	ASSERT_EQ(LoadedCuts->GetAllSections().Num(), 1);
	UMovieSceneCameraCutSection* Cut = Cast<UMovieSceneCameraCutSection>(LoadedCuts->GetAllSections()[0]);
	ASSERT_NE(Cut, nullptr);
	EXPECT_EQ(Cut->GetCameraBindingID().GetGuid(), CameraGuid);
	EXPECT_EQ(Cut->GetCameraBindingID().GetRelativeSequenceID(), MovieSceneSequenceID::Root);
	EXPECT_EQ(Cut->GetRange(), TRange<FFrameNumber>(FFrameNumber(800), FFrameNumber(3200))) << "a cut runs to the end of the playback range";

	UTakeMetaData* LoadedMetaData = Loaded->FindMetaData<UTakeMetaData>();
	ASSERT_NE(LoadedMetaData, nullptr);
	EXPECT_EQ(LoadedMetaData->GetSlate(), TEXT(" Scene \"1\" "));
	EXPECT_EQ(LoadedMetaData->GetTakeNumber(), 7);
	EXPECT_EQ(LoadedMetaData->GetDescription(), TEXT("Line one\nLine two\twith a tab \\ and a backslash"));
}

TEST_F(LevelSequenceFileTest, NewSequencesTakeTheirTimeBaseFromTheConsoleVariables)
{
	struct FCase
	{
		const TCHAR* DisplayCommand;
		const TCHAR* TickCommand;
		FFrameRate DisplayRate;
		FFrameRate TickResolution;
	};
	const FCase Cases[] = {
		{TEXT("LevelSequence.DefaultDisplayRate \"29.97fps\""), TEXT("LevelSequence.DefaultTickResolution \"24000000/1001\""), FFrameRate(30000, 1001), FFrameRate(24000000, 1001)},
		{TEXT("LevelSequence.DefaultDisplayRate \"2997/100\""), TEXT("LevelSequence.DefaultTickResolution \"2997000/100\""), FFrameRate(2997, 100), FFrameRate(2997000, 100)},
		{TEXT("LevelSequence.DefaultDisplayRate 25fps"), TEXT("LevelSequence.DefaultTickResolution 48000fps"), FFrameRate(25, 1), FFrameRate(48000, 1)},
		// Text that is not a rate leaves the engine's defaults.
		{TEXT("LevelSequence.DefaultDisplayRate \"fast\""), TEXT("LevelSequence.DefaultTickResolution \"\""), FFrameRate(30, 1), FFrameRate(24000, 1)},
	};
	for (const FCase& Case : Cases)
	{
		GEngine->Exec(nullptr, Case.DisplayCommand);
		GEngine->Exec(nullptr, Case.TickCommand);
		ULevelSequence* Sequence = NewObject<ULevelSequence>(GetTransientPackage());
		Sequence->Initialize();
		EXPECT_EQ(Sequence->GetMovieScene()->GetDisplayRate(), Case.DisplayRate) << TCHAR_TO_UTF8(Case.DisplayCommand);
		EXPECT_EQ(Sequence->GetMovieScene()->GetTickResolution(), Case.TickResolution) << TCHAR_TO_UTF8(Case.TickCommand);
	}
}

TEST(PackageTextFormat, TagsAndFixedSizePropertiesRoundTripAndBadBlocksAreClearErrors)
{
	FPackageTextObject Object;
	Object.ClassPath = TEXT("/Script/LevelSequence.LevelSequence");
	Object.Name = TEXT("Take \"1\" \\ A");
	Object.Properties.Emplace(TEXT("Translation(2)"), TEXT("(Times=(0))"));
	Object.AssetRegistryTags.Emplace(TEXT("TakeMetaData_Description"), TEXT("two\nlines \"quoted\" \\ end"));
	TArray<FPackageTextObject> Read;
	FString Error;
	ASSERT_TRUE(FPackageTextFormat::Parse(FPackageTextFormat::Write({Object}), Read, Error)) << TCHAR_TO_UTF8(*Error);
	ASSERT_EQ(Read.Num(), 1);
	EXPECT_EQ(Read[0].Name, Object.Name);
	EXPECT_EQ(Read[0].Properties, Object.Properties);
	EXPECT_EQ(Read[0].AssetRegistryTags, Object.AssetRegistryTags);

	struct FBadCase
	{
		const TCHAR* Body;
		const TCHAR* Reason;
	};
	const FBadCase BadCases[] = {
		{TEXT("\t\tBegin AssetRegistryTags\n\t\t\tSlate=\"A\"\n"), TEXT("not closed")},
		{TEXT("\t\tBegin AssetRegistryTags\n\t\t\tSlate=A\n\t\tEnd AssetRegistryTags\n"), TEXT("is not a tag")},
		{TEXT("\t\tBegin AssetRegistryTags\n\t\t\tSlate=\"A\n\t\tEnd AssetRegistryTags\n"), TEXT("is not a tag")},
		{TEXT("\t\tBegin AssetRegistryTags\n\t\t\t=\"A\"\n\t\tEnd AssetRegistryTags\n"), TEXT("is not a tag")},
		{TEXT("\t\tTranslation(-1)=0\n"), TEXT("is not a property name")},
		{TEXT("\t\tTranslation()=0\n"), TEXT("is not a property name")},
	};
	for (const FBadCase& Case : BadCases)
	{
		const FString Text = FString(TEXT("Begin Package Version=1\n\tBegin Object Class=/Script/Engine.Actor Name=A\n")) + Case.Body + TEXT("\tEnd Object\nEnd Package\n");
		EXPECT_FALSE(FPackageTextFormat::Parse(Text, Read, Error)) << TCHAR_TO_UTF8(Case.Body);
		EXPECT_TRUE(Error.Contains(Case.Reason)) << TCHAR_TO_UTF8(*Error);
		EXPECT_EQ(Read.Num(), 0);
	}
}

TEST(FrameRanges, DiscreteBoundsAndTextFormFollowTheBoundTypes)
{
	struct FCase
	{
		TRange<FFrameNumber> Range;
		int32 First;
		int32 End;
	};
	const FCase Cases[] = {
		{TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(120)), 0, 120},
		{TRange<FFrameNumber>::Inclusive(FFrameNumber(1), FFrameNumber(120)), 1, 121},
		{TRange<FFrameNumber>::Exclusive(FFrameNumber(-5), FFrameNumber(5)), -4, 5},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(UE::MovieScene::DiscreteInclusiveLower(Case.Range), FFrameNumber(Case.First));
		EXPECT_EQ(UE::MovieScene::DiscreteExclusiveUpper(Case.Range), FFrameNumber(Case.End));
		EXPECT_EQ(UE::MovieScene::DiscreteSize(Case.Range), Case.End - Case.First);

		FMovieSceneFrameRange Wrapped(Case.Range);
		FString Text;
		ASSERT_TRUE(Wrapped.ExportTextItem(Text, FMovieSceneFrameRange(), nullptr, 0, nullptr));
		FMovieSceneFrameRange Read;
		const TCHAR* Buffer = *Text;
		ASSERT_TRUE(Read.ImportTextItem(Buffer, 0, nullptr, nullptr)) << TCHAR_TO_UTF8(*Text);
		EXPECT_EQ(Read.Value, Case.Range) << TCHAR_TO_UTF8(*Text);
	}
	FMovieSceneFrameRange Open(TRange<FFrameNumber>::AtLeast(FFrameNumber(3)));
	FString OpenText;
	Open.ExportTextItem(OpenText, FMovieSceneFrameRange(), nullptr, 0, nullptr);
	EXPECT_EQ(OpenText, TEXT("[3;+inf["));

	for (const TCHAR* Bad : {TEXT("[1;"), TEXT("(1;2)"), TEXT("[99999999999;2["), TEXT("[x;2["), TEXT("[1,2["), TEXT("")})
	{
		FMovieSceneFrameRange Unchanged(TRange<FFrameNumber>(FFrameNumber(1), FFrameNumber(2)));
		const TCHAR* Buffer = Bad;
		EXPECT_FALSE(Unchanged.ImportTextItem(Buffer, 0, nullptr, nullptr)) << TCHAR_TO_UTF8(Bad);
		EXPECT_EQ(Unchanged.Value, TRange<FFrameNumber>(FFrameNumber(1), FFrameNumber(2)));
	}
}
