/*
 * Tests the editor interface and the editor module's life cycle, each test starting its own engine
 * from a test project. One table compares what an interface with nothing overridden answers with
 * what the loaded module answers, operation by operation. Other tests check that the first game
 * mode override is kept, that an editor start creates one render manager client, and that commands
 * and style are registered in both editor and game engines. The toolbar extender, placement
 * category and render manager must exist only in the editor, and shut-down must unregister
 * commands, style, level editor and asset registry handlers and extenders.
 */
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "EngineTestHelpers.h"
#include "Framework/Commands/InputBindingManager.h"
#include "IPlacementModeModule.h"
#include "LevelEditor.h"
#include "GameFramework/GameModeBase.h"
#include "INorvoVirtualProductionEditor.h"
#include "RenderManager/NorvoRenderManager.h"
#include "NorvoTestProject.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "Styling/SlateStyleRegistry.h"
#include "UObject/UObjectIterator.h"
#include <gtest/gtest.h>

namespace
{
	/** The interface with nothing overridden: what a caller gets from its defaults. */
	class FBareEditorInterface : public INorvoVirtualProductionEditor
	{
	};

	// Counts live render managers, leaving out the class default object, which exists whenever the
	// class is loaded and would otherwise count as one.
	int32 CountRenderManagers()
	{
		int32 Count = 0;
		for (TObjectIterator<UNorvoRenderManager> It; It; ++It)
		{
			Count += It->HasAnyFlags(RF_ClassDefaultObject) ? 0 : 1;
		}
		return Count;
	}
}

TEST(EditorInterface, DefaultsAndTheModulesAnswers)
{
	// Each test builds its own quiet engine, so the module answers below come from a fresh start.
	FNorvoTestProject Project(GNorvoQuietMultiEngine);
	FScopedTestEngine Engine(Project.MakeOptions());
	ASSERT_TRUE(Engine.IsRunning());
	FBareEditorInterface Bare;
	INorvoVirtualProductionEditor& Module = INorvoVirtualProductionEditor::Get();

	struct FCase
	{
		const char* Operation;
		TFunction<FString(INorvoVirtualProductionEditor&)> Ask;
		FString BareAnswer;
		FString ModuleAnswer;
	};
	auto Bool = [](bool bValue) { return FString(bValue ? TEXT("true") : TEXT("false")); };
	// Each row asks one operation of both the bare interface and the module, and holds the
	// expected answer of each as a string, so every kind of result is compared the same way.
	const FCase Cases[] = {
		{"LoadLevel", [&](INorvoVirtualProductionEditor& E) { return Bool(E.LoadLevel(TEXT("Nowhere"))); }, TEXT("true"), TEXT("false")},
		{"IsRemoteRenderReady", [&](INorvoVirtualProductionEditor& E) { return Bool(E.IsRemoteRenderReady()); }, TEXT("false"), TEXT("true")},
		{"FailRemoteRender", [&](INorvoVirtualProductionEditor& E) { return Bool(E.FailRemoteRender(TEXT("test reason"))); }, TEXT("false"), TEXT("false")},
		{"CheckRemoteRenderSourceControl", [&](INorvoVirtualProductionEditor& E) {
			FString Message;
			const bool bReady = E.CheckRemoteRenderSourceControl(Message);
			return Bool(bReady) + TEXT(" ") + Message;
		},
			TEXT("false "), TEXT("false Source control is not enabled. Unable to use quillon rendering")},
		{"GetMediaFormatStrings", [&](INorvoVirtualProductionEditor& E) {
			// The outputs start as "-" so an answer that leaves them untouched shows as "-", which
			// is what the bare default does; the module writes "Invalid" into both.
			FString Input = TEXT("-"), Output = TEXT("-");
			const bool bAnswered = E.GetMediaFormatStrings(Input, Output);
			return Bool(bAnswered) + TEXT(" ") + Input + TEXT(" ") + Output;
		},
			TEXT("false - -"), TEXT("true Invalid Invalid")},
		{"GetInputFrameRate", [&](INorvoVirtualProductionEditor& E) { return E.GetInputFrameRate().ToPrettyText().ToString(); }, TEXT("60,000 fps"), TEXT("60,000 fps")},
		{"GetMediaStates", [&](INorvoVirtualProductionEditor& E) {
			// All four states start true so the row shows whether an answer overwrote them: the
			// bare default leaves them, the module sets each to false.
			bool A = true, B = true, C = true, D = true;
			const bool bAnswered = E.GetMediaStates(A, B, C, D);
			return Bool(bAnswered) + Bool(A) + Bool(B) + Bool(C) + Bool(D);
		},
			TEXT("falsetruetruetruetrue"), TEXT("truefalsefalsefalsefalse")},
		{"IsPlayInEditor", [&](INorvoVirtualProductionEditor& E) { return Bool(E.IsPlayInEditor()); }, TEXT("false"), TEXT("false")},
		{"GetWorld", [&](INorvoVirtualProductionEditor& E) { return Bool(E.GetWorld() != nullptr); }, TEXT("false"), TEXT("true")},
		{"GetTakeSlate and GetTakeNumber", [&](INorvoVirtualProductionEditor& E) {
			const FString Slate = E.GetTakeSlate();
			return Slate + FString::FromInt(E.GetTakeNumber());
		},
			TEXT("0"), TEXT("0")},
		{"GetRenderManagerAddress", [&](INorvoVirtualProductionEditor& E) { return E.GetRenderManagerAddress(); }, TEXT(""), TEXT("")},
		{"GetCameraSettings", [&](INorvoVirtualProductionEditor& E) {
			const bool bHasSettings = E.GetCameraSettings() != nullptr;
			// Subscribing null must fail in both, as must asking for settings when none are
			// stored.
			return Bool(bHasSettings) + Bool(E.SubscribeCameraSettings(nullptr));
		},
			TEXT("falsefalse"), TEXT("falsefalse")},
	};
	for (const FCase& Case : Cases)
	{
		// The operation's name goes with any failure, since the rows share one loop.
		EXPECT_EQ(Case.Ask(Bare), Case.BareAnswer) << Case.Operation;
		EXPECT_EQ(Case.Ask(Module), Case.ModuleAnswer) << Case.Operation;
	}
}

