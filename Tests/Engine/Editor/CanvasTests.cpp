#include "CoreMinimal.h"
#include "EditorTestProject.h"
#include "Engine/Canvas.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Engine/World.h"
#include "Kismet/KismetRenderingLibrary.h"
#include "LogCapture.h"
#include "TextureResource.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

namespace
{
	class CanvasTest : public FEditorTestFixture
	{
	protected:
		UTextureRenderTarget2D* MakeTarget(int32 Width, int32 Height, const FLinearColor& Fill)
		{
			UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>(GetTransientPackage());
			Target->ClearColor = Fill;
			Target->InitAutoFormat(Width, Height);
			return Target;
		}

		static FLinearColor PixelAt(UTextureRenderTarget2D* Target, int32 X, int32 Y)
		{
			TArray<FLinearColor> Pixels;
			Target->GameThread_GetRenderTargetResource()->ReadLinearColorPixels(Pixels);
			return Pixels[Y * Target->SizeX + X];
		}
	};
}

TEST_F(CanvasTest, DrawsTexturedRectanglesIntoARenderTargetMixedByTheirAlpha)
{
	UWorld* World = Engine().GetEditorWorld();
	UTextureRenderTarget2D* Target = MakeTarget(8, 4, FLinearColor(0.f, 0.f, 1.f, 1.f));
	UKismetRenderingLibrary::ClearRenderTarget2D(World, Target, FLinearColor(0.f, 0.f, 0.f, 1.f));
	EXPECT_EQ(PixelAt(Target, 7, 3), FLinearColor(0.f, 0.f, 0.f, 1.f));

	UCanvas* Canvas = nullptr;
	FVector2D Size(1920.f, 1080.f);
	FDrawToRenderTargetContext Context;
	UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(World, Target, Canvas, Size, Context);
	ASSERT_NE(Canvas, nullptr);
	EXPECT_EQ(Size, FVector2D(8.f, 4.f)) << "the size is the target's";
	EXPECT_EQ(Context.RenderTarget, Target);

	// A 2 x 1 source stretched over the left half: its left texel fills the first two columns.
	UTextureRenderTarget2D* Source = MakeTarget(2, 1, FLinearColor(1.f, 0.f, 0.f, 1.f));
	static_cast<FTextureRenderTarget2DResource*>(Source->GameThread_GetRenderTargetResource())->WritePixel(1, 0, FLinearColor(0.f, 1.f, 0.f, 1.f));
	Canvas->K2_DrawTexture(Source, FVector2D(0.f, 0.f), FVector2D(4.f, 4.f), FVector2D(0.f, 0.f));
	EXPECT_EQ(PixelAt(Target, 1, 2), FLinearColor(1.f, 0.f, 0.f, 1.f));
	EXPECT_EQ(PixelAt(Target, 2, 2), FLinearColor(0.f, 1.f, 0.f, 1.f));
	EXPECT_EQ(PixelAt(Target, 4, 2), FLinearColor(0.f, 0.f, 0.f, 1.f)) << "outside the rectangle";

	// Half-transparent white (no texture) over the right part, clipped at the target's edge.
	Canvas->K2_DrawTexture(nullptr, FVector2D(6.f, 0.f), FVector2D(10.f, 10.f), FVector2D(0.f, 0.f), FVector2D(1.f, 1.f), FLinearColor(1.f, 1.f, 1.f, 0.5f));
	EXPECT_EQ(PixelAt(Target, 7, 3), FLinearColor(0.5f, 0.5f, 0.5f, 1.f));
	EXPECT_EQ(PixelAt(Target, 5, 3), FLinearColor(0.f, 0.f, 0.f, 1.f));
	UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(World, Context);

	Canvas->K2_DrawTexture(nullptr, FVector2D(0.f, 0.f), FVector2D(8.f, 4.f), FVector2D(0.f, 0.f));
	EXPECT_EQ(PixelAt(Target, 4, 2), FLinearColor(0.f, 0.f, 0.f, 1.f)) << "an ended canvas draws nothing";

	// Without a target with pixels there is no canvas, and the reason is in the log.
	FLogCapture Log;
	UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(World, NewObject<UTextureRenderTarget2D>(GetTransientPackage()), Canvas, Size, Context);
	EXPECT_EQ(Canvas, nullptr);
	EXPECT_EQ(Size, FVector2D(0.f, 0.f));
	EXPECT_TRUE(Log.Contains(TEXT("BeginDrawCanvasToRenderTarget")));
}
