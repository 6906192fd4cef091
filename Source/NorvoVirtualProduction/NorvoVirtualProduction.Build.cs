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
			"NorvoLensDistortion",
			"NorvoTracking",
			"TimecodeSynchronizer",
			"TimeManagement",
			"UMG",
		});

		PrivateDependencyModuleNames.AddRange(new string[]
		{
			"AssetRegistry",
			"CinematicCamera",
			"HTTP",
			"ImageWrapper",
			"InputCore",
			"Json",
			"LevelSequence",
			"LiveLinkComponents",
			"MediaAssets",
			"MediaFrameworkUtilities",
			"MovieScene",
			"MovieSceneTracks",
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

		// The maker's libraries. On Windows they are delay-loaded: bound on first call, once the module has loaded them from
		// the plugin's folder at start-up. Linux has no delayed import: the module links them, and the build tool gives it
		// the way to them in the plugin's folder, so the engine refuses the module when one is missing from there.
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
			PublicAdditionalLibraries.Add(Path.Combine(NorvoDirectory, "libNorvoVirtualProductionAPI.so"));
			PublicAdditionalLibraries.Add(Path.Combine(NorvoDirectory, "libNorvoTrackingAPI.so"));
			RuntimeDependencies.Add(Path.Combine(NorvoDirectory, "libNorvoVirtualProductionAPI.so"));
			RuntimeDependencies.Add(Path.Combine(NorvoDirectory, "libNorvoTrackingAPI.so"));
			// Found at run time through the module's runtime path to this folder, which the build tool writes relative to
			// the module's own folder ($ORIGIN/...), never as an absolute path.
			PublicRuntimeLibraryPaths.Add(NorvoDirectory);
		}
	}
}
