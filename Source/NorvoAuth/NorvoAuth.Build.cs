using System.IO;
using UnrealBuildTool;

// Authentication against the maker's render-manager service.
public class NorvoAuth : ModuleRules
{
	public NorvoAuth(ReadOnlyTargetRules Target) : base(Target)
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
		});

		// The maker's token client ships as headers only so far; its library joins the runtime dependencies when it
		// ships, as the runtime module's do.
		PublicIncludePaths.Add(Path.Combine(PluginDirectory, "ThirdParty", "Norvo", "Include"));
	}
}
