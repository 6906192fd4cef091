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
			"Projects",
		});

		// Headers only, never linked: the check of the maker's library exports that the runtime module shares.
		PrivateIncludePathModuleNames.Add("NorvoVirtualProduction");

		// The maker's token client and its value types: delay-loaded on Windows, loaded by the module at start-up from the
		// plugin's own folder; linked on Linux, which has no delayed import, and found in the same folder.
		string NorvoDirectory = Path.Combine(PluginDirectory, "ThirdParty", "Norvo");
		PublicIncludePaths.Add(Path.Combine(NorvoDirectory, "Include"));
		if (Target.Platform == UnrealTargetPlatform.Win64)
		{
			PublicAdditionalLibraries.Add(Path.Combine(NorvoDirectory, "NorvoAuthAPI.lib"));
			PublicAdditionalLibraries.Add(Path.Combine(NorvoDirectory, "NorvoTrackingAPI.lib"));
			PublicDelayLoadDLLs.Add("NorvoAuthAPI.dll");
			PublicDelayLoadDLLs.Add("NorvoTrackingAPI.dll");
			RuntimeDependencies.Add(Path.Combine(NorvoDirectory, "NorvoAuthAPI.dll"));
			RuntimeDependencies.Add(Path.Combine(NorvoDirectory, "NorvoTrackingAPI.dll"));
		}
		else if (Target.Platform == UnrealTargetPlatform.Linux)
		{
			PublicAdditionalLibraries.Add(Path.Combine(NorvoDirectory, "libNorvoAuthAPI.so"));
			PublicAdditionalLibraries.Add(Path.Combine(NorvoDirectory, "libNorvoTrackingAPI.so"));
			RuntimeDependencies.Add(Path.Combine(NorvoDirectory, "libNorvoAuthAPI.so"));
			RuntimeDependencies.Add(Path.Combine(NorvoDirectory, "libNorvoTrackingAPI.so"));
			// Found at run time through the module's runtime path to this folder, which the build tool writes relative to
			// the module's own folder ($ORIGIN/...), never as an absolute path.
			PublicRuntimeLibraryPaths.Add(NorvoDirectory);
		}
	}
}
