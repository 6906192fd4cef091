/*
 * Builds the fixtures for scene tests: a copied test project and an editor engine started on it,
 * optionally with a test editor module registered before engine start-up. With that module, scene
 * actors query the media textures, video card state and take data that the test chooses. Video
 * textures made for a test are held by strong pointers for the fixture's life. Free helpers read
 * and reset per-parameter write counts on dynamic material instances, returning -1 or NaN for a
 * null material so that expectations fail instead of crashing.
 */
#include "NorvoSceneTest.h"

#include "Materials/MaterialInstanceDynamic.h"
#include "MediaTexture.h"
#include "Modules/ModuleManager.h"
#include "UObject/Package.h"
#include <cmath>

namespace
{
	// Registration and Get both use this name, so Get finds only a module registered under it.
	const FName EditorModuleName(TEXT("NorvoVirtualProductionEditor"));

	FEngineTestOptions MakeSceneOptions(const FNorvoTestProject& Project, bool bWithTestEditorModule)
	{
		FEngineTestOptions Options = Project.MakeOptions();
		if (bWithTestEditorModule)
		{
			// Hooked to BeforeInit so the statically linked module is registered before the engine
			// starts and loads modules.
			Options.BeforeInit = []() { FNorvoTestEditorModule::RegisterInPlaceOfTheEditorModule(); };
		}
		return Options;
	}
}

void FNorvoTestEditorModule::RegisterInPlaceOfTheEditorModule()
{
	// The module manager calls the lambda when it initialises this name and takes the returned
	// pointer.
	FModuleManager::Get().RegisterStaticallyLinkedModule(EditorModuleName, FModuleManager::FInitializeStaticallyLinkedModule::CreateLambda([]() -> IModuleInterface* { return new FNorvoTestEditorModule(); }));
}

FNorvoTestEditorModule* FNorvoTestEditorModule::Get()
{
	// Null when no module of this type is loaded under the name, as in a fixture built without the
	// test editor module.
	return FModuleManager::GetModulePtr<FNorvoTestEditorModule>(EditorModuleName);
}

bool FNorvoTestEditorModule::GetMediaFormatStrings(FString& Input, FString& Output)
{
	// Until the test sets bGotFormats, Input and Output are left untouched and the call reports no
	// formats.
	if (!Media.bGotFormats)
	{
		return false;
	}
	Input = Media.InputFormat;
	Output = Media.OutputFormat;
	return true;
}

bool FNorvoTestEditorModule::GetMediaStates(bool& FillPlaying, bool& KeyPlaying, bool& FillCapturing, bool& KeyCapturing)
{
	FillPlaying = Media.bFillPlaying;
	KeyPlaying = Media.bKeyPlaying;
	FillCapturing = Media.bFillCapturing;
	KeyCapturing = Media.bKeyCapturing;
	// Always succeeds, with whatever flags the test put in Media, all false by default.
	return true;
}

// Project is declared before Engine, so it is constructed first and its directory exists when
// MakeSceneOptions reads it.
FNorvoSceneTest::FNorvoSceneTest(bool bWithTestEditorModule)
	: Engine(MakeSceneOptions(Project, bWithTestEditorModule))
{
}

void FNorvoSceneTest::SetUp()
{
	// A fatal failure here skips the test body, so no test runs on an engine that failed to start
	// or has no editor world.
	ASSERT_TRUE(Engine.IsRunning());
	ASSERT_NE(World(), nullptr);
}

UMediaTexture* FNorvoSceneTest::MakeVideoTexture(const TCHAR* Name)
{
	UMediaTexture* Texture = NewObject<UMediaTexture>(GetTransientPackage(), Name);
	// The strong pointer in Kept stops garbage collection from freeing the texture while frames
	// are stepped.
	Kept.Emplace(Texture);
	return Texture;
}

int32 NorvoSceneTest::Writes(const UMaterialInstanceDynamic* Material, const TCHAR* Parameter)
{
	// -1 is never a real count, so comparing against any expected count fails for a null material.
	return Material ? Material->GetParameterWriteCount(Parameter) : -1;
}

float NorvoSceneTest::Scalar(UMaterialInstanceDynamic* Material, const TCHAR* Parameter)
{
	// NaN compares unequal to every value, so any expected scalar fails for a null material.
	return Material ? Material->K2_GetScalarParameterValue(Parameter) : std::nanf("");
}

void NorvoSceneTest::ResetWrites(const TArray<UMaterialInstanceDynamic*>& Materials)
{
	for (UMaterialInstanceDynamic* Material : Materials)
	{
		if (Material)
		{
			Material->ResetParameterWriteCounts();
		}
	}
}
