#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "EditorStyleSet.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/Docking/TabManager.h"
#include "LevelEditor.h"
#include "LogCapture.h"
#include "Media/NorvoMediaEditorSubsystem.h"
#include "Media/NorvoMediaIOBundle.h"
#include "Media/NorvoMediaOutput.h"
#include "Modules/ModuleManager.h"
#include "NorvoEditorCommands.h"
#include "NorvoManager.h"
#include "NorvoTestProject.h"
#include "SLevelViewport.h"
#include "StandInCaptureCards.h"
#include "Viewports/NorvoLevelViewportClient.h"
#include "Viewports/NorvoViewportLayoutEntity.h"
#include "Viewports/NorvoViewportWidget.h"
#include "Viewports/NorvoVPEditorSubsystem.h"
#include "Viewports/SNorvoLevelViewport.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include <filesystem>
#include <fstream>
#include <sstream>
#include <gtest/gtest.h>

namespace
{
	namespace fs = std::filesystem;

	FLevelEditorModule& LevelEditorModule()
	{
		return FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor"));
	}

	UNorvoVPEditorSubsystem& Viewports()
	{
		return *UNorvoVPEditorSubsystem::Get();
	}

	std::string ReadFile(const fs::path& File)
	{
		std::ifstream In(File);
		std::stringstream Text;
		Text << In.rdbuf();
		return Text.str();
	}

	/** The one child of a widget that has one. */
	TSharedRef<SWidget> OnlyChild(const TSharedRef<SWidget>& Widget)
	{
		EXPECT_EQ(Widget->GetChildren()->Num(), 1) << TCHAR_TO_UTF8(*Widget->GetType().ToString());
		return Widget->GetChildren()->GetChildAt(0);
	}

	/** The level viewport an output tab's pane shows while it is of the default type. */
	TSharedPtr<SLevelViewport> DefaultPaneOf(const TSharedPtr<SDockTab>& Tab)
	{
		const TSharedRef<SWidget> Pane = OnlyChild(Tab->GetContent());
		return Pane->GetType() == FName(TEXT("SLevelViewport")) ? StaticCastSharedRef<SLevelViewport>(Pane) : TSharedPtr<SLevelViewport>();
	}

	/** Runs a viewport type's activation command in a viewport, as its menu does. */
	void RunCommand(const TSharedPtr<SLevelViewport>& Viewport, const TSharedPtr<FUICommandInfo>& Command)
	{
		ASSERT_TRUE(Viewport.IsValid());
		EXPECT_TRUE(Viewport->GetCommandList()->ExecuteAction(Command.ToSharedRef()));
	}

	/** An editor on a project of its own, the example's map and its stage, without the example's layout. */
	class OutputViewports : public ::testing::Test
	{
	protected:
		FNorvoTestProject Project{GNorvoQuietMultiEngine};
		FScopedTestEngine Engine{Project.MakeOptions()};

		void SetUp() override
		{
			ASSERT_TRUE(Engine.IsRunning());
			ASSERT_TRUE(LevelEditorModule().GetLevelEditorTabManager().IsValid());
		}

		TSharedPtr<SDockTab> OpenTab(FName TabId)
		{
			return LevelEditorModule().GetLevelEditorTabManager()->TryInvokeTab(FTabId(TabId));
		}
	};
}

