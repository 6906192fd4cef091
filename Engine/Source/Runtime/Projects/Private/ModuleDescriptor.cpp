#include "ModuleDescriptor.h"
#include "DescriptorJson.h"
#include "Dom/JsonObject.h"
#include "ProjectsLog.h"

namespace
{
	const TCHAR* const LoadingPhaseNames[] = {TEXT("EarliestPossible"), TEXT("PostConfigInit"), TEXT("PostSplashScreen"), TEXT("PreEarlyLoadingScreen"),
		TEXT("PreLoadingScreen"), TEXT("PreDefault"), TEXT("Default"), TEXT("PostDefault"), TEXT("PostEngineInit"), TEXT("None")};
	static_assert(UE_ARRAY_COUNT(LoadingPhaseNames) == ELoadingPhase::Max, "a name for every loading phase");

	const TCHAR* const HostTypeNames[] = {TEXT("Runtime"), TEXT("RuntimeNoCommandlet"), TEXT("RuntimeAndProgram"), TEXT("CookedOnly"), TEXT("UncookedOnly"),
		TEXT("Developer"), TEXT("DeveloperTool"), TEXT("Editor"), TEXT("EditorNoCommandlet"), TEXT("EditorAndProgram"), TEXT("Program"), TEXT("ServerOnly"),
		TEXT("ClientOnly"), TEXT("ClientOnlyNoCommandlet")};
	static_assert(UE_ARRAY_COUNT(HostTypeNames) == EHostType::Max, "a name for every host type");

	const TCHAR* const ThisPlatform = TEXT("Linux");
}

ELoadingPhase::Type ELoadingPhase::FromString(const TCHAR* Text)
{
	for (int32 Index = 0; Index < ELoadingPhase::Max; ++Index)
	{
		if (FString(Text) == LoadingPhaseNames[Index])
		{
			return (ELoadingPhase::Type)Index;
		}
	}
	return ELoadingPhase::Max;
}

const TCHAR* ELoadingPhase::ToString(const ELoadingPhase::Type Value)
{
	return Value >= 0 && Value < ELoadingPhase::Max ? LoadingPhaseNames[Value] : TEXT("Unknown");
}

EHostType::Type EHostType::FromString(const TCHAR* Text)
{
	for (int32 Index = 0; Index < EHostType::Max; ++Index)
	{
		if (FString(Text) == HostTypeNames[Index])
		{
			return (EHostType::Type)Index;
		}
	}
	return EHostType::Max;
}

const TCHAR* EHostType::ToString(const EHostType::Type Value)
{
	return Value >= 0 && Value < EHostType::Max ? HostTypeNames[Value] : TEXT("Unknown");
}

FModuleDescriptor::FModuleDescriptor(const FName InName, EHostType::Type InType, ELoadingPhase::Type InLoadingPhase)
	: Name(InName)
	, Type(InType)
	, LoadingPhase(InLoadingPhase)
{
}

bool FModuleDescriptor::Read(const FJsonObject& Object, FText& OutFailReason)
{
	FString ModuleName;
	if (!Object.TryGetStringField(TEXT("Name"), ModuleName) || ModuleName.IsEmpty())
	{
		OutFailReason = FText::FromString(TEXT("Found a module entry with no 'Name' field."));
		return false;
	}
	Name = FName(*ModuleName);

	FString TypeName;
	if (!Object.TryGetStringField(TEXT("Type"), TypeName))
	{
		OutFailReason = FText::FromString(FString::Printf(TEXT("Module '%s' does not have a 'Type' field."), *ModuleName));
		return false;
	}
	Type = EHostType::FromString(*TypeName);
	if (Type == EHostType::Max)
	{
		OutFailReason = FText::FromString(FString::Printf(TEXT("Module '%s' has an unrecognised 'Type': '%s'."), *ModuleName, *TypeName));
		return false;
	}

	FString PhaseName;
	if (Object.TryGetStringField(TEXT("LoadingPhase"), PhaseName))
	{
		LoadingPhase = ELoadingPhase::FromString(*PhaseName);
		if (LoadingPhase == ELoadingPhase::Max)
		{
			OutFailReason = FText::FromString(FString::Printf(TEXT("Module '%s' has an unrecognised 'LoadingPhase': '%s'."), *ModuleName, *PhaseName));
			return false;
		}
	}

	// The platform lists under this engine's names; the names later engines gave them mean nothing here.
	Object.TryGetStringArrayField(TEXT("WhitelistPlatforms"), WhitelistPlatforms);
	Object.TryGetStringArrayField(TEXT("BlacklistPlatforms"), BlacklistPlatforms);
	Object.TryGetStringArrayField(TEXT("AdditionalDependencies"), AdditionalDependencies);
	return true;
}

bool FModuleDescriptor::ReadArray(const FJsonObject& Object, const TCHAR* ArrayName, TArray<FModuleDescriptor>& OutModules, FText& OutFailReason)
{
	return DescriptorJson::ReadDescriptorArray(Object, ArrayName, TEXT("module entries"), OutModules, OutFailReason);
}

bool FModuleDescriptor::IsLoadedInCurrentConfiguration() const
{
	if (WhitelistPlatforms.Num() > 0 && !WhitelistPlatforms.Contains(ThisPlatform))
	{
		return false;
	}
	if (BlacklistPlatforms.Contains(ThisPlatform))
	{
		return false;
	}
	// This process is an editor build: it runs as the editor, or as a game with -game.
	switch (Type)
	{
		case EHostType::Runtime:
		case EHostType::RuntimeAndProgram:
		case EHostType::UncookedOnly:
		case EHostType::Developer:
		case EHostType::DeveloperTool:
		case EHostType::ServerOnly:
		case EHostType::ClientOnly:
			return true;
		case EHostType::RuntimeNoCommandlet:
		case EHostType::ClientOnlyNoCommandlet:
			return !IsRunningCommandlet();
		case EHostType::Editor:
		case EHostType::EditorAndProgram:
			return GIsEditor;
		case EHostType::EditorNoCommandlet:
			return GIsEditor && !IsRunningCommandlet();
		case EHostType::CookedOnly:
		case EHostType::Program:
		default:
			return false;
	}
}

void FModuleDescriptor::LoadModulesForPhase(ELoadingPhase::Type InLoadingPhase, const TArray<FModuleDescriptor>& Modules, TMap<FName, EModuleLoadResult>& ModuleLoadErrors)
{
	for (const FModuleDescriptor& Module : Modules)
	{
		if (Module.LoadingPhase != InLoadingPhase || !Module.IsLoadedInCurrentConfiguration())
		{
			continue;
		}
		EModuleLoadResult Result = EModuleLoadResult::Success;
		FModuleManager::Get().LoadModuleWithFailureReason(Module.Name, Result);
		if (Result != EModuleLoadResult::Success)
		{
			ModuleLoadErrors.Add(Module.Name, Result);
		}
	}
}
