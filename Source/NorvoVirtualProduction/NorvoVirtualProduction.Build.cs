using System.IO;
using UnrealBuildTool;

// The runtime module: tracking devices, recorders, cameras, the stage, settings and the multi-engine server.
public class NorvoVirtualProduction : ModuleRules
{
	public NorvoVirtualProduction(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;
		CppStandard = CppStandardVersion.Cpp17;

		PublicDependencyModuleNames.AddRange(new string[]
		{
			"Core",
			"CoreUObject",
			"Engine",
			"LiveLinkInterface",
			"MediaIOCore",
			"Networking",
			"NorvoTracking",
			"UMG",
		});

		PrivateDependencyModuleNames.AddRange(new string[]
		{
			"CinematicCamera",
			"ImageWrapper",
			"Json",
			"LiveLinkComponents",
			"MediaAssets",
			"NorvoLensDistortion",
			"Projects",
			"RenderCore",
			"Slate",
			"SlateCore",
			"Sockets",
		});

		if (Target.bBuildEditor)
		{
			// Reached through their interfaces by module name, never linked: the settings panel takes the plugin's
			// settings, and the editor module (which links this one) answers for play in editor and the editor world.
			PrivateIncludePathModuleNames.AddRange(new string[] { "Settings", "NorvoVirtualProductionEditor" });
			DynamicallyLoadedModuleNames.AddRange(new string[] { "Settings", "NorvoVirtualProductionEditor" });
		}

		// The maker's libraries are bound lazily: the module loads them from the plugin's folder when it starts.
		string NorvoDirectory = Path.Combine(PluginDirectory, "ThirdParty", "Norvo");
		PublicIncludePaths.Add(Path.Combine(NorvoDirectory, "Include"));
		if (Target.Platform == UnrealTargetPlatform.Win64)
		{
			PublicAdditionalLibraries.Add(Path.Combine(NorvoDirectory, "NorvoVirtualProductionAPI.lib"));
			PublicAdditionalLibraries.Add(Path.Combine(NorvoDirectory, "NorvoTrackingAPI.lib"));
			PublicDelayLoadDLLs.Add("NorvoVirtualProductionAPI.dll");
			PublicDelayLoadDLLs.Add("NorvoTrackingAPI.dll");
			RuntimeDependencies.Add(Path.Combine(NorvoDirectory, "NorvoVirtualProductionAPI.dll"));
			RuntimeDependencies.Add(Path.Combine(NorvoDirectory, "NorvoTrackingAPI.dll"));
			// The access list that keeps the user's token file to that user.
			PublicSystemLibraries.Add("Advapi32.lib");
		}
		else if (Target.Platform == UnrealTargetPlatform.Linux)
		{
			RuntimeDependencies.Add(Path.Combine(NorvoDirectory, "libNorvoVirtualProductionAPI.so"));
			RuntimeDependencies.Add(Path.Combine(NorvoDirectory, "libNorvoTrackingAPI.so"));
		}
	}
}
