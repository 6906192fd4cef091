/*
 * Tests the screenshot capture actor without a renderer. FScenePainter hooks the scene-capture
 * broadcast to paint known pixels and record the pose and FOV the capture used. The fixture
 * switches the settings to VFX mode with a 32×18 frame before each test. Tests decode the written
 * PNG with libpng's simplified API and check pixels and size. They also check that the pose comes
 * from the active camera, or the player view without one, that bad frame sizes or a blocked folder
 * produce no file, and that a camera without a lens keeps the capture's own FOV.
 */
#include "CoreMinimal.h"
#include "Camera/CameraComponent.h"
#include "Cameras/NorvoCameraPreview.h"
#include "Cameras/NorvoCameraVFX.h"
#include "Cameras/NorvoSceneCaptureComponent2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "GameFramework/PlayerController.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoSceneTest.h"
#include "NorvoVirtualProductionSettings.h"
#include "Stage/NorvoScreenshotCapture.h"
#include "TextureResource.h"
#include <gtest/gtest.h>
#include <png.h>
#include <vector>

namespace
{
	/** A PNG file as libpng reads it, in 8-bit RGBA. */
	struct FDecodedPng
	{
		uint32 Width = 0;
		uint32 Height = 0;
		std::vector<uint8> Rgba;

		// Pixels are row-major at 4 bytes each. For example, (31, 17) in a 32-wide image starts at
		// byte (17 × 32 + 31) × 4 = 2300. There is no bounds check.
		const uint8* At(uint32 X, uint32 Y) const { return Rgba.data() + (Y * Width + X) * 4; }
	};

	bool ReadPng(const FString& Path, FDecodedPng& Out)
	{
		TArray<uint8> File;
		if (!FFileHelper::LoadFileToArray(File, *Path))
		{
			return false;
		}
		png_image Image{};
		Image.version = PNG_IMAGE_VERSION;
		// Parses only the header, which fills in width and height.
		if (!png_image_begin_read_from_memory(&Image, File.GetData(), File.Num()))
		{
			return false;
		}
		// The format is set before sizing, so PNG_IMAGE_SIZE gives width × height × 4 bytes of
		// 8-bit RGBA.
		Image.format = PNG_FORMAT_RGBA;
		Out.Rgba.resize(PNG_IMAGE_SIZE(Image));
		Out.Width = Image.width;
		Out.Height = Image.height;
		// A row stride of 0 lets libpng use packed rows of width × 4 bytes, matching At. A null
		// background keeps the alpha channel. Any failure returns false.
		return png_image_finish_read(&Image, nullptr, Out.Rgba.data(), 0, nullptr) != 0;
	}

	/**
	 * Stands in for the renderer: what the capture "sees" is a red left column, a blue bottom-right pixel, and the
	 * target's clear colour elsewhere. It also notes where the capture looked from.
	 */
	class FScenePainter
	{
	public:
		FScenePainter()
		{
			// Captures this, so the painter must outlive every capture; the destructor removes the
			// handle.
			Handle = USceneCaptureComponent2D::StandInOnCaptureScene().AddLambda([this](USceneCaptureComponent2D* Capture)
			{
				// Pose and FOV are recorded before the resource check, so they are noted even when
				// no pixels can be written.
				Location = Capture->GetComponentLocation();
				Rotation = Capture->GetComponentRotation();
				FieldOfView = Capture->FOVAngle;
				auto* Pixels = static_cast<FTextureRenderTarget2DResource*>(Capture->TextureTarget->GameThread_GetRenderTargetResource());
				if (!Pixels)
				{
					return;
				}
				const FIntPoint Size = Pixels->GetSizeXY();
				// Column X = 0 goes red on every row. Only the bottom-right pixel goes blue, and
				// everything else keeps the clear colour.
				for (int32 Y = 0; Y < Size.Y; ++Y)
				{
					Pixels->WritePixel(0, Y, FLinearColor(1.f, 0.f, 0.f, 1.f));
				}
				Pixels->WritePixel(Size.X - 1, Size.Y - 1, FLinearColor(0.f, 0.f, 1.f, 1.f));
			});
		}
		~FScenePainter() { USceneCaptureComponent2D::StandInOnCaptureScene().Remove(Handle); }

		FVector Location;
		FRotator Rotation;
		// Starts at -1 so that "no capture happened" differs from any recorded FOV.
		float FieldOfView = -1.f;

	private:
		FDelegateHandle Handle;
	};

	class ScreenshotCaptureTest : public FNorvoSceneTest
	{
	protected:
		// The mutable class default is shared between tests, so SetUp resets Mode and FrameSize
		// every time.
		UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();
		FScenePainter Painter;