TEST(EditorInterface, KeepsTheFirstGameModeOverride)
{
	FNorvoTestProject Project(GNorvoQuietMultiEngine);
	FScopedTestEngine Engine(Project.MakeOptions());
	ASSERT_TRUE(Engine.IsRunning());

	// A module object of its own, not the loaded one, so the override state starts empty and the
	// test leaves the loaded module untouched.
	FNorvoVirtualProductionEditorModule Module;
	TSubclassOf<AGameModeBase> GameMode;
	EXPECT_FALSE(Module.GetGameModeOverride(GameMode));
	Module.SetGameModeOverride(AGameModeBase::StaticClass());
	// A later set, even to null, does not replace the first override.
	Module.SetGameModeOverride(nullptr);
	ASSERT_TRUE(Module.GetGameModeOverride(GameMode));
	EXPECT_EQ(GameMode.Get(), AGameModeBase::StaticClass());
}

// Each engine start runs in a process of its own: the render-manager client lives as long as its process.
TEST(EditorModule, EditorStartCreatesTheRenderManagerClient)
{
	FNorvoTestProject Project(GNorvoQuietMultiEngine);
	FScopedTestEngine Engine(Project.MakeOptions());
	ASSERT_TRUE(Engine.IsRunning());
	// The editor start creates the client; the class default object is not counted.
	EXPECT_EQ(CountRenderManagers(), 1);
}

namespace
{
	bool HasCommandsContext() { return FInputBindingManager::Get().GetContextByName(TEXT("NorvoRecorder")).IsValid(); }
	bool HasPluginStyle() { return FSlateStyleRegistry::FindSlateStyle(TEXT("NorvoVirtualProductionPluginStyle")) != nullptr; }
}

