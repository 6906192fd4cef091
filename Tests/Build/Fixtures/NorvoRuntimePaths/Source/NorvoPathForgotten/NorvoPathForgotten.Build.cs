// Links the maker's value-type library but forgets the runtime path to it: it links, and the loader cannot find it.
using System.IO;
using UnrealBuildTool;

public class NorvoPathForgotten : ModuleRules
{
	public NorvoPathForgotten(ReadOnlyTargetRules Target) : base(Target)
	{
		string NorvoDirectory = Path.Combine(PluginDirectory, "ThirdParty", "Norvo");
		if (Target.Platform == UnrealTargetPlatform.Linux)
		{
			PublicAdditionalLibraries.Add(Path.Combine(NorvoDirectory, "libNorvoTrackingAPI.so"));
			RuntimeDependencies.Add(Path.Combine(NorvoDirectory, "libNorvoTrackingAPI.so"));
		}
	}
}