		void SetUp() override
		{
			// Stops before touching settings if the base setup failed.
			ASSERT_NO_FATAL_FAILURE(FNorvoSceneTest::SetUp());
			Settings->Mode = ENorvoVirtualProductionMode::ZVP_VFX;
			Settings->FrameSize = FIntPoint(32, 18);
		}

		static FString PreviewPath() { return FPaths::Combine(FPaths::ScreenShotDir(), TEXT("preview.png")); }

		ANorvoCameraVFX* ActiveCamera(const FVector& Location, const FRotator& Rotation, float FieldOfView)
		{
			ANorvoCameraVFX* Camera = Spawn<ANorvoCameraVFX>(Location, Rotation);
			Camera->GetCameraComponent()->SetFieldOfView(FieldOfView);
			UNorvoMultiCameraManager* Manager = UNorvoMultiCameraManager::Get();
			// Steps up to 20 frames until the manager reports this camera as active. The result is
			// not asserted here.
			Engine.StepFramesUntil([Manager, Camera]() { return Manager->GetActiveCameraActor().Get() == Camera; }, 20);
			return Camera;
		}
	};
}

TEST_F(ScreenshotCaptureTest, SavesThePreviewOfTheActiveCameraAsARealPng)
{
	ANorvoCameraVFX* Camera = ActiveCamera(FVector(120.f, -40.f, 160.f), FRotator(-8.f, 25.f, 0.f), 52.f);
	ASSERT_EQ(UNorvoMultiCameraManager::Get()->GetActiveCameraActor().Get(), Camera);
	ANorvoScreenshotCapture* Capture = Spawn<ANorvoScreenshotCapture>();
	ASSERT_TRUE(Capture->Capture());
	// The log line names the exact file written.
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Saved screenshot to %s"), *PreviewPath()), TEXT("LogNorvoVirtualProduction")));

	EXPECT_TRUE(Painter.Location.Equals(FVector(120.f, -40.f, 160.f), 1e-3f));
	EXPECT_TRUE(Painter.Rotation.Equals(FRotator(-8.f, 25.f, 0.f), 1e-3f));
	EXPECT_FLOAT_EQ(Painter.FieldOfView, 52.f);
	// The capture actor itself is moved to the camera's location.
	EXPECT_TRUE(Capture->GetActorLocation().Equals(FVector(120.f, -40.f, 160.f), 1e-3f));

	FDecodedPng Png;
	ASSERT_TRUE(ReadPng(PreviewPath(), Png));
	EXPECT_EQ(Png.Width, 32u) << "the project's frame size";
	EXPECT_EQ(Png.Height, 18u);
	// (0, 9) lies in the painted red column, and (31, 17) is the last pixel of a 32×18 frame.
	const uint8* Red = Png.At(0, 9);
	EXPECT_EQ(std::vector<uint8>(Red, Red + 4), (std::vector<uint8>{255, 0, 0, 255})) << "red stays red";
	const uint8* Blue = Png.At(31, 17);
	EXPECT_EQ(std::vector<uint8>(Blue, Blue + 4), (std::vector<uint8>{0, 0, 255, 255}));
	const uint8* Uncovered = Png.At(16, 9);
	// (16, 9) was never painted, so it keeps the clear colour, whose alpha is 0.
	EXPECT_EQ(Uncovered[3], 0) << "what the scene did not cover is transparent";

	// A second capture replaces the file.
	Settings->FrameSize = FIntPoint(8, 4);
	ASSERT_TRUE(Capture->Capture());
	ASSERT_TRUE(ReadPng(PreviewPath(), Png));
	EXPECT_EQ(Png.Width, 8u);
}

