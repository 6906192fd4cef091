/*
 * Checks drawing a user widget off screen with FWidgetRenderer: adding it to and removing it from
 * the viewport, rendering into a target sized to the request, and reading a pixel back. The
 * live-renderer count taken before the draw shows that the renderer is freed only after deferred
 * cleanup and two stepped frames.
 */
#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "EditorTestActors.h"
#include "EditorTestProject.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "RenderingThread.h"
#include "Slate/WidgetRenderer.h"
#include "TextureResource.h"
#include <gtest/gtest.h>

namespace
{
	class WidgetRendererTest : public FEditorTestFixture
	{
	};
}

TEST_F(WidgetRendererTest, AUserWidgetIsDrawnIntoATargetOfItsSizeAndItsRendererFreedAFrameLater)
{
	ASSERT_TRUE(FSlateApplication::IsInitialized()) << "the engine brings the user interface up";
	UEditorTestWidget* Widget = CreateWidget<UEditorTestWidget>(Engine().GetEditorWorld(), UEditorTestWidget::StaticClass());
	ASSERT_NE(Widget, nullptr);
	EXPECT_EQ(CreateWidget<UUserWidget>(Engine().GetEditorWorld(), UUserWidget::StaticClass()), nullptr) << "the base class is abstract";
	Widget->ColorAndOpacity = FLinearColor(0.f, 1.f, 0.f, 0.5f);

	EXPECT_FALSE(Widget->IsInViewport());
	Widget->AddToViewport(3);
	EXPECT_TRUE(Widget->IsInViewport());
	EXPECT_EQ(Widget->GetStandInViewportZOrder(), 3);
	Widget->RemoveFromViewport();
	EXPECT_FALSE(Widget->IsInViewport());

	const int32 LiveBefore = FWidgetRenderer::GetStandInLiveRenderers();
	FWidgetRenderer* Renderer = new FWidgetRenderer(true, true);
	// A 6 by 3 request gives a 6 by 3 target, which is 18 pixels.
	UTextureRenderTarget2D* Drawn = Renderer->DrawWidget(Widget->TakeWidget(), FVector2D(6.f, 3.f));
	ASSERT_NE(Drawn, nullptr);
	EXPECT_EQ(Drawn->SizeX, 6);
	EXPECT_EQ(Drawn->SizeY, 3);
	EXPECT_EQ(Drawn->OverrideFormat, PF_B8G8R8A8);
	TArray<FLinearColor> Pixels;
	ASSERT_TRUE(Drawn->GameThread_GetRenderTargetResource()->ReadLinearColorPixels(Pixels));
	// Index 17 is the last pixel, row 2 and column 5 of the 6-wide target, so the tint reaches the
	// far corner.
	EXPECT_EQ(Pixels[17], FLinearColor(0.f, 1.f, 0.f, 0.5f)) << "the stand-in fills the widget's area with its tint";
	// A zero width leaves nothing to draw into, so no target is returned.
	EXPECT_EQ(Renderer->DrawWidget(Widget->TakeWidget(), FVector2D(0.f, 3.f)), nullptr) << "nothing to draw into";

	// BeginCleanup defers the delete, so the count stays one above LiveBefore until two frames
	// have been stepped.
	BeginCleanup(Renderer);
	EXPECT_EQ(FWidgetRenderer::GetStandInLiveRenderers(), LiveBefore + 1) << "released, not yet freed";
	Engine().StepFrames(1);
	EXPECT_EQ(FWidgetRenderer::GetStandInLiveRenderers(), LiveBefore + 1) << "the frame that may use it still runs";
	Engine().StepFrames(1);
	EXPECT_EQ(FWidgetRenderer::GetStandInLiveRenderers(), LiveBefore);
}