TEST(StageLayout, TheExampleStartsWithTheOutputViewportsAndItsFillOutputCapturesOnTheCard)
{
	// The example project ships the plugin's stage layout as its own.
	const fs::path PluginLayout = fs::path(NORVO_STAGED_PLUGIN_DIR) / "Content" / "Layouts" / "NorvoTessaly_Stage.ini";
	const fs::path ExampleLayout = fs::path(NORVO_STAGE_PROJECT_DIR) / "Config" / "DefaultEditorLayout.ini";
	ASSERT_FALSE(ReadFile(PluginLayout).empty());
	EXPECT_EQ(ReadFile(ExampleLayout), ReadFile(PluginLayout));
	FNorvoTestProject Project(GNorvoQuietMultiEngine, FNorvoTestProject::EThirdParty::Staged, FNorvoTestProject::EMap::Example);
	Project.UseExampleLayout();

	FLogCapture Log;
	FScopedTestEngine Engine(Project.MakeOptions());
	ASSERT_TRUE(Engine.IsRunning());
	EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error), 0) << TCHAR_TO_UTF8(*Log.Dump());

	// Both output tabs opened with the layout, each pane of its output type.
	TSharedPtr<FTabManager> Manager = LevelEditorModule().GetLevelEditorTabManager();
	ASSERT_TRUE(Manager.IsValid());
	for (const TCHAR* TabId : {TEXT("NorvoFillOutputViewport"), TEXT("NorvoKeyOutputViewport")})
	{
		EXPECT_TRUE(Manager->FindExistingLiveTab(FTabId(TabId)).IsValid()) << TCHAR_TO_UTF8(TabId);
	}
	EXPECT_TRUE(Manager->FindExistingLiveTab(FTabId(TEXT("/NorvoTessaly/Editor/NorvoStatus.NorvoStatus_ActiveTab"))).IsValid()) << "the layout's panels open too";
	EXPECT_EQ(Viewports().GetLayoutEntities().Num(), 2);
	EXPECT_TRUE(Viewports().HasViewportLayoutEntity(ENorvoMediaIOSignal::Key));
	ASSERT_TRUE(Viewports().GetViewportWidget(false).IsValid());
	ASSERT_TRUE(Viewports().GetViewportWidget(true).IsValid());

	// The stage's camera goes out through the Fill output: the card receives frames of the output's size.
	UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	// The card opens its channels on threads of its own: frames are stepped until it has, bounded in real time rather
	// than in frames, which a loaded machine would outrun.
	auto StepFramesUntil = [&Engine](TFunctionRef<bool()> Condition)
	{
		return Engine.WaitUntil([&Engine, &Condition]()
		{
			Engine.StepFrames(1);
			return Condition();
		}, 60.0);
	};
	ASSERT_TRUE(StepFramesUntil([Media]() { return Media->IsCapturing(ENorvoMediaIOSignal::Fill); })) << TCHAR_TO_UTF8(*Log.Dump());
	const FMediaIOConnection Connection = Media->GetBundle()->FindOutput(ENorvoMediaIOSignal::Default)->GetOutputConfiguration().MediaConfiguration.MediaConnection;
	FStandInCaptureCardOutputStats Stats;
	EXPECT_TRUE(StepFramesUntil([&Stats, &Connection]()
	{
		Stats = FStandInCaptureCards::Get().GetOutputStats(EStandInCaptureCardVendor::Blackmagic, Connection.Device.DeviceIdentifier, Connection.PortIdentifier);
		return Stats.FramesReceived > 2;
	})) << Stats.FramesReceived;
	EXPECT_EQ(Stats.LastFrameSize, FIntPoint(1920, 1080));
	EXPECT_FALSE(Log.Contains(TEXT("The media capture failed to start")));

	// The video light: the simulated card runs the project's format in and out, and the Fill output captures.
	UNorvoManager* Lights = UNorvoManager::Get();
	ASSERT_TRUE(StepFramesUntil([Lights]() { return Lights->VideoStatus.IndicatorColour == FLinearColor::Green; })) << TCHAR_TO_UTF8(*Lights->VideoStatus.Message);
	EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error), 0) << TCHAR_TO_UTF8(*Log.Dump());
}

