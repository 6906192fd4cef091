using System.IO;
using UnrealBuildTool;

// Tracking: the Norvo LiveLink source, role and controller, and the tracked cine cameras.
public class NorvoTracking : ModuleRules
{
	public NorvoTracking(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;
		CppStandard = CppStandardVersion.Cpp17;

		PublicDependencyModuleNames.AddRange(new string[]
		{
			"CinematicCamera",
			"Core",
			"CoreUObject",
			"Engine",
			"LiveLinkComponents",
			"LiveLinkInterface",
			"TimeManagement",
		});

		// The UDP source receives the Kynmars' tracking frames itself; the time synchronization source reads the span of
		// frames the LiveLink client buffers for a subject.
		PrivateDependencyModuleNames.AddRange(new string[]
		{
			"LiveLink",
			"Networking",
			"Sockets",
		});

		// The maker's value types (text, lists, frame rates, timecode): delay-loaded on Windows like the runtime module's
		// libraries, linked on Linux.
		string NorvoDirectory = Path.Combine(PluginDirectory, "ThirdParty", "Norvo");
		PublicIncludePaths.Add(Path.Combine(NorvoDirectory, "Include"));
		if (Target.Platform == UnrealTargetPlatform.Win64)
		{
			PublicAdditionalLibraries.Add(Path.Combine(NorvoDirectory, "NorvoTrackingAPI.lib"));
			PublicDelayLoadDLLs.Add("NorvoTrackingAPI.dll");
			RuntimeDependencies.Add(Path.Combine(NorvoDirectory, "NorvoTrackingAPI.dll"));
		}
		else if (Target.Platform == UnrealTargetPlatform.Linux)
		{
			PublicAdditionalLibraries.Add(Path.Combine(NorvoDirectory, "libNorvoTrackingAPI.so"));
			RuntimeDependencies.Add(Path.Combine(NorvoDirectory, "libNorvoTrackingAPI.so"));
			// Found at run time through the module's runtime path to this folder, which the build tool writes relative to
			// the module's own folder ($ORIGIN/...), never as an absolute path.
			PublicRuntimeLibraryPaths.Add(NorvoDirectory);
		}
	}
}
