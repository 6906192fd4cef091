/*
 * Checks that a stage map opens, runs and plays in an editor engine without errors or warnings.
 * The first test writes a text map holding one actor of each class in SceneActorClasses. It then
 * checks that the editor world has exactly one instance of each class, that nothing is logged at
 * error or warning level, and that during Play In Editor the only complaints are about unsupported
 * modes. The second test opens the example's own map. It checks that the stage placed the camera
 * class for the configured mode and that the multi-camera manager made that camera active.
 */
#include "CoreMinimal.h"
#include "EngineUtils.h"
#include "Kismet/GameplayStatics.h"
#include "LogCapture.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoTestProject.h"
#include "NorvoVirtualProductionSettings.h"
#include "Stage/NorvoStage.h"
#include "UObject/Class.h"
#include <fstream>
#include <gtest/gtest.h>

namespace
{
	// Each name is written into the map under /Script/NorvoVirtualProduction and looked up as a
	// class there after start-up, so each entry must name a class in that module.
	const TCHAR* const SceneActorClasses[] = {
		TEXT("NorvoCameraBase"), TEXT("NorvoCameraKeyBase"), TEXT("NorvoCameraVFX"), TEXT("NorvoCameraAR"), TEXT("NorvoCameraPostKeyer"),
		TEXT("NorvoCameraRecord"), TEXT("NorvoCameraProgram"), TEXT("NorvoCameraPreview"), TEXT("NorvoCameraPreKeyerFill"), TEXT("NorvoCameraPreKeyerKey"),
		TEXT("NorvoMediaReceiver"), TEXT("NorvoMediaPlane"), TEXT("NorvoMediaBox"),
		TEXT("NorvoGarbageMatte"), TEXT("NorvoGarbageMatteSS"), TEXT("NorvoARReflectionPlane"), TEXT("NorvoSphere"),
	};

	/** Writes the stage's map with one actor of each scene class. */
	void WriteMapWithEverySceneActor(const std::string& ProjectDir)
	{
		// Truncates and replaces the empty map the project copy wrote, so it must run before the
		// engine starts.
		std::ofstream Map(ProjectDir + "/Content/Maps/Stage.umap", std::ios::trunc);
		Map << "Begin Package Version=1\n\tBegin Object Class=/Script/Engine.World Name=Stage\n\t\tBegin Object Class=/Script/Engine.Level Name=PersistentLevel\n";
		Map << "\t\t\tBegin Object Class=/Script/Engine.WorldSettings Name=WorldSettings\n\t\t\tEnd Object\n";
		for (const TCHAR* Class : SceneActorClasses)
		{
			const std::string Name = TCHAR_TO_UTF8(Class);
			// Each actor is named after its class plus _1, for example NorvoSphere_1, which keeps
			// names unique in the level.
			Map << "\t\t\tBegin Object Class=/Script/NorvoVirtualProduction." << Name << " Name=" << Name << "_1\n\t\t\tEnd Object\n";
		}
		Map << "\t\tEnd Object\n\tEnd Object\nEnd Package\n";
	}

	/** Error and warning lines, less those of the operator panels whose content is not built yet. */
	TArray<FString> Complaints(const FLogCapture& Log)
	{
		TArray<FString> Result;
		for (const FCapturedLogLine& Line : Log.GetLines())
		{
			// Every category is kept, each line formatted as Category: text, so a failed
			// comparison shows where a line came from.
			if (Line.Verbosity == ELogVerbosity::Error || Line.Verbosity == ELogVerbosity::Warning)
			{
				Result.Add(Line.Category.ToString() + TEXT(": ") + Line.Text);
			}
		}
		return Result;
	}
}

TEST(SceneMap, AStageHoldingEverySceneActorOpensRunsAndPlaysWithoutComplaint)
{
	// With the example's layout, as the stage runs on the example: its camera's video goes out through the Fill output.
	FNorvoTestProject Project{GNorvoQuietMultiEngine};
	// Both file changes must happen before the engine below starts, because it reads the project
	// as it stands at that moment.
	WriteMapWithEverySceneActor(Project.SourceDir());
	Project.UseExampleLayout();
	FLogCapture Log;
	FScopedTestEngine Engine{Project.MakeOptions()};
	ASSERT_TRUE(Engine.IsRunning());
	// Ten frames let the placed actors run before the log and the world are inspected.
	Engine.StepFrames(10);
	for (const TCHAR* ClassName : SceneActorClasses)
	{
		UClass* Class = FindObject<UClass>(nullptr, *(FString(TEXT("/Script/NorvoVirtualProduction.")) + ClassName));
		ASSERT_NE(Class, nullptr) << TCHAR_TO_UTF8(ClassName);
		int32 Count = 0;
		for (TActorIterator<AActor> It(Engine.GetEditorWorld(), Class); It; ++It)
		{
			// TActorIterator also yields subclass instances, so only exact class matches count;
			// otherwise a listed base class would also count its derived actors.
			Count += It->GetClass() == Class ? 1 : 0;
		}
		EXPECT_EQ(Count, 1) << TCHAR_TO_UTF8(ClassName);
	}
	EXPECT_EQ(Complaints(Log), TArray<FString>()) << "opening and running the stage";

	// Playing it, the cameras that are not of the project's mode say so, and nothing else complains.
	ASSERT_TRUE(Engine.StartPlayInEditor());
	Engine.StepFrames(10);
	ASSERT_TRUE(Engine.StopPlayInEditor());
	// The log holds lines from the whole run, but the earlier phase was expected to log none, so
	// these lines come from play.
	for (const FString& Complaint : Complaints(Log))
	{
		EXPECT_TRUE(Complaint.Contains(TEXT("mode is not supported by this camera"))) << TCHAR_TO_UTF8(*Complaint);
	}
}

TEST(SceneMap, TheExampleStagePlacesTheCameraOfItsModeAndMakesItActive)
{
	FNorvoTestProject Project{GNorvoQuietMultiEngine, FNorvoTestProject::EThirdParty::Staged, FNorvoTestProject::EMap::Example};
	Project.UseExampleLayout();
	FLogCapture Log;
	FScopedTestEngine Engine{Project.MakeOptions()};
	ASSERT_TRUE(Engine.IsRunning());
	UNorvoMultiCameraManager* Manager = UNorvoMultiCameraManager::Get();
	// Allows up to 30 frames for the camera to become active, and fails if it does not.
	ASSERT_TRUE(Engine.StepFramesUntil([Manager]() { return Manager->HasActiveCamera(); }, 30));

	TArray<AActor*> Stages;
	// The stage is found by tag rather than class, and the map must hold exactly one actor with
	// that tag.
	UGameplayStatics::GetAllActorsWithTag(Engine.GetEditorWorld(), TEXT("NorvoStage"), Stages);
	ASSERT_EQ(Stages.Num(), 1);
	ANorvoStage* Stage = Cast<ANorvoStage>(Stages[0]);
	ASSERT_NE(Stage, nullptr);
	AActor* Camera = Stage->FindNorvoCamera();
	ASSERT_NE(Camera, nullptr) << "the stage placed the camera of the project's mode";
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	// The placed camera must be of the class the manager maps the project's Mode to.
	EXPECT_EQ(Camera->GetClass(), UNorvoMultiCameraManager::ClassForMode(Settings->Mode));
	EXPECT_EQ(Manager->GetActiveCameraActor().Get(), Camera);
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Active camera changed to %s"), *Camera->GetName()), TEXT("LogNorvoVirtualProduction")));
	EXPECT_EQ(Complaints(Log), TArray<FString>());
}
