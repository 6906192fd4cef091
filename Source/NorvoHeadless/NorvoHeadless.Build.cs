using UnrealBuildTool;

// Headless communication: the stage driven without the editor's panels.
public class NorvoHeadless : ModuleRules
{
	public NorvoHeadless(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;
		CppStandard = CppStandardVersion.Cpp17;

		PublicDependencyModuleNames.AddRange(new string[]
		{
			"Core",
			"CoreUObject",
			"Engine",
		});

		PrivateDependencyModuleNames.AddRange(new string[]
		{
			"Json",
			"NorvoVirtualProduction",
		});
	}
}
