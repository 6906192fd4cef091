#include "CoreMinimal.h"
#include "Cameras/NorvoCameraAR.h"
#include "Cameras/NorvoCameraPostKeyer.h"
#include "Cameras/NorvoCameraProgram.h"
#include "Cameras/NorvoCameraRecord.h"
#include "Cameras/NorvoCameraVFX.h"
#include "Engine/Engine.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Media/NorvoMediaPlane.h"
#include "Media/NorvoMediaReceiver.h"
#include "MediaTexture.h"
#include "Modules/ModuleManager.h"
#include "NorvoSceneTest.h"
#include <gtest/gtest.h>

using namespace NorvoSceneTest;

namespace
{
	/** The parameters the compositing switches of a keying camera write, and the materials they go to. */
	struct FSwitchCase
	{
		const TCHAR* Parameter;
		/** Written to every cached material, or only to the named post-process materials. */
		bool bEveryMaterial;
		TArray<int32> PostProcessIndices;
	};

	const FSwitchCase PostKeyerSwitches[] = {
		{TEXT("EnableVideo"), true, {}},
		{TEXT("InvertInputKey"), true, {}},
		{TEXT("DebugAlpha"), false, {3}},
		{TEXT("EnableCG"), false, {3}},
		{TEXT("LinearTosRGB"), false, {1, 3}},
		{TEXT("EnableGarbageMattes"), false, {0}},
	};

	/** Whether the switch's writes went, each once, exactly to the materials it belongs to. */
	void ExpectWrittenOnce(const TArray<UMaterialInstanceDynamic*>& Cache, const FSwitchCase& Switch, const char* When)
	{
		for (int32 Index = 0; Index < Cache.Num(); ++Index)
		{
			const int32 Expected = Switch.bEveryMaterial || Switch.PostProcessIndices.Contains(Index) ? 1 : 0;
			EXPECT_EQ(Writes(Cache[Index], Switch.Parameter), Expected) << TCHAR_TO_UTF8(Switch.Parameter) << " on material " << Index << " " << When;
		}
	}
}

TEST_F(FNorvoSceneTest, SwitchesAreWrittenOnTheFirstTickThenOnlyWhenTheyChange)
{
	ANorvoMediaReceiver* Receiver = Spawn<ANorvoMediaReceiver>();
	ANorvoCameraPostKeyer* Camera = Spawn<ANorvoCameraPostKeyer>();
	ASSERT_NE(Receiver->MediaMaterialInstance, nullptr);
	const TArray<UMaterialInstanceDynamic*> Cache = Camera->GetPPMaterialsCache();
	ASSERT_EQ(Cache.Num(), 5) << "four post-process materials and the receiver's";
	ASSERT_EQ(Cache[4], Receiver->MediaMaterialInstance);
	ASSERT_FALSE(Cache.Contains(nullptr));

	ResetWrites(Cache);
	Step();
	for (const FSwitchCase& Switch : PostKeyerSwitches)
	{
		ExpectWrittenOnce(Cache, Switch, "on the first tick");
	}

	ResetWrites(Cache);
	Step();
	for (UMaterialInstanceDynamic* Material : Cache)
	{
		EXPECT_EQ(Material->GetTotalParameterWriteCount(), 0) << "nothing changed";
	}

	Camera->bVideoEnabled = false;
	Camera->bInvertKey = true;
	Camera->bDebugAlpha = true;
	Camera->bCGEnabled = false;
	Camera->bLinearTosRGB = true;
	Camera->bEnableGarbageMattes = false;
	Step();
	for (const FSwitchCase& Switch : PostKeyerSwitches)
	{
		ExpectWrittenOnce(Cache, Switch, "after the toggle");
	}
	EXPECT_EQ(Scalar(Cache[4], TEXT("EnableVideo")), 0.f);
	EXPECT_EQ(Scalar(Cache[4], TEXT("InvertInputKey")), 1.f);
	EXPECT_EQ(Scalar(Cache[3], TEXT("EnableCG")), 0.f);
	EXPECT_EQ(Scalar(Cache[0], TEXT("EnableGarbageMattes")), 0.f);
}

