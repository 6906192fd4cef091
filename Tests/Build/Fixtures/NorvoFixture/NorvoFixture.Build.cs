// A module's rules using every form the build reads: the reading must match what the engine's build tool does.
using System.IO;
using UnrealBuildTool;

namespace UnrealBuildTool.Rules
{
	public class NorvoFixture : ModuleRules
	{
		public NorvoFixture(ReadOnlyTargetRules Target) : base(Target)
		{
			PCHUsage = ModuleRules.PCHUsageMode.UseExplicitOrSharedPCHs;
			PrivatePCHHeaderFile = "Private/NorvoFixturePCH.h";
			bEnforceIWYU = true;

			PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", });
			PrivateDependencyModuleNames.Add("Json");
			/* Reached by name: */ PrivateIncludePathModuleNames.Add("Settings");

			string Libraries = Path.Combine(PluginDirectory, "ThirdParty", "Norvo");
			PublicIncludePaths.Add(Path.Combine(Libraries, "Include"));
			PrivateIncludePaths.Add(Path.Combine(ModuleDirectory, "Private", "Detail"));

			if (Target.bBuildEditor)
			{
				PrivateDependencyModuleNames.Add("UnrealEd");
				DynamicallyLoadedModuleNames.AddRange(new string[] { "LevelEditor" });
			}
			else
			{
				PrivateDependencyModuleNames.Add("GameOnly");
			}

			if (Target.Platform == UnrealTargetPlatform.Win64)
			{
				string Dll = "NorvoFixtureAPI" + ".dll";
				PublicDelayLoadDLLs.Add(Dll);
				RuntimeDependencies.Add(Path.Combine(Libraries, Dll));
			}
			else if (Target.Platform == UnrealTargetPlatform.Linux && !(Target.Type == TargetType.Server))
			{
				RuntimeDependencies.Add(new RuntimeDependency(Path.Combine(Libraries, "libNorvoFixtureAPI.so")));
				PublicRuntimeLibraryPaths.Add(Libraries);
				PrivateRuntimeLibraryPaths.Add("$(ModuleDir)/../../Binaries/ThirdParty");
			}
			else
				PublicDefinitions.Add("NORVO_FIXTURE_UNSUPPORTED=1");

			if (Target.Configuration != UnrealTargetConfiguration.Shipping || Target.bBuildEditor)
			{
				PublicDefinitions.Add(@"NORVO_FIXTURE_DIAGNOSTICS=""on""");
			}
		}
	}
}