TEST_F(OutputViewports, APaneUnregistersWhenItGoesAndNeverDropsAnotherLiveOne)
{
	const FNorvoEditorCommands& Commands = FNorvoEditorCommands::Get();
	const FName PaneKey(TEXT("OnePane.Norvo Fill Output.Viewport0"));

	// The Fill Output tab opens a level viewport until its pane is switched to the output type by the type's command.
	TSharedPtr<SDockTab> Tab = OpenTab(TEXT("NorvoFillOutputViewport"));
	ASSERT_TRUE(Tab.IsValid());
	EXPECT_EQ(Tab->GetTabLabel().ToString(), TEXT("Fill Output"));
	EXPECT_EQ(Viewports().GetLayoutEntities().Num(), 0);
	RunCommand(DefaultPaneOf(Tab), Commands.ToggleNorvoFillViewportCommand);
	FNorvoViewportLayoutEntity* Fill = Viewports().GetLayoutEntities().FindRef(PaneKey);
	ASSERT_NE(Fill, nullptr);
	EXPECT_FALSE(Fill->IsKeyOutput());

	// Switched to Key: the Key pane is made first, under the same key; the Fill pane going must leave it registered.
	RunCommand(Fill->GetWidget()->GetPreviewViewport(), Commands.ToggleNorvoKeyViewportCommand);
	FNorvoViewportLayoutEntity* Key = Viewports().GetLayoutEntities().FindRef(PaneKey);
	ASSERT_NE(Key, nullptr);
	EXPECT_TRUE(Key->IsKeyOutput());
	EXPECT_EQ(Viewports().GetLayoutEntities().Num(), 1);

	// The same command again switches the pane back to a level viewport, which is no output.
	RunCommand(Key->GetWidget()->GetPreviewViewport(), Commands.ToggleNorvoKeyViewportCommand);
	EXPECT_EQ(Viewports().GetLayoutEntities().Num(), 0);
	EXPECT_FALSE(Viewports().HasViewportLayoutEntity(ENorvoMediaIOSignal::Fill));

	// The pane's type is kept with the layout: the tab opened again is an output at once; closed, it lets go.
	RunCommand(DefaultPaneOf(Tab), Commands.ToggleNorvoFillViewportCommand);
	ASSERT_TRUE(Tab->RequestCloseTab());
	EXPECT_EQ(Viewports().GetLayoutEntities().Num(), 0);
	Tab = OpenTab(TEXT("NorvoFillOutputViewport"));
	ASSERT_TRUE(Tab.IsValid());
	EXPECT_NE(Viewports().GetLayoutEntities().FindRef(PaneKey), nullptr);
	ASSERT_TRUE(Tab->RequestCloseTab());
	EXPECT_EQ(Viewports().GetLayoutEntities().Num(), 0);

	// A pane dropped without its layout telling it unregisters as it goes.
	TSharedPtr<ILevelViewportLayoutEntity> Loose;
	LevelEditorModule().IterateViewportTypes([&Loose](FName TypeName, const FViewportTypeDefinition& Definition)
	{
		if (TypeName == UNorvoVPEditorSubsystem::FillViewportTypeName)
		{
			FAssetEditorViewportConstructionArgs Args;
			Args.ConfigKey = TEXT("Loose");
			Loose = Definition.FactoryFunction(Args);
		}
	});
	ASSERT_TRUE(Loose.IsValid());
	EXPECT_EQ(Viewports().GetLayoutEntities().Num(), 1);
	Loose.Reset();
	EXPECT_EQ(Viewports().GetLayoutEntities().Num(), 0);
}

