#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "EngineTestHelpers.h"
#include "INorvoVirtualProductionEditor.h"
#include "LogCapture.h"
#include "NorvoTestProject.h"
#include "UObject/StrongObjectPtr.h"
#include <gtest/gtest.h>

class UMaterialInstanceDynamic;
class UMediaTexture;

/**
 * The editor module as the scene actors see it, standing in for the real one: it hands out the video textures a test
 * chooses, as the editor's media inputs would, and the Take Recorder panel's slate and take number.
 */
class FNorvoTestEditorModule : public INorvoVirtualProductionEditor
{
public:
	/** Registers the module under the editor module's name, so the engine loads it in place of the real one. */
	static void RegisterInPlaceOfTheEditorModule();
	/** Lets the engines started later load the real editor module again. */
	static void Unregister();
	/** The module once the engine loaded it. */
	static FNorvoTestEditorModule* Get();

	UMediaTexture* GetMediaTexture(ENorvoMediaIOSignal Signal) override { return Signal == ENorvoMediaIOSignal::Key ? Key : Fill; }

	FString GetTakeSlate() override { return TakeSlate; }
	int32 GetTakeNumber() override { return TakeNumber; }

	UMediaTexture* Fill = nullptr;
	UMediaTexture* Key = nullptr;
	FString TakeSlate;
	int32 TakeNumber = 0;
};

/** An editor engine on the example project, whose editor world a test places actors in and steps frames of. */
class FNorvoSceneTest : public ::testing::Test
{
protected:
	explicit FNorvoSceneTest(bool bWithTestEditorModule = false);
	~FNorvoSceneTest() override;

	void SetUp() override;

	UWorld* World() const { return Engine.GetEditorWorld(); }

	template <class T>
	T* Spawn(const FVector& Location = FVector(0.f, 0.f, 0.f), const FRotator& Rotation = FRotator(0.f, 0.f, 0.f))
	{
		return World()->SpawnActor<T>(Location, Rotation);
	}

	void Step(int32 Frames = 1) { Engine.StepFrames(Frames); }

	/** A video texture kept for the test. */
	UMediaTexture* MakeVideoTexture(const TCHAR* Name);

	FNorvoTestProject Project{GNorvoQuietMultiEngine};
	FLogCapture Log;
	FScopedTestEngine Engine;

private:
	TArray<TStrongObjectPtr<UObject>> Kept;
};

/** The same engine with the test's editor module. */
class FNorvoSceneWithVideoTest : public FNorvoSceneTest
{
protected:
	FNorvoSceneWithVideoTest()
		: FNorvoSceneTest(true)
	{
	}

	FNorvoTestEditorModule* Editor() const { return FNorvoTestEditorModule::Get(); }
};

namespace NorvoSceneTest
{
	/** Writes of a parameter to a material since its counts were last reset; -1 for a null material. */
	int32 Writes(const UMaterialInstanceDynamic* Material, const TCHAR* Parameter);
	/** The scalar value the material shows (its own, else its parent's); NaN for a null material. */
	float Scalar(UMaterialInstanceDynamic* Material, const TCHAR* Parameter);
	/** Resets the write counts of every material. */
	void ResetWrites(const TArray<UMaterialInstanceDynamic*>& Materials);
}
