using UnrealBuildTool;

// Headless communication: the stage driven by remote controllers through Remote Control, the followers' status poll,
// trigger fan-out and UDP events.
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
			// The function library's structs and parameters: status lights, levels.
			"NorvoVirtualProduction",
		});

		PrivateDependencyModuleNames.AddRange(new string[]
		{
			"HTTP",
			"Json",
			"JsonUtilities",
			"Networking",
			"Sockets",
		});

		if (Target.bBuildEditor)
		{
			// Reached through its interface by module name, never linked: the editor module links this one.
			PrivateIncludePathModuleNames.Add("NorvoVirtualProductionEditor");
			DynamicallyLoadedModuleNames.Add("NorvoVirtualProductionEditor");
		}
	}
}
