using UnrealBuildTool;

// Lens distortion: the lens parameters the tracked cameras carry.
public class NorvoLensDistortion : ModuleRules
{
	public NorvoLensDistortion(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;
		CppStandard = CppStandardVersion.Cpp17;

		PublicDependencyModuleNames.AddRange(new string[]
		{
			"Core",
			"CoreUObject",
			"Engine",
		});
	}
}
