#include "Stage/NorvoScreenshotCapture.h"

#include "Camera/CameraComponent.h"
#include "Camera/PlayerCameraManager.h"
#include "Cameras/NorvoSceneCaptureComponent2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "INorvoVirtualProduction.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoVirtualProductionSettings.h"
#include "TextureResource.h"
#include "UObject/Package.h"

namespace
{
	/** The widest and tallest frame of any video format (8K). */
	constexpr int32 MaxFrameDimension = 8192;

	/** Swaps the captured pixels into RGBA byte order and makes those the scene did not cover transparent. */
	void PrepareForPng(TArray<FColor>& Pixels, const FColor& Clear)
	{
		for (FColor& Pixel : Pixels)
		{
			const bool bUncovered = Pixel.R == Clear.R && Pixel.G == Clear.G && Pixel.B == Clear.B;
			// An FColor lies in memory as B, G, R, A; the PNG encoder reads R, G, B, A.
			Swap(Pixel.R, Pixel.B);
			Pixel.A = bUncovered ? 0 : 255;
		}
	}
}

ANorvoScreenshotCapture::ANorvoScreenshotCapture()
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("RootComponent"));
	NorvoTransform = CreateDefaultSubobject<USceneComponent>(TEXT("NorvoTransform"));
	NorvoTransform->SetupAttachment(RootComponent);
	NorvoTransform->SetRelativeLocation(FVector(0.f, 0.f, 0.f));
	NorvoTransform->SetRelativeRotation(FRotator(0.f, 0.f, 0.f));

	SceneCapture = CreateDefaultSubobject<UNorvoSceneCaptureComponent2D>(TEXT("SceneCapture"));
	SceneCapture->SetupAttachment(NorvoTransform);
	SceneCapture->PrimitiveRenderMode = ESceneCapturePrimitiveRenderMode::PRM_RenderScenePrimitives;
	SceneCapture->CaptureSource = SCS_FinalColorHDR;
	SceneCapture->bCaptureOnMovement = false;
	SceneCapture->bCaptureEveryFrame = false;
	SceneCapture->SetRelativeTransform(DefaultTransform);
	SceneCapture->CaptureSortPriority = 2;
	SceneCapture->SetComponentTickEnabled(true);
}

bool ANorvoScreenshotCapture::SetCameraToPlayerView()
{
	FVector Location(0.f, 0.f, 0.f);
	FRotator Rotation(0.f, 0.f, 0.f);
	float FieldOfView = SceneCapture->FOVAngle;
	// The active camera itself, not a position in a list: the list the index counts in may hold cameras that are gone.
	const UNorvoMultiCameraManager* Manager = UNorvoMultiCameraManager::Get();
	if (AActor* Camera = Manager ? Manager->GetActiveCameraActor().Get() : nullptr)
	{
		if (const USceneComponent* Root = Camera->GetRootComponent())
		{
			Location = Root->GetComponentLocation();
			Rotation = Root->GetComponentRotation();
		}
		// A camera without a lens keeps the capture's own field of view rather than a useless 0.
		if (const UCameraComponent* Lens = Camera->FindComponentByClass<UCameraComponent>())
		{
			FieldOfView = Lens->FieldOfView;
		}
	}
	else
	{
		const APlayerCameraManager* PlayerCamera = UGameplayStatics::GetPlayerCameraManager(this, 0);
		if (!PlayerCamera)
		{
			return false;
		}
		Location = PlayerCamera->GetCameraLocation();
		Rotation = PlayerCamera->GetCameraRotation();
		FieldOfView = PlayerCamera->GetFOVAngle();
	}
	SetActorLocationAndRotation(Location, Rotation);
	SceneCapture->SetWorldLocation(Location);
	SceneCapture->SetWorldRotation(Rotation);
	SceneCapture->FOVAngle = FieldOfView;
	return true;
}

bool ANorvoScreenshotCapture::Capture()
{
	if (!SceneCapture || !SetCameraToPlayerView())
	{
		return false;
	}
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (!Settings)
	{
		return false;
	}
	// The size goes to the render target unsigned: a negative one would ask for gigabytes.
	const FIntPoint FrameSize = Settings->FrameSize;
	if (FrameSize.X < 1 || FrameSize.Y < 1 || FrameSize.X > MaxFrameDimension || FrameSize.Y > MaxFrameDimension)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("No screenshot: the frame size %d x %d is not a video frame (1 to %d pixels each way)."), FrameSize.X, FrameSize.Y, MaxFrameDimension);
		return false;
	}
	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>(GetTransientPackage());
	Target->InitCustomFormat((uint32)FrameSize.X, (uint32)FrameSize.Y, PF_B8G8R8A8, false);
	SceneCapture->TextureTarget = Target;
	SceneCapture->CaptureScene();

	FTextureRenderTargetResource* Resource = Target->GameThread_GetRenderTargetResource();
	if (!Resource)
	{
		return false;
	}
	TArray<FColor> Pixels;
	if (!Resource->ReadPixels(Pixels))
	{
		return false;
	}
	PrepareForPng(Pixels, Target->ClearColor.ToFColor(false));

	IImageWrapperModule* ImageWrappers = FModuleManager::LoadModulePtr<IImageWrapperModule>(TEXT("ImageWrapper"));
	TSharedPtr<IImageWrapper> Png = ImageWrappers ? ImageWrappers->CreateImageWrapper(EImageFormat::PNG) : nullptr;
	const FIntPoint Size = Resource->GetSizeXY();
	if (!Png.IsValid() || !Png->SetRaw(Pixels.GetData(), (int64)Pixels.Num() * sizeof(FColor), Size.X, Size.Y, ERGBFormat::RGBA, 8))
	{
		return false;
	}
	const TArray64<uint8> Compressed = Png->GetCompressed();
	const FString Path = FPaths::Combine(FPaths::ScreenShotDir(), TEXT("preview.png"));
	if (Compressed.Num() == 0 || !FFileHelper::SaveArrayToFile(Compressed, *Path))
	{
		return false;
	}
	UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Saved screenshot to %s"), *Path);
	return true;
}
