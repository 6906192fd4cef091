// Links the maker's value-type library and asks for the runtime path to it, as the plugin's modules do.
using System.IO;
using UnrealBuildTool;

public class NorvoPathAsked : ModuleRules
{
	public NorvoPathAsked(ReadOnlyTargetRules Target) : base(Target)
	{
		string NorvoDirectory = Path.Combine(PluginDirectory, "ThirdParty", "Norvo");
		if (Target.Platform == UnrealTargetPlatform.Linux)
		{
			PublicAdditionalLibraries.Add(Path.Combine(NorvoDirectory, "libNorvoTrackingAPI.so"));
			RuntimeDependencies.Add(Path.Combine(NorvoDirectory, "libNorvoTrackingAPI.so"));
			PublicRuntimeLibraryPaths.Add(NorvoDirectory);
		}
	}
}
