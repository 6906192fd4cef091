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

/** What the editor's video cards report for the active camera, as the test chooses: by default, no card at all. */
struct FNorvoTestMediaState
{
	bool bDeviceValid = false;
	bool bGotFormats = false;
	FString InputFormat;
	FString OutputFormat;
	FFrameRate InputFrameRate = FFrameRate(60000, 1);
	FFrameRate OutputFrameRate = FFrameRate(60000, 1);
	EMediaIOStandardType InputStandard = EMediaIOStandardType::Progressive;
	EMediaIOStandardType OutputStandard = EMediaIOStandardType::Progressive;
	bool bFillPlaying = false;
	bool bKeyPlaying = false;
	bool bFillCapturing = false;
	bool bKeyCapturing = false;
	bool bFillViewport = false;
	bool bKeyViewport = false;
};

/**
 * The editor module as the scene actors see it, standing in for the real one: it hands out the video textures a test
 * chooses, as the editor's media inputs would, reports the video cards' state the test chooses, the Take Recorder
 * panel's slate and take number, and whether the remote render is ready for a new take.
 */
class FNorvoTestEditorModule : public INorvoVirtualProductionEditor
{
public:
	/** Registers the module under the editor module's name, so the engine loads it in place of the real one. */
	static void RegisterInPlaceOfTheEditorModule();
	/** The module once the engine loaded it. */
	static FNorvoTestEditorModule* Get();

	UMediaTexture* GetMediaTexture(ENorvoMediaIOSignal Signal) override { return Signal == ENorvoMediaIOSignal::Key ? Key : Fill; }

	bool IsMediaDeviceValid() override { return Media.bDeviceValid; }
	bool GetMediaFormatStrings(FString& Input, FString& Output) override;
	FFrameRate GetInputFrameRate() override { return Media.InputFrameRate; }
	FFrameRate GetOutputFrameRate() override { return Media.OutputFrameRate; }
	EMediaIOStandardType GetInputStandard() override { return Media.InputStandard; }
	EMediaIOStandardType GetOutputStandard() override { return Media.OutputStandard; }
	bool GetMediaStates(bool& FillPlaying, bool& KeyPlaying, bool& FillCapturing, bool& KeyCapturing) override;
	bool HasViewportLayoutEntity(ENorvoMediaIOSignal Signal) override { return Signal == ENorvoMediaIOSignal::Key ? Media.bKeyViewport : Media.bFillViewport; }

	FString GetTakeSlate() override { return TakeSlate; }
	int32 GetTakeNumber() override { return TakeNumber; }
	bool IsRemoteRenderReady() override { return bRemoteRenderReady; }
	UWorld* GetWorld() override { return World; }

	UMediaTexture* Fill = nullptr;
	UMediaTexture* Key = nullptr;
	FNorvoTestMediaState Media;
	FString TakeSlate;
	int32 TakeNumber = 0;
	/** False while the remote render still submits the previous take's assets. */
	bool bRemoteRenderReady = true;
	/** The world the editor reports as its own: none unless the test says. */
	UWorld* World = nullptr;
};

/** An editor engine on the example project, whose editor world a test places actors in and steps frames of. */
class FNorvoSceneTest : public ::testing::Test
{
protected:
	explicit FNorvoSceneTest(bool bWithTestEditorModule = false);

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