TEST_F(FNorvoSceneTest, AReceiverPlacedAfterAToggleGetsTheCurrentSwitches)
{
	ANorvoCameraPostKeyer* Camera = Spawn<ANorvoCameraPostKeyer>();
	Step();
	Camera->bVideoEnabled = false;
	Camera->bInvertKey = true;
	Step();

	ANorvoMediaPlane* Plane = Spawn<ANorvoMediaPlane>();
	ASSERT_TRUE(Camera->GetPPMaterialsCache().Contains(Plane->MediaMaterialInstance));
	Step();
	// The plane's material shows video until told otherwise: waiting for the next toggle would show it.
	EXPECT_EQ(Scalar(Plane->MediaMaterialInstance, TEXT("EnableVideo")), 0.f);
	EXPECT_EQ(Scalar(Plane->MediaMaterialInstance, TEXT("InvertInputKey")), 1.f);
	EXPECT_EQ(Scalar(Plane->MediaMaterialInstance, TEXT("HasFill")), 0.f) << "its video is bound as the others'";
}

TEST_F(FNorvoSceneTest, TheVFXCameraPushesEveryKeyerParameterEveryFrame)
{
	Spawn<ANorvoMediaReceiver>();
	ANorvoCameraVFX* Camera = Spawn<ANorvoCameraVFX>();
	Camera->KeyParameters.bAlphaPreview = true;
	Camera->KeyParameters.AlphaMin = 0.3f;
	Camera->KeyParameters.CropBottom = 0.05f;
	Camera->KeyParameters.KeyColor = FLinearColor(0.1f, 0.8f, 0.2f, 1.f);
	Camera->KeyParameters.Lift = FLinearColor(0.01f, 0.02f, 0.03f, 1.f);
	const TArray<UMaterialInstanceDynamic*> Cache = Camera->GetPPMaterialsCache();
	ASSERT_EQ(Cache.Num(), 5);

	TMap<FName, float> Scalars;
	TMap<FName, FLinearColor> Colors;
	Camera->KeyParameters.ToMaterialParameters(Scalars, Colors);
	ASSERT_EQ(Scalars.Num() + Colors.Num(), 25);

	ResetWrites(Cache);
	Step(3);
	for (UMaterialInstanceDynamic* Material : Cache)
	{
		for (const TPair<FName, float>& Scalar : Scalars)
		{
			EXPECT_EQ(Material->GetParameterWriteCount(Scalar.Key), 3) << TCHAR_TO_UTF8(*Scalar.Key.ToString());
		}
		for (const TPair<FName, FLinearColor>& Color : Colors)
		{
			EXPECT_EQ(Material->GetParameterWriteCount(Color.Key), 3) << TCHAR_TO_UTF8(*Color.Key.ToString());
		}
		EXPECT_EQ(Material->K2_GetScalarParameterValue(TEXT("Alpha Preview")), 1.f);
		EXPECT_FLOAT_EQ(Material->K2_GetScalarParameterValue(TEXT("Alpha Min")), 0.3f);
		EXPECT_FLOAT_EQ(Material->K2_GetScalarParameterValue(TEXT("Crop Bottom")), 0.05f);
		EXPECT_EQ(Material->K2_GetVectorParameterValue(TEXT("Key Color")), FLinearColor(0.1f, 0.8f, 0.2f, 1.f));
		EXPECT_EQ(Material->K2_GetVectorParameterValue(TEXT("Lift")), FLinearColor(0.01f, 0.02f, 0.03f, 1.f));
		EXPECT_EQ(Material->K2_GetVectorParameterValue(TEXT("Sky")), FLinearColor(0.75f, 0.75f, 1.f, 1.f)) << "a default goes out too";
	}
}

// Blueprints and saved levels hold the keyer's parameter set with this layout.
static_assert(sizeof(FNorvoKeyParameters) == 172, "FNorvoKeyParameters keeps the layout of the keyer's parameter set");

TEST(NorvoKeyParameters, NewParametersKeepTheKeyerDefaults)
{
	const FNorvoKeyParameters Parameters;
	EXPECT_EQ(Parameters.AlphaDivisor, 0.f);
	EXPECT_EQ(Parameters.LumaMask, 0.f);
	EXPECT_EQ(Parameters.IntensityFloor, 0.f);
	EXPECT_FLOAT_EQ(Parameters.AlphaMin, 0.1f);
	EXPECT_TRUE(Parameters.bDespillAutomatic);
	EXPECT_EQ(Parameters.KeyColor, FLinearColor(0.f, 1.f, 0.f, 1.f));
}

