#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"

class FJsonObject;

/** When a module of a plugin or project is loaded during the engine's start. */
namespace ELoadingPhase
{
	enum Type
	{
		EarliestPossible,
		PostConfigInit,
		PostSplashScreen,
		PreEarlyLoadingScreen,
		PreLoadingScreen,
		PreDefault,
		Default,
		PostDefault,
		PostEngineInit,
		None,
		Max
	};

	/** The phase of that name (ignoring case), or Max when there is none. */
	PROJECTS_API ELoadingPhase::Type FromString(const TCHAR* Text);
	PROJECTS_API const TCHAR* ToString(const ELoadingPhase::Type Value);
}

/** In which kinds of process a module is loaded. */
namespace EHostType
{
	enum Type
	{
		Runtime,
		RuntimeNoCommandlet,
		RuntimeAndProgram,
		CookedOnly,
		UncookedOnly,
		Developer,
		DeveloperTool,
		Editor,
		EditorNoCommandlet,
		EditorAndProgram,
		Program,
		ServerOnly,
		ClientOnly,
		ClientOnlyNoCommandlet,
		Max
	};

	PROJECTS_API EHostType::Type FromString(const TCHAR* Text);
	PROJECTS_API const TCHAR* ToString(const EHostType::Type Value);
}

/** One module entry of a .uplugin or .uproject descriptor. */
struct PROJECTS_API FModuleDescriptor
{
	FName Name;
	EHostType::Type Type = EHostType::Runtime;
	ELoadingPhase::Type LoadingPhase = ELoadingPhase::Default;
	/** The platforms the module is built and loaded for (all when empty), and those it never is. */
	TArray<FString> WhitelistPlatforms;
	TArray<FString> BlacklistPlatforms;
	TArray<FString> AdditionalDependencies;

	FModuleDescriptor(const FName InName = NAME_None, EHostType::Type InType = EHostType::Runtime, ELoadingPhase::Type InLoadingPhase = ELoadingPhase::Default);

	/** Reads one entry; false with the reason when Name or Type is missing or a Type or LoadingPhase is unknown. */
	bool Read(const FJsonObject& Object, FText& OutFailReason);
	static bool ReadArray(const FJsonObject& Object, const TCHAR* Name, TArray<FModuleDescriptor>& OutModules, FText& OutFailReason);

	/** Whether this process loads the module: editor modules only in the editor, never in a game. */
	bool IsLoadedInCurrentConfiguration() const;

	/** Loads the modules of that phase that this process loads, in the order given; failures are reported by name. */
	static void LoadModulesForPhase(ELoadingPhase::Type LoadingPhase, const TArray<FModuleDescriptor>& Modules, TMap<FName, EModuleLoadResult>& ModuleLoadErrors);
};
