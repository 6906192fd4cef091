#include "Media/MediaTestSupport.h"

#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "LevelEditor.h"
#include "Modules/ModuleManager.h"
#include "NorvoMultiCameraManager.h"
#include "StandInCaptureCards.h"

void FNorvoMediaTest::SetUp()
{
	FEngineTestOptions Options = Project.MakeOptions();
	Options.ExtraCommandLine = FString::Printf(TEXT("-CaptureCards=%s"), *GetCaptureCards());
	Engine = MakeUnique<FScopedTestEngine>(Options);
	ASSERT_TRUE(Engine->IsRunning());
}

void FNorvoMediaTest::TearDown()
{
	for (const TSharedRef<ILevelViewportLayoutEntity>& Pane : Panes)
	{
		Pane->OnLayoutDestroyed();
	}
	Panes.Empty();
	Engine.Reset();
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