// Each engine start runs in a process of its own, so editor and game are two instances of one case.
class EditorModuleStartup : public ::testing::TestWithParam<bool>
{
};

TEST_P(EditorModuleStartup, CommandsAndStyleInEveryEngineTheEditorOnlyStepsOnlyInTheEditor)
{
	// The parameter picks the engine: false starts an editor, true a game.
	const bool bGame = GetParam();
	{
		FNorvoTestProject Project(GNorvoQuietMultiEngine);
		FScopedTestEngine Engine(Project.MakeOptions(bGame));
		ASSERT_TRUE(Engine.IsRunning());
		// A game loads the editor module only when something asks for the editor interface.
		FNorvoVirtualProductionEditorModule& Module = FModuleManager::LoadModuleChecked<FNorvoVirtualProductionEditorModule>("NorvoVirtualProductionEditor");

		EXPECT_TRUE(HasCommandsContext());
		EXPECT_TRUE(HasPluginStyle());
		// The toolbar extender, the placement category and the render manager client belong to the
		// editor only, so each is absent in a game.
		EXPECT_EQ(Module.GetToolbarExtender().IsValid(), !bGame);
		EXPECT_EQ(IPlacementModeModule::Get().GetRegisteredPlacementCategory(TEXT("Norvo")) != nullptr, !bGame);
		EXPECT_EQ(CountRenderManagers(), bGame ? 0 : 1);
	}
	// Shut-down releases them in either engine, so a later start begins from nothing.
	EXPECT_FALSE(HasCommandsContext());
	EXPECT_FALSE(HasPluginStyle());
}

// Names the two instances "Editor" and "Game" after their parameter.
INSTANTIATE_TEST_SUITE_P(EditorAndGame, EditorModuleStartup, ::testing::Values(false, true), [](const ::testing::TestParamInfo<bool>& Info) { return Info.param ? "Game" : "Editor"; });

TEST(EditorModule, ShutdownLeavesNoHandlerOfTheModuleWithTheLevelEditorOrTheAssetRegistry)
{
	FNorvoTestProject Project(GNorvoQuietMultiEngine);
	FScopedTestEngine Engine(Project.MakeOptions());
	ASSERT_TRUE(Engine.IsRunning());
	// The module already loaded by the editor start, whose handlers the level editor and asset
	// registry hold.
	FNorvoVirtualProductionEditorModule& Module = FModuleManager::GetModuleChecked<FNorvoVirtualProductionEditorModule>("NorvoVirtualProductionEditor");
	FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>("LevelEditor");
	// Checking that the handlers and extensions are there first keeps the checks after shut-down
	// from passing on a module that never added them.
	ASSERT_TRUE(LevelEditor.OnMapChanged().IsBoundToObject(&Module));
	ASSERT_TRUE(IAssetRegistry::GetChecked().OnFilesLoaded().IsBoundToObject(&Module));
	ASSERT_FALSE(LevelEditor.GetToolBarExtensibilityManager()->GetAllExtenders()->GetExtensions().IsEmpty());
	ASSERT_FALSE(LevelEditor.GetMenuExtensibilityManager()->GetAllExtenders()->GetExtensions().IsEmpty());

	// Shuts the module down while the engine still runs, so the level editor and asset registry
	// can still be asked what they hold.
	Module.ShutdownModule();

	EXPECT_FALSE(LevelEditor.OnMapChanged().IsBoundToObject(&Module));
	EXPECT_FALSE(IAssetRegistry::GetChecked().OnFilesLoaded().IsBoundToObject(&Module));
	EXPECT_TRUE(LevelEditor.GetToolBarExtensibilityManager()->GetAllExtenders()->GetExtensions().IsEmpty());
	EXPECT_TRUE(LevelEditor.GetMenuExtensibilityManager()->GetAllExtenders()->GetExtensions().IsEmpty());
}