TEST_F(OutputViewports, APaneShowsItsPictureFramedAndNamesItsCameraAndTakesTheFocus)
{
	TSharedPtr<SDockTab> Tab = OpenTab(TEXT("NorvoKeyOutputViewport"));
	ASSERT_TRUE(Tab.IsValid());
	RunCommand(DefaultPaneOf(Tab), FNorvoEditorCommands::Get().ToggleNorvoKeyViewportCommand);
	FNorvoViewportLayoutEntity* Entity = Viewports().GetLayoutEntities().FindRef(TEXT("OnePane.Norvo Key Output.Viewport0"));
	ASSERT_NE(Entity, nullptr);
	TSharedRef<SNorvoLevelViewport> Widget = Entity->GetWidget();
	EXPECT_EQ(&Entity->AsWidget().Get(), static_cast<SWidget*>(&Widget.Get()));

	// A grey frame on the editor's black brush, the picture above the camera's name.
	const TSharedRef<SWidget> Border = OnlyChild(OnlyChild(Widget));
	ASSERT_EQ(Border->GetType(), FName(TEXT("SBorder")));
	const SBorder& Frame = static_cast<const SBorder&>(Border.Get());
	EXPECT_EQ(Frame.StandInGetBorderImage(), FEditorStyle::GetBrush("BlackBrush"));
	EXPECT_EQ(Frame.StandInGetBorderBackgroundColor(), FSlateColor(FLinearColor(0.3f, 0.3f, 0.3f, 1.f)));
	EXPECT_EQ(Frame.StandInGetPadding(), FMargin(0.f));
	const TSharedRef<SWidget> Column = OnlyChild(Border);
	ASSERT_EQ(Column->GetType(), FName(TEXT("SVerticalBox")));
	ASSERT_EQ(Column->GetChildren()->Num(), 2);
	EXPECT_EQ(&OnlyChild(Column->GetChildren()->GetChildAt(0)).Get(), static_cast<SWidget*>(Widget->GetPreviewViewport().Get())) << "the picture, in an overlay, on top";
	const TSharedRef<SWidget> Label = Column->GetChildren()->GetChildAt(1);
	ASSERT_EQ(Label->GetType(), FName(TEXT("STextBlock")));
	const STextBlock& Name = static_cast<const STextBlock&>(Label.Get());
	EXPECT_EQ(Name.StandInGetToolTipText().ToString(), TEXT("The name of the current camera."));
	EXPECT_EQ(Name.StandInGetColorAndOpacity(), FSlateColor(FLinearColor(0.3f, 0.3f, 0.3f, 1.f)));
	EXPECT_TRUE(Name.GetText().IsEmpty());
	Entity->GetNorvoViewportClient()->CameraName = TEXT("PGM_Camera_1");
	EXPECT_EQ(Name.GetText().ToString(), TEXT("PGM_Camera_1")) << "the label follows the camera the client is locked to";

	// The pane gives the keyboard focus to its picture.
	ASSERT_TRUE(FSlateApplication::IsInitialized());
	Entity->SetKeyboardFocus();
	EXPECT_EQ(FSlateApplication::Get().GetKeyboardFocusedWidget(), StaticCastSharedPtr<SWidget>(Widget->GetPreviewViewport()));

	// The viewport widget of a user interface keeps the Fill output's viewport: none while only a Key output is open.
	UNorvoViewportWidget* UserWidget = CreateWidget<UNorvoViewportWidget>(Engine.GetEditorWorld());
	ASSERT_NE(UserWidget, nullptr);
	const TSharedRef<SWidget> Shown = UserWidget->TakeWidget();
	EXPECT_FALSE(UserWidget->GetViewportWidget().IsValid());
	const TSharedRef<SWidget> NoPreview = OnlyChild(Shown);
	ASSERT_EQ(NoPreview->GetType(), FName(TEXT("STextBlock")));
	EXPECT_EQ(static_cast<const STextBlock&>(NoPreview.Get()).GetText().ToString(), TEXT("No Preview"));
	TSharedPtr<SDockTab> FillTab = OpenTab(TEXT("NorvoFillOutputViewport"));
	RunCommand(DefaultPaneOf(FillTab), FNorvoEditorCommands::Get().ToggleNorvoFillViewportCommand);
	UserWidget->Refresh();
	EXPECT_EQ(UserWidget->GetViewportWidget(), Viewports().GetViewportWidget(false));
	EXPECT_TRUE(UserWidget->GetViewportWidget().IsValid());
	UserWidget->ReleaseSlateResources(true);
	EXPECT_FALSE(UserWidget->GetViewportWidget().IsValid());
}
