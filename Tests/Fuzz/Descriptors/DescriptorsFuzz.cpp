#include "CoreMinimal.h"
#include "FuzzSupport.h"
#include "ModuleDescriptor.h"
#include "PluginDescriptor.h"
#include "ProjectDescriptor.h"

// A descriptor file's text as the plugin manager and the project manager read it; every input is read both ways.

namespace
{
	void ReadModules(const TArray<FModuleDescriptor>& Modules)
	{
		for (const FModuleDescriptor& Module : Modules)
		{
			Module.IsLoadedInCurrentConfiguration();
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Text = NorvoFuzz::FileText(Data, Size);

	FText PluginFailure;
	FPluginDescriptor Plugin;
	if (Plugin.Read(Text, PluginFailure))
	{
		ReadModules(Plugin.Modules);
	}
	else
	{
		NorvoFuzz::Check(!PluginFailure.IsEmpty(), TEXT("a plugin descriptor that does not read must say why"));
	}

	FText ProjectFailure;
	FProjectDescriptor Project;
	if (Project.Read(Text, ProjectFailure))
	{
		ReadModules(Project.Modules);
	}
	else
	{
		NorvoFuzz::Check(!ProjectFailure.IsEmpty(), TEXT("a project descriptor that does not read must say why"));
	}
	return 0;
}
