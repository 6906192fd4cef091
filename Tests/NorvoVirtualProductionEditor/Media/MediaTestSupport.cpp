/*
 * Gives each media test its own editor engine on a test project with simulated capture cards.
 * SetUp starts the engine through RestartEngine, which tears the engine down, moves the ended
 * run's /Game packages aside and starts a new engine with the fixture's card description on its
 * command line. Panes opened during a test are closed before their engine goes. The helpers spawn
 * named actors, build output panes from the level editor's viewport types and broadcast an active
 * camera.
 */
#include "Media/MediaTestSupport.h"

#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "LevelEditor.h"
#include "Media/NorvoMediaDevice.h"
#include "Modules/ModuleManager.h"
#include "NorvoMultiCameraManager.h"
#include "StandInCaptureCards.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"

void FNorvoMediaTest::SetUp()
{
	// Starting through RestartEngine lets a derived fixture's GetCaptureCards choose the cards.
	RestartEngine();
}

void FNorvoMediaTest::TearDown()
{
	for (const TSharedRef<ILevelViewportLayoutEntity>& Pane : Panes)
	{
		// Panes are told their layout is gone before the engine that owns their viewports is
		// destroyed.
		Pane->OnLayoutDestroyed();
	}
	Panes.Empty();
	Engine.Reset();
}

void FNorvoMediaTest::RestartEngine(TFunction<void()> BeforeInit)
{
	// Only the engine ends here: a fixture's own tear-down runs once, at the end of its test.
	FNorvoMediaTest::TearDown();
	// The project's packages of the run that ended move out of the way, so the next run loads its own from its files.
	TArray<UPackage*> ProjectPackages;
	for (TObjectIterator<UPackage> It; It; ++It)
	{
		if (It->GetName().StartsWith(TEXT("/Game/")))
		{
			ProjectPackages.Add(*It);
		}
	}
	for (UPackage* Package : ProjectPackages)
	{
		// A unique /Temp name without redirectors frees each /Game path, so the new engine loads
		// its packages from files.
		Package->Rename(*MakeUniqueObjectName(nullptr, UPackage::StaticClass(), TEXT("/Temp/EndedRun")).ToString(), nullptr, REN_DontCreateRedirectors);
	}
	FEngineTestOptions Options = Project.MakeOptions();
	// For example "-CaptureCards=WrongFormat" for that fixture.
	Options.ExtraCommandLine = FString::Printf(TEXT("-CaptureCards=%s"), *GetCaptureCards());
	Options.BeforeInit = MoveTemp(BeforeInit);
	Engine = MakeUnique<FScopedTestEngine>(Options);
	ASSERT_TRUE(Engine->IsRunning());
}

UWorld* FNorvoMediaTest::EditorWorld() const
{
	return GEditor->GetEditorWorldContext().World();
}

AActor* SpawnNamedActor(UWorld* World, UClass* Class, const TCHAR* Name)
{
	FActorSpawnParameters Parameters;
	Parameters.Name = FName(Name);
	return World->SpawnActor(Class, nullptr, nullptr, Parameters);
}

TSharedRef<ILevelViewportLayoutEntity> FNorvoMediaTest::OpenOutputPane(FName Type, FName ConfigKey)
{
	FAssetEditorViewportConstructionArgs Args;
	Args.ConfigKey = ConfigKey;
	TSharedPtr<ILevelViewportLayoutEntity> Pane;
	// Builds the pane with the factory of the matching registered type; if no type matches, the
	// check below fails.
	FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor")).IterateViewportTypes([&](FName TypeName, const FViewportTypeDefinition& Definition)
	{
		if (TypeName == Type)
		{
			Pane = Definition.FactoryFunction(Args);
		}
	});
	check(Pane.IsValid());
	Panes.Add(Pane.ToSharedRef());
	return Pane.ToSharedRef();
}

void FNorvoMediaTest::AnnounceCamera(AActor* Camera, AActor* KeyCamera)
{
	UNorvoMultiCameraManager::Get()->OnActiveCameraChanged().Broadcast(Camera, KeyCamera);
}

TSharedPtr<FNorvoMediaDevice> MakeProjectDevice()
{
	FMediaIOMode Mode;
	// 25000/1000 is 25 frames per second, the project's rate.
	Mode.FrameRate = FFrameRate(25000, 1000);
	Mode.Resolution = FIntPoint(1920, 1080);
	TSharedPtr<FNorvoMediaDevice> Device = MakeShared<FNorvoMediaDevice>();
	return Device->Initialize(Mode) ? Device : nullptr;
}

void LoadCaptureCards(const FString& NameOrFile)
{
	FString Error;
	ASSERT_TRUE(FStandInCaptureCards::Get().LoadDescription(NameOrFile, Error)) << TCHAR_TO_UTF8(*Error);
}