TEST_F(ScreenshotCaptureTest, TakesThePoseOfTheActiveCameraWhateverThePlayerLooksThrough)
{
	ActiveCamera(FVector(0.f, 0.f, 100.f), FRotator(0.f, 0.f, 0.f), 70.f);
	// A second camera far away gives the player something other than the active camera to look
	// through.
	Spawn<ANorvoCameraVFX>(FVector(900.f, 900.f, 900.f), FRotator(0.f, 180.f, 0.f));
	ASSERT_TRUE(Engine.StartPlayInEditor());
	UNorvoMultiCameraManager* Manager = UNorvoMultiCameraManager::Get();
	ASSERT_TRUE(Engine.StepFramesUntil([Manager]() { return Manager->GetActiveCameraActor().IsValid(); }, 30));
	AActor* Active = Manager->GetActiveCameraActor().Get();
	APlayerController* Player = Engine.GetPlayWorld()->GetFirstPlayerController();
	ASSERT_NE(Player, nullptr);
	// Points the player at a non-active camera, so the check below shows the capture ignores the
	// view target.
	for (AActor* Other : Manager->GetCameras())
	{
		if (Other != Active)
		{
			Player->SetViewTargetWithBlend(Other);
		}
	}
	ASSERT_NE(Player->GetViewTarget(), Active);

	ANorvoScreenshotCapture* Capture = Engine.GetPlayWorld()->SpawnActor<ANorvoScreenshotCapture>();
	ASSERT_TRUE(Capture->Capture());
	EXPECT_TRUE(Painter.Location.Equals(Active->GetActorLocation(), 1e-3f)) << TCHAR_TO_UTF8(*Painter.Location.ToString());
	// 70 is the active camera's FOV, not the other camera's.
	EXPECT_FLOAT_EQ(Painter.FieldOfView, 70.f);

	// With no camera active, the player's own view is taken.
	Manager->EmptyCameras();
	// Both calls are needed here before the manager stops reporting an active camera, as the next
	// assert checks.
	Manager->OnLevelTearDown();
	ASSERT_FALSE(Manager->GetActiveCameraActor().IsValid());
	ASSERT_TRUE(Capture->Capture());
	// With no active camera, the capture falls back to the player camera manager's location.
	EXPECT_TRUE(Painter.Location.Equals(Player->PlayerCameraManager->GetCameraLocation(), 1e-3f));
	ASSERT_TRUE(Engine.StopPlayInEditor());
}

TEST_F(ScreenshotCaptureTest, WritesNothingWithoutAViewAFrameOrAFolder)
{
	ANorvoScreenshotCapture* Capture = Spawn<ANorvoScreenshotCapture>();
	// Outside play there is neither an active camera nor a player, so nothing is captured.
	EXPECT_FALSE(Capture->Capture()) << "no camera and, outside play, no player";
	EXPECT_FALSE(IFileManager::Get().FileExists(*PreviewPath()));

	ActiveCamera(FVector(0.f, 0.f, 0.f), FRotator(0.f, 0.f, 0.f), 90.f);
	// The size goes to the render target unsigned: a negative one would be a huge one.
	for (const FIntPoint& Size : {FIntPoint(0, 0), FIntPoint(-4, 4), FIntPoint(100000, 2), FIntPoint(8, -2147483647 - 1)})
	{
		Settings->FrameSize = Size;
		EXPECT_FALSE(Capture->Capture()) << Size.X << " x " << Size.Y;
	}
	// Each rejected size logs the error exactly once, so the count is 4.
	EXPECT_EQ(Log.Count(TEXT("is not a video frame (1 to 8192 pixels each way)"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error), 4);
	EXPECT_FALSE(IFileManager::Get().FileExists(*PreviewPath()));

	// The screenshot folder cannot be made: a file stands where it would be.
	Settings->FrameSize = FIntPoint(4, 4);
	const FString Folder = FPaths::ScreenShotDir();
	// LeftChop(1) drops the trailing separator, so a plain file is created at the folder's own
	// path and the folder cannot be made.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("in the way"), *Folder.LeftChop(1)));
	EXPECT_FALSE(Capture->Capture());
	IFileManager::Get().Delete(*Folder.LeftChop(1));
	// Once the blocking file is deleted, the same capture succeeds and writes the preview.
	EXPECT_TRUE(Capture->Capture());
	EXPECT_TRUE(IFileManager::Get().FileExists(*PreviewPath()));
}

TEST_F(ScreenshotCaptureTest, AnActiveCameraWithoutALensLeavesTheCaptureItsOwnFieldOfView)
{
	// A studio preview camera renders through its own capture and has no camera component.
	ANorvoCameraPreview* Preview = Spawn<ANorvoCameraPreview>(FVector(10.f, 20.f, 30.f));
	ASSERT_EQ(Preview->FindComponentByClass<UCameraComponent>(), nullptr);
	UNorvoMultiCameraManager* Manager = UNorvoMultiCameraManager::Get();
	Manager->ReloadCameras();
	ASSERT_TRUE(Manager->SetActiveCamera(Preview, true, true));
	ASSERT_TRUE(Engine.StepFramesUntil([Manager, Preview]() { return Manager->GetActiveCameraActor().Get() == Preview; }, 20));

	ANorvoScreenshotCapture* Capture = Spawn<ANorvoScreenshotCapture>();
	// Read before capturing, so the comparison below is against the value the capture started
	// with.
	const float OwnFieldOfView = Capture->FindComponentByClass<UNorvoSceneCaptureComponent2D>()->FOVAngle;
	ASSERT_GT(OwnFieldOfView, 0.f);
	ASSERT_TRUE(Capture->Capture());
	// The capture keeps its own FOV instead of taking one from a camera that has no camera
	// component.
	EXPECT_FLOAT_EQ(Painter.FieldOfView, OwnFieldOfView) << "not a field of view of 0";
}