namespace
{
	enum class EVideo
	{
		None,
		FillOnly,
		FillAndKey,
	};

	struct FVideoCase
	{
		const char* Name;
		UClass* (*CameraClass)();
		EVideo Video;
		float HasFill;
		float HasKey;
		/** -1: not written. */
		float InternalKey;
		bool bFillBound;
		bool bKeyBound;
	};

	void PrintTo(const FVideoCase& Case, std::ostream* Stream)
	{
		*Stream << Case.Name;
	}

	class CameraVideo : public FNorvoSceneWithVideoTest, public ::testing::WithParamInterface<FVideoCase>
	{
	};

	template <class T>
	UClass* ClassOf()
	{
		return T::StaticClass();
	}
}

TEST_P(CameraVideo, BindsTheVideoOfItsSignalsIntoEveryCachedMaterial)
{
	const FVideoCase& Case = GetParam();
	ASSERT_NE(Editor(), nullptr) << "the test's editor module stands in for the real one";
	UMediaTexture* Fill = MakeVideoTexture(TEXT("FillTexture"));
	UMediaTexture* Key = MakeVideoTexture(TEXT("KeyTexture"));
	Editor()->Fill = Case.Video == EVideo::None ? nullptr : Fill;
	Editor()->Key = Case.Video == EVideo::FillAndKey ? Key : nullptr;

	Spawn<ANorvoMediaReceiver>();
	ANorvoCameraBase* Camera = Cast<ANorvoCameraBase>(World()->SpawnActor(Case.CameraClass()));
	ASSERT_NE(Camera, nullptr);
	Step();

	const TArray<UMaterialInstanceDynamic*>& Cache = Camera->GetPPMaterialsCache();
	ASSERT_EQ(Cache.Num(), 5);
	for (UMaterialInstanceDynamic* Material : Cache)
	{
		const FString Where = Material->Parent->GetName();
		if (Case.HasFill < 0.f)
		{
			EXPECT_EQ(Writes(Material, TEXT("HasFill")), 0) << TCHAR_TO_UTF8(*Where);
			EXPECT_EQ(Writes(Material, TEXT("HasKey")), 0) << TCHAR_TO_UTF8(*Where);
			continue;
		}
		EXPECT_EQ(Scalar(Material, TEXT("HasFill")), Case.HasFill) << TCHAR_TO_UTF8(*Where);
		EXPECT_EQ(Scalar(Material, TEXT("HasKey")), Case.HasKey) << TCHAR_TO_UTF8(*Where);
		EXPECT_EQ(Writes(Material, TEXT("InternalKey")), Case.InternalKey < 0.f ? 0 : 1) << TCHAR_TO_UTF8(*Where);
		if (Case.InternalKey >= 0.f)
		{
			EXPECT_EQ(Scalar(Material, TEXT("InternalKey")), Case.InternalKey);
		}
		EXPECT_EQ(Material->K2_GetTextureParameterValue(TEXT("Fill")), Case.bFillBound ? Fill : nullptr) << TCHAR_TO_UTF8(*Where);
		EXPECT_EQ(Material->K2_GetTextureParameterValue(TEXT("Key")), Case.bKeyBound ? Key : nullptr) << TCHAR_TO_UTF8(*Where);
	}

	// Bound once: the video is bound again only when the video assets are made again.
	ResetWrites(Cache);
	Step();
	EXPECT_EQ(Writes(Cache[0], TEXT("HasFill")), 0);
	Camera->SetRequiresVideoAssetUpdate();
	Step();
	EXPECT_EQ(Writes(Cache[0], TEXT("HasFill")) > 0, Case.HasFill >= 0.f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CameraVideo,
	::testing::Values(
		FVideoCase {"VFXWithoutVideo", &ClassOf<ANorvoCameraVFX>, EVideo::None, 0.f, 0.f, 1.f, false, false},
		FVideoCase {"VFXWithFill", &ClassOf<ANorvoCameraVFX>, EVideo::FillOnly, 1.f, 0.f, 1.f, true, false},
		FVideoCase {"VFXWithFillAndKey", &ClassOf<ANorvoCameraVFX>, EVideo::FillAndKey, 1.f, 0.f, 1.f, true, false},
		FVideoCase {"ARWithoutVideo", &ClassOf<ANorvoCameraAR>, EVideo::None, 0.f, 0.f, -1.f, false, false},
		FVideoCase {"ARWithFill", &ClassOf<ANorvoCameraAR>, EVideo::FillOnly, 1.f, 0.f, -1.f, true, false},
		FVideoCase {"ARWithFillAndKey", &ClassOf<ANorvoCameraAR>, EVideo::FillAndKey, 1.f, 0.f, -1.f, true, false},
		FVideoCase {"PostKeyerWithoutVideo", &ClassOf<ANorvoCameraPostKeyer>, EVideo::None, 0.f, 0.f, -1.f, false, false},
		FVideoCase {"PostKeyerWithFill", &ClassOf<ANorvoCameraPostKeyer>, EVideo::FillOnly, 1.f, 0.f, -1.f, true, false},
		FVideoCase {"PostKeyerWithFillAndKey", &ClassOf<ANorvoCameraPostKeyer>, EVideo::FillAndKey, 1.f, 1.f, -1.f, true, true},
		FVideoCase {"ProgramWithFillAndKey", &ClassOf<ANorvoCameraProgram>, EVideo::FillAndKey, 1.f, 1.f, -1.f, true, true},
		FVideoCase {"RecordBindsNothing", &ClassOf<ANorvoCameraRecord>, EVideo::FillAndKey, -1.f, -1.f, -1.f, false, false}),
	[](const ::testing::TestParamInfo<FVideoCase>& Info) { return std::string(Info.param.Name); });

TEST(NorvoCameraInAGame, WithoutTheEditorModuleShowsGraphicsAloneAndKeepsPlaying)
{
	FNorvoTestProject Project{GNorvoQuietMultiEngine};
	FLogCapture Log;
	FScopedTestEngine Engine{Project.MakeOptions(true)};
	ASSERT_TRUE(Engine.IsRunning());
	UWorld* World = Engine.GetGameWorld();
	ASSERT_NE(World, nullptr);

	// The project's mode is AR: this camera plays it, and takes the start of play's path through the manager.
	ANorvoCameraAR* Camera = World->SpawnActor<ANorvoCameraAR>();
	ASSERT_NE(Camera, nullptr);
	Engine.StepFrames(2);
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("NorvoVirtualProductionEditor"))) << "a game does not pull the editor module in";
	UMaterialInstanceDynamic* AfterTonemapper = Camera->PPAfterTonemapperMaterialInstance;
	ASSERT_NE(AfterTonemapper, nullptr);
	EXPECT_EQ(Scalar(AfterTonemapper, TEXT("HasFill")), 0.f);
	EXPECT_EQ(AfterTonemapper->K2_GetTextureParameterValue(TEXT("Fill")), nullptr);
	EXPECT_EQ(Scalar(AfterTonemapper, TEXT("EnableCG")), 1.f);
	EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error, TEXT("LogNorvoVirtualProduction")), 0) << TCHAR_TO_UTF8(*Log.Dump());
}

TEST_F(FNorvoSceneTest, ConstructionAgainAndAgainListensOnceToTheEditorAndToEachReceiver)
{
	ANorvoCameraVFX* Camera = Spawn<ANorvoCameraVFX>();
	ANorvoMediaReceiver* Receiver = Spawn<ANorvoMediaReceiver>();
	for (int32 Move = 0; Move < 3; ++Move)
	{
		Camera->PostEditMove(true);
	}
	Receiver->OnMediaMeshChanged().Broadcast();
	ASSERT_EQ(Camera->GetMediaReceivers(), (TArray<ANorvoMediaReceiver*>{Receiver}));
	EXPECT_EQ(GEngine->OnLevelActorAdded().RemoveAll(Camera), 1);
	EXPECT_EQ(GEngine->OnLevelActorDeleted().RemoveAll(Camera), 1);
	EXPECT_EQ(Receiver->OnMediaMeshChanged().RemoveAll(Camera), 1);
}
