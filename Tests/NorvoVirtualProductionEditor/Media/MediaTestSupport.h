#pragma once

#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "LevelViewportLayout.h"
#include "NorvoTestProject.h"
#include <gtest/gtest.h>

class AActor;
class FNorvoMediaDevice;
class UWorld;

/** An editor on a project of its own with the simulated capture cards of a description. */
class FNorvoMediaTest : public ::testing::Test
{
protected:
	virtual FString GetCaptureCards() const { return TEXT("Default"); }

	void SetUp() override;
	void TearDown() override;

	/**
	 * Shuts the editor down and starts it again, as a new process would: on the project as it was made for the test
	 * (what this run wrote is not carried over), with none of the project's packages in memory. BeforeInit runs as
	 * FEngineTestOptions says.
	 */
	void RestartEngine(TFunction<void()> BeforeInit = nullptr);

	UWorld* EditorWorld() const;
	template <class T>
	T* SpawnCamera(const TCHAR* Name);
	/** Opens an output viewport pane of the type, as a layout does, under the configuration key. */
	TSharedRef<ILevelViewportLayoutEntity> OpenOutputPane(FName Type, FName ConfigKey);
	/** The multi-camera manager announces an active camera. */
	void AnnounceCamera(AActor* Camera, AActor* KeyCamera = nullptr);

	FNorvoTestProject Project{GNorvoQuietMultiEngine};
	TUniquePtr<FScopedTestEngine> Engine;
	TArray<TSharedRef<ILevelViewportLayoutEntity>> Panes;
};

AActor* SpawnNamedActor(UWorld* World, UClass* Class, const TCHAR* Name);
/** A media device over the simulated cards now installed, in the project's 1080p25; null when it cannot run it. */
TSharedPtr<FNorvoMediaDevice> MakeProjectDevice();
/** Installs the simulated cards of a description (a name of the engine's folder, or a file). */
void LoadCaptureCards(const FString& NameOrFile);

template <class T>
T* FNorvoMediaTest::SpawnCamera(const TCHAR* Name)
{
	return Cast<T>(SpawnNamedActor(EditorWorld(), T::StaticClass(), Name));
}
